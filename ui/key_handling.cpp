#include "ui/key_handling.h"

namespace zendrel {

KeyStep preHandlingStep(int virtualKey, int shiftState, const WindowSettings& window) {
  if (virtualKey == vk::kTab && shiftState == 0) return KeyStep::MoveFocusForward;
  if (virtualKey == vk::kTab && shiftState == kShiftHeld) return KeyStep::MoveFocusBackward;
  if (virtualKey == vk::kReturn && shiftState == 0 && window.enterMovesFocus) {
    return KeyStep::MoveFocusForward;
  }
  if (virtualKey == vk::kEscape && shiftState == 0 && window.escCloses) return KeyStep::Close;
  // No caption marks an access key, so Alt with a letter or a digit goes on like any key.
  return KeyStep::RaiseKeyDown;
}

int eventKeyCode(int virtualKey) {
  if (virtualKey >= vk::kNumpad0 && virtualKey <= vk::kNumpad9) {
    return '0' + (virtualKey - vk::kNumpad0);
  }
  switch (virtualKey) {
    case vk::kSubtract:
      return vk::kOemMinus;
    case vk::kDecimal:
      return vk::kOemPeriod;
    case vk::kDivide:
      return vk::kOemSlash;
    default:
      return virtualKey;
  }
}

}  // namespace zendrel
