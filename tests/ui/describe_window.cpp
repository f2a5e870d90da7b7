// Prints what the real-window tests check the main window against, read from its description:
//   outer WIDTH HEIGHT     the outer size at 96 dpi
//   extent WIDTH HEIGHT    how far the controls reach in the client area
// so that the shell scripts state none of it themselves.

#include <cstdio>

#include "ui/window_description.h"
#include "ui/window_geometry.h"

int main() {
  using namespace zendrel;
  const WindowDescription* main =
      findWindowDescription(programWindowDescriptions(), kMainWindowName);
  if (main == nullptr) return 1;
  const Size extent = controlsExtent(*main);
  std::printf("outer %d %d\nextent %d %d\n", main->window.outerWidth, main->window.outerHeight,
              extent.width, extent.height);
  return 0;
}
