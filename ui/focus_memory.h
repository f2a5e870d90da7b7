#pragma once
// The window's focus memory: when the window is deactivated it remembers which of its controls
// has the focus and gives the focus back to it on the next activation; on the first activation
// the focus goes to the first control of the Tab order.

#include <span>
#include <string_view>

namespace zendrel {

class FocusMemory {
 public:
  // `focusedControl` is the name of the control with the focus, empty when none of the
  // controls has it; then the memory keeps what it had.
  void windowDeactivated(std::string_view focusedControl);

  // The control to focus now that the window is activated, or empty to leave the focus alone.
  std::string_view windowActivated(std::span<const std::string_view> tabOrder);

 private:
  std::string_view remembered_;
  bool activatedBefore_ = false;
};

}  // namespace zendrel
