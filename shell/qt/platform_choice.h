#pragma once
// Which of Qt's window-system platforms the program starts on. The window must have a fixed
// size and a close button only. On X11, and on a Wayland desktop through XWayland, the window
// manager gives it exactly that. On Wayland itself the toolkit draws its own title bar, whose
// maximize button cannot be switched off, and maximizing a fixed-size window breaks the
// connection; so wherever an X display is reachable the program runs on it, and on Wayland
// alone it runs without the toolkit's title bar.

#include <string>
#include <string_view>

namespace zendrel {

struct PlatformChoice {
  // The platform to ask Qt for; empty leaves Qt's own choice (the user's or the default).
  std::string platform;
  // Whether the toolkit's own Wayland title bar is switched off.
  bool withoutToolkitTitleBar = false;
};

// From the values of QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY (empty when unset).
PlatformChoice choosePlatform(std::string_view requested, std::string_view display,
                              std::string_view waylandDisplay);

// Applies the choice for the current environment; called before the toolkit starts.
void applyPlatformChoice();

}  // namespace zendrel
