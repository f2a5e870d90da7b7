#include "ui/window_logic.h"

#include "ui/control_text.h"
#include "ui/key_handling.h"
#include "ui/tab_ring.h"
#include "ui/window_events.h"

namespace zendrel {

WindowLogic::WindowLogic(const WindowDescription& description, std::span<const BoundEvent> events,
                         WindowFailure failure, ToolkitWindow& toolkit)
    : description_(description),
      events_(events.begin(), events.end()),
      tabOrder_(tabOrder(description)),
      toolkit_(toolkit),
      access_(this, failure) {}

WindowLogic::~WindowLogic() { access_.detach(); }

std::optional<std::size_t> WindowLogic::controlIndex(std::string_view name) const {
  for (std::size_t i = 0; i < description_.controls.size(); ++i) {
    if (description_.controls[i].name == name) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> WindowLogic::controlIndex(std::string_view name,
                                                     ControlKind kind) const {
  const std::optional<std::size_t> index = controlIndex(name);
  if (!index || description_.controls[*index].kind != kind) return std::nullopt;
  return index;
}

std::string_view WindowLogic::focusedName() const {
  const std::optional<std::size_t> focused = toolkit_.focusedControl();
  if (!focused || *focused >= description_.controls.size()) return {};
  return description_.controls[*focused].name;
}

bool WindowLogic::keyDown(int virtualKey, int shiftState) {
  const std::optional<std::size_t> list = controlIndex(focusedName(), ControlKind::ComboBox);
  const bool listOpen = list && toolkit_.isDroppedDown(*list);
  switch (preHandlingStep(virtualKey, shiftState, description_.window, listOpen)) {
    case KeyStep::MoveFocusForward:
      moveFocus(true);
      return true;
    case KeyStep::MoveFocusBackward:
      moveFocus(false);
      return true;
    case KeyStep::Close:
      toolkit_.closeWindow();
      return true;
    case KeyStep::RaiseKeyDown:
      break;
  }
  raiseKeyDown(events_, focusedName(), access_, eventKeyCode(virtualKey), shiftState);
  return false;
}

void WindowLogic::moveFocus(bool forward) {
  if (const auto next = controlIndex(nextInTabOrder(tabOrder_, focusedName(), forward))) {
    toolkit_.focusControl(*next, forward ? FocusReason::Tab : FocusReason::Backtab);
  }
}

void WindowLogic::clicked(std::size_t control) {
  if (control < description_.controls.size()) {
    raiseClick(events_, description_.controls[control].name, access_);
  }
}

void WindowLogic::activated() {
  if (const auto target = controlIndex(focusMemory_.windowActivated(tabOrder_))) {
    toolkit_.focusControl(*target, FocusReason::Activation);
  }
}

void WindowLogic::deactivated() { focusMemory_.windowDeactivated(focusedName()); }

void WindowLogic::windowDestroyed() { access_.detach(); }

std::optional<int> WindowLogic::currentSelection(std::string_view control) const {
  const std::optional<std::size_t> list = controlIndex(control, ControlKind::ComboBox);
  if (!list) return std::nullopt;
  return toolkit_.chosenEntry(*list);
}

std::optional<Text> WindowLogic::text(std::string_view control) const {
  const std::optional<std::size_t> box = controlIndex(control, ControlKind::EditBox);
  if (!box) return std::nullopt;
  return fromControlText(toolkit_.editText(*box));
}

bool WindowLogic::replaceText(std::string_view control, const Text& text) {
  const std::optional<std::size_t> box = controlIndex(control, ControlKind::EditBox);
  if (!box) return false;
  toolkit_.setEditText(*box, toControlText(text));
  return true;
}

}  // namespace zendrel
