#include "ui/focus_memory.h"

namespace zendrel {

void FocusMemory::windowDeactivated(std::string_view focusedControl) {
  if (!focusedControl.empty()) remembered_ = focusedControl;
}

std::string_view FocusMemory::windowActivated(std::span<const std::string_view> tabOrder) {
  const bool first = !activatedBefore_;
  activatedBefore_ = true;
  if (!remembered_.empty()) return remembered_;
  if (first && !tabOrder.empty()) return tabOrder.front();
  return {};
}

}  // namespace zendrel
