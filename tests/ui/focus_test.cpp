// Focus movement round the Tab order and the focus memory across deactivation.

#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "ui/focus_memory.h"
#include "ui/tab_ring.h"
#include "ui/window_description.h"

namespace zendrel {
namespace {

constexpr std::array<std::string_view, 5> kOrder = {"编辑框1", "组合框1", "编辑框2", "编辑框3",
                                                    "按钮1"};

TEST(TabRing, TabGoesRoundForwardAndShiftTabBackward) {
  std::string_view at = "编辑框1";
  std::vector<std::string_view> visited;
  for (std::size_t i = 0; i < kOrder.size(); ++i) visited.push_back(at = nextInTabOrder(kOrder, at, true));
  EXPECT_EQ(visited, (std::vector<std::string_view>{"组合框1", "编辑框2", "编辑框3", "按钮1",
                                                    "编辑框1"}));
  EXPECT_EQ(nextInTabOrder(kOrder, "编辑框1", false), "按钮1");
  EXPECT_EQ(nextInTabOrder(kOrder, "编辑框2", false), "组合框1");
}

TEST(TabRing, FromOutsideTheOrderTabGoesToTheFirstAndShiftTabToTheLast) {
  EXPECT_EQ(nextInTabOrder(kOrder, "标签1", true), "编辑框1");
  EXPECT_EQ(nextInTabOrder(kOrder, "", false), "按钮1");
  EXPECT_EQ(nextInTabOrder({}, "编辑框1", true), "");
}

TEST(TabRing, TheMainWindowsOrderLeavesOutTheLabel) {
  const std::vector<std::string_view> order = tabOrder(programWindowDescriptions()[0]);
  EXPECT_EQ(order, std::vector<std::string_view>(kOrder.begin(), kOrder.end()));
}

TEST(FocusMemory, FirstActivationFocusesTheFirstTabStop) {
  FocusMemory memory;
  EXPECT_EQ(memory.windowActivated(kOrder), "编辑框1");
}

TEST(FocusMemory, TheControlFocusedAtDeactivationGetsTheFocusBack) {
  FocusMemory memory;
  memory.windowActivated(kOrder);
  memory.windowDeactivated("编辑框2");
  EXPECT_EQ(memory.windowActivated(kOrder), "编辑框2");
  // Deactivated with the focus outside the controls: the last remembered control stays.
  memory.windowDeactivated("");
  EXPECT_EQ(memory.windowActivated(kOrder), "编辑框2");
}

TEST(FocusMemory, LaterActivationsWithNothingRememberedLeaveTheFocusAlone) {
  FocusMemory memory;
  memory.windowActivated(kOrder);
  memory.windowDeactivated("");
  EXPECT_EQ(memory.windowActivated(kOrder), "");
}

}  // namespace
}  // namespace zendrel
