#include "ui/window_geometry.h"

#include <algorithm>
#include <cstdint>

namespace zendrel {

Point initialPosition(const WindowSettings& settings, Size outer, Size screen) {
  if (!settings.startCentred) return {settings.storedLeft, settings.storedTop};
  return {centredEdge(screen.width, outer.width), centredEdge(screen.height, outer.height)};
}

Size controlsExtent(const WindowDescription& description) {
  Size extent{0, 0};
  for (const ControlDescription& control : description.controls) {
    extent.width = std::max(extent.width, control.place.left + control.place.width);
    extent.height = std::max(extent.height, control.place.top + control.place.height);
  }
  return extent;
}

int scaledToDpi(int length, int dpi) {
  constexpr std::int64_t kBaseDpi = 96;
  const std::int64_t product = std::int64_t{length} * dpi;
  const std::int64_t magnitude = (std::max(product, -product) + kBaseDpi / 2) / kBaseDpi;
  return static_cast<int>(product < 0 ? -magnitude : magnitude);
}

Size scaledToDpi(Size size, int dpi) {
  return {scaledToDpi(size.width, dpi), scaledToDpi(size.height, dpi)};
}

Place scaledToDpi(const Place& place, int dpi) {
  return {scaledToDpi(place.left, dpi), scaledToDpi(place.top, dpi),
          scaledToDpi(place.width, dpi), scaledToDpi(place.height, dpi)};
}

}  // namespace zendrel
