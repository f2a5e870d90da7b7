// The keyboard pre-handling decision and the key-down event's keyCode, on Windows virtual-key
// numbers as every front end delivers them.

#include "ui/key_handling.h"

#include <gtest/gtest.h>

namespace zendrel {
namespace {

constexpr int kCtrl = kCtrlHeld;
constexpr int kShift = kShiftHeld;
constexpr int kAlt = kAltHeld;

WindowSettings mainWindowSettings() { return programWindowDescriptions()[0].window; }

TEST(PreHandlingStep, TabMovesEscClosesEnterAndEverythingElseRaiseTheKeyDown) {
  struct StepCase {
    int virtualKey;
    int shiftState;
    KeyStep expected;
  };
  const StepCase cases[] = {
      {vk::kTab, 0, KeyStep::MoveFocusForward},
      {vk::kTab, kShift, KeyStep::MoveFocusBackward},
      {vk::kTab, kCtrl, KeyStep::RaiseKeyDown},
      {vk::kTab, kAlt, KeyStep::RaiseKeyDown},
      {vk::kTab, kCtrl | kShift, KeyStep::RaiseKeyDown},
      {vk::kEscape, 0, KeyStep::Close},
      {vk::kEscape, kShift, KeyStep::RaiseKeyDown},
      {vk::kEscape, kCtrl, KeyStep::RaiseKeyDown},
      {vk::kReturn, 0, KeyStep::RaiseKeyDown},  // Enter never moves the focus here
      {vk::kReturn, kCtrl, KeyStep::RaiseKeyDown},
      {'A', kAlt, KeyStep::RaiseKeyDown},  // no access keys
      {'1', kAlt, KeyStep::RaiseKeyDown},
      {'1', 0, KeyStep::RaiseKeyDown},
      {0x70, 0, KeyStep::RaiseKeyDown},  // F1 opens no help
  };
  const WindowSettings settings = mainWindowSettings();
  for (const StepCase& c : cases) {
    EXPECT_EQ(preHandlingStep(c.virtualKey, c.shiftState, settings), c.expected)
        << "key 0x" << std::hex << c.virtualKey << " shiftState " << c.shiftState;
  }
}

TEST(PreHandlingStep, FollowsTheWindowsEscAndEnterSettings) {
  WindowSettings settings = mainWindowSettings();
  settings.escCloses = false;
  settings.enterMovesFocus = true;
  EXPECT_EQ(preHandlingStep(vk::kEscape, 0, settings), KeyStep::RaiseKeyDown);
  EXPECT_EQ(preHandlingStep(vk::kReturn, 0, settings), KeyStep::MoveFocusForward);
  EXPECT_EQ(preHandlingStep(vk::kReturn, kShift, settings), KeyStep::RaiseKeyDown);
}

TEST(EventKeyCode, TheKeypadReportsTheMainKeysCodesForDigitsMinusPointAndDivide) {
  struct CodeCase {
    int virtualKey;
    int keyCode;
  };
  const CodeCase cases[] = {
      {0x60, '0'}, {0x65, '5'}, {0x69, '9'},  // keypad digits
      {0x6D, 189}, {0x6E, 190}, {0x6F, 191},  // keypad minus, point, divide
      {0x6A, 0x6A}, {0x6B, 0x6B},             // keypad * and + keep their own
      {vk::kReturn, 13}, {'A', 'A'}, {'0', '0'}, {189, 189}, {0x70, 0x70}, {0, 0},
  };
  for (const CodeCase& c : cases) {
    EXPECT_EQ(eventKeyCode(c.virtualKey), c.keyCode) << "key 0x" << std::hex << c.virtualKey;
  }
}

}  // namespace
}  // namespace zendrel
