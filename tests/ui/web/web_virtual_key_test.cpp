// KeyboardEvent.code to Windows virtual-key numbers: the keys the window's pre-handling and the
// key-down arguments depend on, both ends of each range, and the input method's keys.

#include "ui/web/web_virtual_key.h"

#include <gtest/gtest.h>

#include "ui/key_handling.h"

namespace zendrel {
namespace {

TEST(WebVirtualKey, GivesTheWindowsNumberOfEachPhysicalKey) {
  const struct {
    const char* code;
    int virtualKey;
  } cases[] = {
      {"Enter", vk::kReturn},
      {"NumpadEnter", vk::kReturn},
      {"Tab", vk::kTab},
      {"Escape", vk::kEscape},
      {"Space", 0x20},
      {"KeyA", 'A'},
      {"KeyZ", 'Z'},
      {"Digit0", '0'},
      {"Digit9", '9'},
      {"Numpad0", vk::kNumpad0},
      {"Numpad9", vk::kNumpad9},
      {"NumpadSubtract", vk::kSubtract},
      {"NumpadDecimal", vk::kDecimal},
      {"NumpadDivide", vk::kDivide},
      {"NumpadMultiply", vk::kMultiply},
      {"NumpadAdd", vk::kAdd},
      {"Minus", vk::kOemMinus},
      {"Period", vk::kOemPeriod},
      {"Slash", vk::kOemSlash},
      {"ArrowDown", 0x28},
      {"F1", 0x70},
      {"F24", 0x87},
      {"ShiftLeft", 0xA0},
      {"ControlRight", 0xA3},
      {"AltLeft", 0xA4},
  };
  for (const auto& c : cases) EXPECT_EQ(virtualKeyCode(c.code, false), c.virtualKey) << c.code;
}

TEST(WebVirtualKey, UnknownCodesHaveNoNumber) {
  for (const char* code : {"", "Key", "KeyAA", "Keya", "Digit10", "Numpad", "F0", "F25", "F100",
                           "Unidentified", "Lang1", "Zz"}) {
    EXPECT_EQ(virtualKeyCode(code, false), 0) << code;
  }
}

TEST(WebVirtualKey, AComposingKeyIsTheInputMethodsWhateverKeyItIs) {
  for (const char* code : {"Enter", "Tab", "Escape", "KeyA"}) {
    EXPECT_EQ(virtualKeyCode(code, true), kVkProcessKey) << code;
  }
}

TEST(WebVirtualKey, EnterKeysReachTheKeyDownEventAs13) {
  for (const char* code : {"Enter", "NumpadEnter"}) {
    EXPECT_EQ(eventKeyCode(virtualKeyCode(code, false)), 13) << code;
  }
}

}  // namespace
}  // namespace zendrel
