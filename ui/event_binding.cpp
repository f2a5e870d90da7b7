#include "ui/event_binding.h"

#include <array>

namespace zendrel {

namespace {

constexpr std::array<ProgramRoutine, 2> kProgramRoutines = {{
    {"onResultButtonClick", EventKind::Click, &onResultButtonClick, nullptr},
    {"onSecondOperandKeyDown", EventKind::KeyDown, nullptr, &onSecondOperandKeyDown},
}};

const ControlDescription* findControl(const WindowDescription& description,
                                      std::string_view name) {
  for (const ControlDescription& control : description.controls) {
    if (control.name == name) return &control;
  }
  return nullptr;
}

bool hasControl(const WindowDescription& description, std::string_view name, ControlKind kind) {
  const ControlDescription* control = findControl(description, name);
  return control != nullptr && control->kind == kind;
}

const ProgramRoutine* findRoutine(std::span<const ProgramRoutine> routines, std::string_view name) {
  for (const ProgramRoutine& routine : routines) {
    if (routine.name == name) return &routine;
  }
  return nullptr;
}

bool routineFits(const ProgramRoutine& routine, EventKind event) {
  if (routine.event != event) return false;
  return event == EventKind::Click ? routine.click != nullptr : routine.keyDown != nullptr;
}

}  // namespace

std::span<const ProgramRoutine> programRoutines() { return kProgramRoutines; }

bool describesCalculatorControls(const WindowDescription& description) {
  return hasControl(description, control::kFirstOperand, ControlKind::EditBox) &&
         hasControl(description, control::kOperatorList, ControlKind::ComboBox) &&
         hasControl(description, control::kSecondOperand, ControlKind::EditBox) &&
         hasControl(description, control::kResult, ControlKind::EditBox);
}

std::optional<std::vector<BoundEvent>> bindEvents(const WindowDescription& description,
                                                  std::span<const ProgramRoutine> routines) {
  std::vector<BoundEvent> bound;
  for (const EventBinding& binding : description.bindings) {
    const ProgramRoutine* routine = findRoutine(routines, binding.handler);
    if (findControl(description, binding.control) == nullptr || routine == nullptr ||
        !routineFits(*routine, binding.event)) {
      return std::nullopt;
    }
    bound.push_back({binding.control, binding.event, routine->click, routine->keyDown});
  }
  if (!bound.empty() && !describesCalculatorControls(description)) return std::nullopt;
  return bound;
}

}  // namespace zendrel
