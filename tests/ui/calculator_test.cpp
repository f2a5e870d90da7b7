// calculate in the window's terms: what it reads and writes, in which order, and the two
// handlers that call it.

#include "ui/calculator.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace zendrel {
namespace {

// A window double: three boxes and the operator list, recording every access in order.
class FakeView : public CalculatorView {
 public:
  int selection = 0;
  std::map<std::string, Text, std::less<>> boxes;
  std::vector<std::string> log;

  int getCurrentSelection(std::string_view control) override {
    log.push_back("select " + std::string(control));
    return selection;
  }
  Text getText(std::string_view control) override {
    log.push_back("get " + std::string(control));
    return boxes[std::string(control)];
  }
  void setText(std::string_view control, const Text& text) override {
    log.push_back("set " + std::string(control));
    boxes[std::string(control)] = text;
  }
};

TEST(Calculate, WritesTheResultOfTheChosenOperatorChosenByIndex) {
  const struct {
    int index;
    const char* result;
  } rows[] = {{0, "9"}, {1, "3"}, {2, "18"}, {3, "2"}};
  for (const auto& r : rows) {
    FakeView view;
    view.selection = r.index;
    view.boxes[std::string(control::kFirstOperand)] = "6";
    view.boxes[std::string(control::kSecondOperand)] = "3";
    calculate(view);
    EXPECT_EQ(view.boxes[std::string(control::kResult)], r.result) << "index " << r.index;
  }
}

TEST(Calculate, ReadsTheFirstBoxBeforeTheSecondAndWritesOnlyTheResult) {
  FakeView view;
  view.boxes[std::string(control::kFirstOperand)] = "1";
  view.boxes[std::string(control::kSecondOperand)] = "2";
  calculate(view);
  EXPECT_EQ(view.log, (std::vector<std::string>{"select 组合框1", "get 编辑框1", "get 编辑框2",
                                                "set 编辑框3"}));
  EXPECT_EQ(view.boxes["编辑框1"], "1");
  EXPECT_EQ(view.boxes["编辑框2"], "2");
}

TEST(Calculate, WithoutAValidOperatorNothingIsReadOrChanged) {
  for (int index : {-1, 4, -2, 1000}) {
    FakeView view;
    view.selection = index;
    view.boxes[std::string(control::kResult)] = "earlier";
    view.boxes[std::string(control::kFirstOperand)] = "1";
    calculate(view);
    EXPECT_EQ(view.log, (std::vector<std::string>{"select 组合框1"})) << index;
    EXPECT_EQ(view.boxes["编辑框3"], "earlier") << index;
  }
}

TEST(Calculate, ReplacesWhateverTheResultBoxHeldAndRepeats) {
  FakeView view;
  view.boxes[std::string(control::kResult)] = "typed by the user";
  view.boxes[std::string(control::kFirstOperand)] = "2";
  view.boxes[std::string(control::kSecondOperand)] = "3";
  onResultButtonClick(view);
  EXPECT_EQ(view.boxes["编辑框3"], "5");
  onResultButtonClick(view);
  EXPECT_EQ(view.boxes["编辑框3"], "5");
}

TEST(SecondOperandKeyDown, OnlyEnterCalculatesWhateverTheModifiers) {
  for (int shiftState : {0, 1, 2, 4, 7}) {
    FakeView view;
    view.boxes[std::string(control::kSecondOperand)] = "4";
    onSecondOperandKeyDown(view, kEnterKeyCode, shiftState);
    EXPECT_EQ(view.boxes["编辑框3"], "4") << shiftState;
  }
  for (int keyCode : {9, 27, 32, 48, 65, 108, 0x0D + 256}) {
    FakeView view;
    onSecondOperandKeyDown(view, keyCode, 0);
    EXPECT_TRUE(view.log.empty()) << keyCode;
  }
}

}  // namespace
}  // namespace zendrel
