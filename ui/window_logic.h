#pragma once
// A window's behaviour that is the same on every toolkit, from its description: the controls
// addressed by name and kind, the keyboard pre-handling and what each of its steps does, focus
// movement round the Tab order, the focus given back on activation, the bound events, and the
// window operations that calculate uses, checked and with texts converted between code page
// 936 and the controls' UTF-16. A front end builds its controls in the description's creation
// order, implements ToolkitWindow with its own calls and forwards its events here; it adds
// nothing else.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/calculator.h"
#include "ui/event_binding.h"
#include "ui/focus_memory.h"
#include "ui/window_access.h"
#include "ui/window_description.h"

namespace zendrel {

// Why a control gets the focus: a toolkit may treat a control reached by Tab as its platform
// does (an edit box reached by Tab selects its text on some).
enum class FocusReason { Tab, Backtab, Activation };

// What the window logic asks of a toolkit's window. Controls are numbered in creation order,
// as the description lists them; the logic asks each only what its kind offers.
class ToolkitWindow {
 public:
  // The control that has the keyboard focus, nullopt when none of them has it.
  virtual std::optional<std::size_t> focusedControl() const = 0;
  virtual void focusControl(std::size_t control, FocusReason reason) = 0;
  // Asks the window to close, exactly as its close button does.
  virtual void closeWindow() = 0;
  // A drop-down list's chosen entry, -1 when none is chosen; whether its list is open.
  virtual int chosenEntry(std::size_t list) const = 0;
  virtual bool isDroppedDown(std::size_t list) const = 0;
  // An edit box's whole content, and its replacement.
  virtual std::u16string editText(std::size_t box) const = 0;
  virtual void setEditText(std::size_t box, std::u16string_view text) = 0;

 protected:
  ~ToolkitWindow() = default;
};

class WindowLogic final : private WindowControls {
 public:
  // Failures of window accesses (the window gone, a control missing) go to `failure`.
  WindowLogic(const WindowDescription& description, std::span<const BoundEvent> events,
              WindowFailure failure, ToolkitWindow& toolkit);
  ~WindowLogic();
  WindowLogic(const WindowLogic&) = delete;
  WindowLogic& operator=(const WindowLogic&) = delete;

  const WindowDescription& description() const { return description_; }

  // The control named `name`, by its creation index; nullopt when there is none.
  std::optional<std::size_t> controlIndex(std::string_view name) const;
  // As controlIndex, and nullopt also when the control is of another kind.
  std::optional<std::size_t> controlIndex(std::string_view name, ControlKind kind) const;

  // The keyboard pre-handling of one key-down meant for the window or one of its controls,
  // given as a Windows virtual-key number and shiftState: true when a step consumed the key.
  // Otherwise the focused control's key-down event has been raised and the key goes on to the
  // control.
  bool keyDown(int virtualKey, int shiftState);
  // Moves the focus round the Tab order from the focused control.
  void moveFocus(bool forward);
  // A click of the control (a button pressed with the mouse or the Space bar).
  void clicked(std::size_t control);
  // The window was activated or deactivated: the focus comes back to the control that had it.
  void activated();
  void deactivated();
  // The window is gone: every later access by calculate is an unrecoverable failure.
  void windowDestroyed();

  // The handlers' view of this window.
  CalculatorView& view() { return access_; }

 private:
  std::optional<int> currentSelection(std::string_view control) const override;
  std::optional<Text> text(std::string_view control) const override;
  bool replaceText(std::string_view control, const Text& text) override;
  std::string_view focusedName() const;

  const WindowDescription& description_;
  std::vector<BoundEvent> events_;
  std::vector<std::string_view> tabOrder_;
  ToolkitWindow& toolkit_;
  FocusMemory focusMemory_;
  WindowAccess access_;
};

}  // namespace zendrel
