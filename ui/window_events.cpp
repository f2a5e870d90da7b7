#include "ui/window_events.h"

namespace zendrel {

void raiseClick(std::span<const BoundEvent> events, std::string_view control,
                CalculatorView& view) {
  for (const BoundEvent& bound : events) {
    if (bound.event == EventKind::Click && bound.control == control) bound.click(view);
  }
}

void raiseKeyDown(std::span<const BoundEvent> events, std::string_view control,
                  CalculatorView& view, int keyCode, int shiftState) {
  for (const BoundEvent& bound : events) {
    if (bound.event == EventKind::KeyDown && bound.control == control) {
      bound.keyDown(view, keyCode, shiftState);
    }
  }
}

}  // namespace zendrel
