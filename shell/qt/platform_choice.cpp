#include "shell/qt/platform_choice.h"

#include <cstdlib>

namespace zendrel {

namespace {

// "wayland", "wayland-egl" and lists such as "wayland;xcb" all start on Wayland.
bool startsOnWayland(std::string_view platform) { return platform.starts_with("wayland"); }

std::string_view environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

}  // namespace

PlatformChoice choosePlatform(std::string_view requested, std::string_view display,
                              std::string_view waylandDisplay) {
  PlatformChoice choice;
  if (!display.empty()) {
    // An X display (XWayland included): the window manager honours the fixed frame.
    if (requested.empty() || startsOnWayland(requested)) choice.platform = "xcb";
    return choice;
  }
  choice.withoutToolkitTitleBar = true;
  // Qt's default, X11, cannot work without a display; Wayland may.
  if (requested.empty() && !waylandDisplay.empty()) choice.platform = "wayland";
  return choice;
}

void applyPlatformChoice() {
  const PlatformChoice choice = choosePlatform(
      environment("QT_QPA_PLATFORM"), environment("DISPLAY"), environment("WAYLAND_DISPLAY"));
  // Read by the toolkit when it starts; nothing else of the program reads them.
  if (!choice.platform.empty()) setenv("QT_QPA_PLATFORM", choice.platform.c_str(), 1);
  if (choice.withoutToolkitTitleBar) setenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1", 1);
}

}  // namespace zendrel
