// The checked window operations: passed through while the window exists and has the control,
// an unrecoverable failure "指定窗口尚未载入" otherwise; and the events raised on them.

#include "ui/window_access.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/ui/window_failures.h"
#include "ui/window_events.h"

namespace zendrel {
namespace {

// A window with two edit boxes and an operator list.
class FakeWindow : public WindowControls {
 public:
  std::map<std::string, Text, std::less<>> boxes{{"编辑框1", "1"}, {"编辑框3", ""}};
  int selection = 2;

  std::optional<int> currentSelection(std::string_view control) const override {
    if (control != "组合框1") return std::nullopt;
    return selection;
  }
  std::optional<Text> text(std::string_view control) const override {
    const auto found = boxes.find(control);
    if (found == boxes.end()) return std::nullopt;
    return found->second;
  }
  bool replaceText(std::string_view control, const Text& text) override {
    const auto found = boxes.find(control);
    if (found == boxes.end()) return false;
    found->second = text;
    return true;
  }
};


class WindowAccessTest : public testing::Test {
 protected:
  void SetUp() override { windowFailures.clear(); }
  FakeWindow window;
  WindowAccess access{&window, &recordWindowFailure};
};

TEST_F(WindowAccessTest, PassesEachOperationToTheWindow) {
  EXPECT_EQ(access.getCurrentSelection("组合框1"), 2);
  EXPECT_EQ(access.getText("编辑框1"), "1");
  access.setText("编辑框3", "3");
  EXPECT_EQ(window.boxes["编辑框3"], "3");
  EXPECT_TRUE(windowFailures.empty());
}

TEST_F(WindowAccessTest, AControlTheWindowLacksIsAFailure) {
  EXPECT_EQ(access.getText("编辑框9"), Text());
  EXPECT_EQ(access.getCurrentSelection("编辑框1"), -1);  // an edit box has no list
  access.setText("组合框1", "x");
  EXPECT_EQ(windowFailures, std::vector<Text>(3, kWindowNotLoadedText));
}

TEST_F(WindowAccessTest, AfterTheWindowIsGoneEveryAccessIsAFailure) {
  access.detach();
  access.setText("编辑框3", "3");
  EXPECT_EQ(access.getText("编辑框1"), Text());
  EXPECT_EQ(access.getCurrentSelection("组合框1"), -1);
  EXPECT_EQ(windowFailures, std::vector<Text>(3, kWindowNotLoadedText));
  EXPECT_EQ(window.boxes["编辑框3"], "");
}

TEST_F(WindowAccessTest, RaisedEventsRunOnlyTheirOwnBindings) {
  static std::vector<std::string> calls;
  calls.clear();
  const BoundEvent events[] = {
      {"按钮1", EventKind::Click, [](CalculatorView&) { calls.push_back("click"); }, nullptr},
      {"编辑框2", EventKind::KeyDown, nullptr,
       [](CalculatorView&, int keyCode, int shiftState) {
         calls.push_back("key " + std::to_string(keyCode) + " " + std::to_string(shiftState));
       }},
  };
  raiseClick(events, "按钮1", access);
  raiseClick(events, "编辑框2", access);
  raiseKeyDown(events, "编辑框2", access, 13, 2);
  raiseKeyDown(events, "编辑框1", access, 13, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"click", "key 13 2"}));
}

}  // namespace
}  // namespace zendrel
