#include "ui/key_handling.h"

namespace zendrel {

int shiftStateOf(int virtualKey, HeldModifiers held) {
  const auto isOneOf = [virtualKey](int common, int left, int right) {
    return virtualKey == common || virtualKey == left || virtualKey == right;
  };
  int state = 0;
  if (held.ctrl && !isOneOf(vk::kControl, vk::kLeftControl, vk::kRightControl)) state |= kCtrlHeld;
  if (held.shift && !isOneOf(vk::kShift, vk::kLeftShift, vk::kRightShift)) state |= kShiftHeld;
  if (held.alt && !isOneOf(vk::kMenu, vk::kLeftMenu, vk::kRightMenu)) state |= kAltHeld;
  return state;
}

KeyStep preHandlingStep(int virtualKey, int shiftState, const WindowSettings& window,
                        bool focusedListOpen) {
  if (focusedListOpen && (virtualKey == vk::kEscape || virtualKey == vk::kReturn)) {
    return KeyStep::RaiseKeyDown;
  }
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
