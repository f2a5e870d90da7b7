#pragma once
// What the shell needs of a desktop toolkit: its services, the executable's path, one window
// built from its description, the event loop with its quit request and a modal error box.
// Each front end implements it once; the shell's sequence of start-up, loop and end is the same
// for all of them.

#include <filesystem>
#include <span>
#include <string_view>

#include "ui/event_binding.h"
#include "ui/window_access.h"
#include "ui/window_description.h"

namespace zendrel {

class Toolkit {
 public:
  virtual ~Toolkit() = default;

  // Starts the toolkit and the component-object services; later calls do nothing.
  virtual void startServices() = 0;
  // The full path of the running executable.
  virtual std::filesystem::path programPath() = 0;
  // Builds the window from its description, shows and activates it; false when it cannot be
  // built. Once the window is destroyed the toolkit calls shellWindowDestroyed().
  virtual bool showWindow(const WindowDescription& description, std::span<const BoundEvent> events,
                          WindowFailure failure) = 0;
  // Runs the event loop until a quit request; returns its code.
  virtual int runLoop() = 0;
  virtual void postQuit(int code) = 0;
  // Ends what startServices started.
  virtual void endServices() = 0;
  // A modal box with the caption, an error icon, one OK button and the text, returning once it
  // is dismissed. Where no box can be shown the text goes to standard error instead.
  virtual void showErrorBox(std::u16string_view caption, std::u16string_view text) = 0;
};

// The toolkit of the front end that this program is built with.
Toolkit& platformToolkit();

}  // namespace zendrel
