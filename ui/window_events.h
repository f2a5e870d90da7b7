#pragma once
// Raising a control's events: each binding of that event of that control runs its routine on
// the window's view. Events without a binding have no effect.

#include <span>
#include <string_view>

#include "ui/calculator.h"
#include "ui/event_binding.h"

namespace zendrel {

void raiseClick(std::span<const BoundEvent> events, std::string_view control, CalculatorView& view);

void raiseKeyDown(std::span<const BoundEvent> events, std::string_view control,
                  CalculatorView& view, int keyCode, int shiftState);

}  // namespace zendrel
