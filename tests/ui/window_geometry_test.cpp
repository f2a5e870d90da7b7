// Where the window starts, the room its controls need, and lengths at other dpi.

#include "ui/window_geometry.h"

#include <gtest/gtest.h>

#include <array>

namespace zendrel {
namespace {

const WindowDescription& mainDescription() { return programWindowDescriptions()[0]; }

TEST(WindowGeometry, CentredEdgeTruncatesTowardZero) {
  EXPECT_EQ(centredEdge(1024, 380), 322);
  EXPECT_EQ(centredEdge(1025, 380), 322);
  EXPECT_EQ(centredEdge(768, 250), 259);
  EXPECT_EQ(centredEdge(379, 380), 0);  // -1 / 2 truncates to 0, not -1
  EXPECT_EQ(centredEdge(377, 380), -1);
}

TEST(WindowGeometry, TheWindowStartsCentredOrAtItsStoredPlace) {
  WindowSettings settings = mainDescription().window;
  const Point centred = initialPosition(settings, {380, 250}, {1024, 768});
  EXPECT_EQ(centred.x, 322);
  EXPECT_EQ(centred.y, 259);
  // A window scaled for its screen is centred by its scaled size.
  const Point scaled = initialPosition(settings, {570, 375}, {1920, 1080});
  EXPECT_EQ(scaled.x, 675);
  EXPECT_EQ(scaled.y, 352);
  settings.startCentred = false;
  const Point stored = initialPosition(settings, {380, 250}, {1024, 768});
  EXPECT_EQ(stored.x, settings.storedLeft);
  EXPECT_EQ(stored.y, settings.storedTop);
}

TEST(WindowGeometry, TheControlsReachTheFurthestEdgesOfTheirPlaces) {
  EXPECT_EQ(controlsExtent(mainDescription()), (Size{360, 176}));
  constexpr ControlFlags on{true, true, true};
  const std::array<ControlDescription, 2> controls = {{
      {ControlKind::EditBox, "a", {10, 300, 5, 7}, on, 0, EditBoxSettings{}, "", ""},
      {ControlKind::EditBox, "b", {400, 2, 50, 1}, on, 0, EditBoxSettings{}, "", ""},
  }};
  WindowDescription d = mainDescription();
  d.controls = controls;
  EXPECT_EQ(controlsExtent(d), (Size{450, 307}));
  d.controls = {};
  EXPECT_EQ(controlsExtent(d), (Size{0, 0}));
}

TEST(WindowGeometry, LengthsScaleByDpiRoundingHalvesAwayFromZero) {
  struct ScaleCase {
    int length;
    int dpi;
    int expected;
  };
  const ScaleCase cases[] = {
      {380, 96, 380},  {250, 96, 250},  {380, 144, 570}, {250, 144, 375},
      {380, 120, 475}, {250, 120, 313},  // 312.5 rounds up
      {24, 120, 30},   {1, 144, 2},      // 1.5 rounds up
      {1, 120, 1},                       // 1.25 rounds down
      {-1, 144, -2},   {-5, 120, -6},    // -6.25 to -6; halves away from zero
      {-2, 120, -3},                     // -2.5
      {0, 144, 0},     {176, 168, 308},
  };
  for (const ScaleCase& c : cases) {
    EXPECT_EQ(scaledToDpi(c.length, c.dpi), c.expected) << c.length << " at " << c.dpi << " dpi";
  }
  const Place place = scaledToDpi(Place{24, 24, 112, 24}, 144);
  EXPECT_EQ(place.left, 36);
  EXPECT_EQ(place.top, 36);
  EXPECT_EQ(place.width, 168);
  EXPECT_EQ(place.height, 36);
  EXPECT_EQ(scaledToDpi(Size{380, 250}, 144), (Size{570, 375}));
}

}  // namespace
}  // namespace zendrel
