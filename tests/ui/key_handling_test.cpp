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
    EXPECT_EQ(preHandlingStep(c.virtualKey, c.shiftState, settings, false), c.expected)
        << "key 0x" << std::hex << c.virtualKey << " shiftState " << c.shiftState;
  }
}

TEST(PreHandlingStep, FollowsTheWindowsEscAndEnterSettings) {
  WindowSettings settings = mainWindowSettings();
  settings.escCloses = false;
  settings.enterMovesFocus = true;
  EXPECT_EQ(preHandlingStep(vk::kEscape, 0, settings, false), KeyStep::RaiseKeyDown);
  EXPECT_EQ(preHandlingStep(vk::kReturn, 0, settings, false), KeyStep::MoveFocusForward);
  EXPECT_EQ(preHandlingStep(vk::kReturn, kShift, settings, false), KeyStep::RaiseKeyDown);
}

// Dismissing an open drop-down list with Esc must not close the window and throw away what
// was typed; Enter picks the entry. Every other key keeps its step.
TEST(PreHandlingStep, EscAndEnterBelongToAnOpenList) {
  WindowSettings settings = mainWindowSettings();
  settings.enterMovesFocus = true;
  struct StepCase {
    int virtualKey;
    int shiftState;
    KeyStep open;
    KeyStep closed;
  };
  const StepCase cases[] = {
      {vk::kEscape, 0, KeyStep::RaiseKeyDown, KeyStep::Close},
      {vk::kReturn, 0, KeyStep::RaiseKeyDown, KeyStep::MoveFocusForward},
      {vk::kTab, 0, KeyStep::MoveFocusForward, KeyStep::MoveFocusForward},
      {vk::kTab, kShift, KeyStep::MoveFocusBackward, KeyStep::MoveFocusBackward},
      {'A', 0, KeyStep::RaiseKeyDown, KeyStep::RaiseKeyDown},
  };
  for (const StepCase& c : cases) {
    EXPECT_EQ(preHandlingStep(c.virtualKey, c.shiftState, settings, true), c.open)
        << "key 0x" << std::hex << c.virtualKey << " with the list open";
    EXPECT_EQ(preHandlingStep(c.virtualKey, c.shiftState, settings, false), c.closed)
        << "key 0x" << std::hex << c.virtualKey << " with the list closed";
  }
}

TEST(ShiftStateOf, SumsCtrlShiftAltWithoutTheModifiersOwnKeys) {
  struct ShiftCase {
    int virtualKey;
    HeldModifiers held;
    int expected;
  };
  const ShiftCase cases[] = {
      {vk::kReturn, {false, false, false}, 0},
      {vk::kReturn, {true, false, false}, kCtrl},
      {vk::kReturn, {false, true, false}, kShift},
      {vk::kReturn, {false, false, true}, kAlt},
      {vk::kReturn, {true, true, true}, kCtrl | kShift | kAlt},
      // A modifier's own key-down, by its common number or by its left or right key.
      {vk::kControl, {true, true, false}, kShift},
      {vk::kLeftControl, {true, false, true}, kAlt},
      {vk::kRightControl, {true, false, false}, 0},
      {vk::kShift, {true, true, true}, kCtrl | kAlt},
      {vk::kLeftShift, {false, true, false}, 0},
      {vk::kRightShift, {false, true, true}, kAlt},
      {vk::kMenu, {true, false, true}, kCtrl},
      {vk::kLeftMenu, {false, false, true}, 0},
      {vk::kRightMenu, {false, true, true}, kShift},
  };
  for (const ShiftCase& c : cases) {
    EXPECT_EQ(shiftStateOf(c.virtualKey, c.held), c.expected) << "key 0x" << std::hex << c.virtualKey;
  }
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
