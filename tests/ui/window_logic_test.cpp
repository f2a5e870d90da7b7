// The window logic that every front end runs, over a toolkit window held in memory: what each
// key does, focus round the ring and back after activation, clicks, and the checked window
// operations with their texts converted.

#include "ui/window_logic.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/ui/window_failures.h"
#include "ui/key_handling.h"

namespace zendrel {
namespace {

const WindowDescription& mainDescription() { return programWindowDescriptions()[0]; }

// The main window's six controls as plain data; records focus changes and closing.
class MemoryWindow final : public ToolkitWindow {
 public:
  std::optional<std::size_t> focused;
  std::vector<std::pair<std::size_t, FocusReason>> focusChanges;
  int closeRequests = 0;
  int chosen = 0;
  bool dropped = false;
  std::map<std::size_t, std::u16string> texts;

  std::optional<std::size_t> focusedControl() const override { return focused; }
  void focusControl(std::size_t control, FocusReason reason) override {
    focused = control;
    focusChanges.emplace_back(control, reason);
  }
  void closeWindow() override { ++closeRequests; }
  int chosenEntry(std::size_t) const override { return chosen; }
  bool isDroppedDown(std::size_t) const override { return dropped; }
  std::u16string editText(std::size_t box) const override {
    const auto found = texts.find(box);
    return found == texts.end() ? std::u16string() : found->second;
  }
  void setEditText(std::size_t box, std::u16string_view text) override { texts[box] = text; }
};


class WindowLogicTest : public testing::Test {
 protected:
  void SetUp() override { windowFailures.clear(); }

  std::size_t index(std::string_view name) const { return *logic.controlIndex(name); }
  void focus(std::string_view name) { window.focused = index(name); }
  std::u16string& box(std::string_view name) { return window.texts[index(name)]; }

  const std::vector<BoundEvent> events = *bindEvents(mainDescription(), programRoutines());
  MemoryWindow window;
  WindowLogic logic{mainDescription(), events, &recordWindowFailure, window};
};

TEST_F(WindowLogicTest, ControlsAreFoundByNameAndKind) {
  EXPECT_EQ(logic.controlIndex("编辑框1"), 0u);
  EXPECT_EQ(logic.controlIndex("按钮1"), 5u);
  EXPECT_EQ(logic.controlIndex("组合框1", ControlKind::ComboBox), 1u);
  EXPECT_FALSE(logic.controlIndex("组合框1", ControlKind::EditBox));
  EXPECT_FALSE(logic.controlIndex("编辑框9"));
  EXPECT_FALSE(logic.controlIndex(""));
}

TEST_F(WindowLogicTest, TabAndShiftTabGoRoundTheRingAndAreConsumed) {
  focus("编辑框1");
  std::vector<std::size_t> visited;
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(logic.keyDown(vk::kTab, 0));
    visited.push_back(*window.focused);
  }
  EXPECT_EQ(visited, (std::vector<std::size_t>{1, 2, 4, 5, 0}));  // the label (3) never
  EXPECT_EQ(window.focusChanges.back().second, FocusReason::Tab);
  EXPECT_TRUE(logic.keyDown(vk::kTab, kShiftHeld));
  EXPECT_EQ(window.focused, index("按钮1"));
  EXPECT_EQ(window.focusChanges.back().second, FocusReason::Backtab);
  // With Ctrl or Alt, Tab is an ordinary key.
  EXPECT_FALSE(logic.keyDown(vk::kTab, kCtrlHeld));
  EXPECT_EQ(window.focused, index("按钮1"));
}

TEST_F(WindowLogicTest, EscClosesFromEveryControlButOnlyClosesAnOpenList) {
  for (std::string_view name : {"编辑框1", "组合框1", "编辑框2", "编辑框3", "按钮1"}) {
    MemoryWindow fresh;
    WindowLogic freshLogic{mainDescription(), events, &recordWindowFailure, fresh};
    fresh.focused = index(name);
    EXPECT_TRUE(freshLogic.keyDown(vk::kEscape, 0)) << name;
    EXPECT_EQ(fresh.closeRequests, 1) << name;
  }
  focus("组合框1");
  window.dropped = true;
  EXPECT_FALSE(logic.keyDown(vk::kEscape, 0));  // goes on to the list, which closes itself
  EXPECT_FALSE(logic.keyDown(vk::kReturn, 0));
  EXPECT_EQ(window.closeRequests, 0);
  window.dropped = false;
  EXPECT_TRUE(logic.keyDown(vk::kEscape, 0));
  EXPECT_EQ(window.closeRequests, 1);
}

TEST_F(WindowLogicTest, AnOpenListOfAnotherControlDoesNotKeepEscFromClosing) {
  focus("编辑框2");
  window.dropped = true;  // asked only of the focused list
  EXPECT_TRUE(logic.keyDown(vk::kEscape, 0));
  EXPECT_EQ(window.closeRequests, 1);
}

TEST_F(WindowLogicTest, EnterInTheSecondBoxCalculatesWithAnyModifiersAndGoesOn) {
  box("编辑框1") = u"１２";  // full-width, read through code page 936
  box("编辑框2") = u"0.5";
  for (int shiftState : {0, kCtrlHeld, kShiftHeld, kAltHeld}) {
    box("编辑框3") = u"";
    focus("编辑框2");
    EXPECT_FALSE(logic.keyDown(vk::kReturn, shiftState)) << shiftState;
    EXPECT_EQ(box("编辑框3"), u"12.5") << shiftState;
    EXPECT_EQ(box("编辑框2"), u"0.5");
  }
}

TEST_F(WindowLogicTest, EnterElsewhereAndOtherKeysInTheSecondBoxCalculateNothing) {
  box("编辑框2") = u"4";
  for (std::string_view name : {"编辑框1", "组合框1", "编辑框3", "按钮1"}) {
    focus(name);
    EXPECT_FALSE(logic.keyDown(vk::kReturn, 0)) << name;
  }
  focus("编辑框2");
  for (int key : {int{'A'}, vk::kNumpad0 + 5, 0x70}) EXPECT_FALSE(logic.keyDown(key, 0));
  EXPECT_FALSE(window.texts.contains(index("编辑框3")));
}

// What a key-down handler is given: the keypad's digits, minus, point and divide as the main
// keyboard's keys, every other key as itself, and the modifiers as shiftState.
TEST_F(WindowLogicTest, TheKeyDownEventCarriesTheEventsKeyCodeAndShiftState) {
  static std::vector<std::pair<int, int>> raised;
  raised.clear();
  const BoundEvent recording[] = {
      {"编辑框2", EventKind::KeyDown, nullptr,
       [](CalculatorView&, int keyCode, int shiftState) {
         raised.emplace_back(keyCode, shiftState);
       }},
  };
  WindowLogic recordingLogic{mainDescription(), recording, &recordWindowFailure, window};
  focus("编辑框2");
  const std::pair<int, int> keys[] = {
      {vk::kNumpad0 + 7, kCtrlHeld}, {vk::kSubtract, kAltHeld}, {vk::kDecimal, 0},
      {vk::kDivide, kShiftHeld},     {vk::kReturn, kCtrlHeld | kShiftHeld | kAltHeld},
      {'A', kShiftHeld},
  };
  for (const auto& [key, shiftState] : keys) EXPECT_FALSE(recordingLogic.keyDown(key, shiftState));
  EXPECT_EQ(raised, (std::vector<std::pair<int, int>>{
                        {'7', kCtrlHeld}, {189, kAltHeld}, {190, 0}, {191, kShiftHeld},
                        {13, kCtrlHeld | kShiftHeld | kAltHeld}, {'A', kShiftHeld}}));
}

TEST_F(WindowLogicTest, OnlyTheButtonsClickCalculates) {
  box("编辑框1") = u"2";
  box("编辑框2") = u"3";
  window.chosen = 2;
  logic.clicked(index("编辑框1"));
  EXPECT_FALSE(window.texts.contains(index("编辑框3")));
  logic.clicked(index("按钮1"));
  EXPECT_EQ(box("编辑框3"), u"6");
  logic.clicked(99);  // no such control: nothing
}

TEST_F(WindowLogicTest, TheFocusStartsInTheFirstBoxAndComesBackAfterDeactivation) {
  logic.activated();
  EXPECT_EQ(window.focused, index("编辑框1"));
  EXPECT_EQ(window.focusChanges.back().second, FocusReason::Activation);
  focus("编辑框2");
  logic.deactivated();
  window.focused.reset();  // another window has it
  logic.activated();
  EXPECT_EQ(window.focused, index("编辑框2"));
}

TEST_F(WindowLogicTest, TextsCrossAsCodePage936EndingAtTheirFirstZeroByte) {
  box("编辑框1") = u"１２ａｂｃ吴";
  EXPECT_EQ(logic.view().getText("编辑框1"), "\xA3\xB1\xA3\xB2\xA3\xE1\xA3\xE2\xA3\xE3\xCE\xE2");
  box("编辑框2") = u"\u00B2x\U0001F600";  // a best fit, and a character beyond the code page
  EXPECT_EQ(logic.view().getText("编辑框2"), "2x??");
  logic.view().setText("编辑框3", Text("1.#INF\0hidden", 13));
  EXPECT_EQ(box("编辑框3"), u"1.#INF");
  logic.view().setText("编辑框3", "\xCE\xE2");
  EXPECT_EQ(box("编辑框3"), u"吴");
  EXPECT_TRUE(windowFailures.empty());
}

TEST_F(WindowLogicTest, AMissingControlOrAGoneWindowIsAFailure) {
  EXPECT_EQ(logic.view().getText("组合框1"), Text());  // a list is no edit box
  EXPECT_EQ(logic.view().getCurrentSelection("编辑框1"), -1);
  logic.view().setText("编辑框9", "x");
  EXPECT_EQ(windowFailures, std::vector<Text>(3, kWindowNotLoadedText));
  logic.windowDestroyed();
  logic.view().setText("编辑框3", "3");
  EXPECT_EQ(windowFailures.size(), 4u);
  EXPECT_FALSE(window.texts.contains(index("编辑框3")));
}

}  // namespace
}  // namespace zendrel
