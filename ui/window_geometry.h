#pragma once
// Where a window goes and how much room its controls need, from its description alone: the
// start position centred on the primary screen by truncating division, the extent that the
// controls' stored places reach in the client area, and lengths scaled from 96-dpi pixels to a
// screen's dots per inch as the platform scales them.

#include "ui/window_description.h"

namespace zendrel {

struct Point {
  int x;
  int y;
};

struct Size {
  int width;
  int height;

  friend bool operator==(const Size&, const Size&) = default;
};

// Left or top edge that centres an extent on the screen, truncating toward zero.
constexpr int centredEdge(int screenExtent, int windowExtent) {
  return (screenExtent - windowExtent) / 2;
}

// The outer rectangle's top-left corner at start: centred on a screen of `screen` for a window
// whose outer size is `outer`, or the stored place when the window does not start centred.
Point initialPosition(const WindowSettings& settings, Size outer, Size screen);

// The furthest right and bottom edges of the controls' stored places: a client area smaller
// than this would clip a control. (A drop-down list's open list may reach further down; it is
// drawn over whatever lies below.)
Size controlsExtent(const WindowDescription& description);

// A length given in pixels at 96 dpi, at `dpi`: length * dpi / 96 rounded to nearest, halves
// away from zero.
int scaledToDpi(int length, int dpi);
Size scaledToDpi(Size size, int dpi);
Place scaledToDpi(const Place& place, int dpi);

}  // namespace zendrel
