// The shell's toolkit in a web page: the window of ui/web, the browser's own event loop and a
// modal error box drawn in the page (shell/web/error_box.js).
//
// The browser runs the page's events itself and cannot be made to wait: runLoop hands control
// back to it until the quit request, keeping the shell's sequence (the exit hook after the loop)
// as on the desktop. An error box cannot hold up the caller either: it stays up over the page
// while the program ends at once, and its OK button then shows that the calculator has stopped.

#include <emscripten/emscripten.h>

#include <memory>

#include "shell/shell.h"
#include "shell/toolkit.h"
#include "ui/web/main_window.h"

namespace zendrel {

namespace {

// clang-format off
// Resolves with the quit request's code (see postQuit). The only wait of the program: the
// build instruments just the functions on its way (main, runEventLoop and runLoop).
EM_ASYNC_JS(int, waitForQuitRequest, (), {
  return await new Promise((resolve) => { Module.quitRequest = resolve; });
});
EM_JS(void, postQuitRequest, (int code), {
  // Taken by the loop once the event that posted it has ended, as a queued message is.
  setTimeout(() => Module.quitRequest(code), 0);
});
EM_JS(void, showPageErrorBox, (const char16_t* caption, int captionLength, const char16_t* text,
                               int textLength), {
  const string = (units, length) => String.fromCharCode.apply(
      null, HEAPU16.subarray(units >> 1, (units >> 1) + length));
  Module.errorBox.show(string(caption, captionLength), string(text, textLength));
});
// clang-format on

class WebToolkit final : public Toolkit {
 public:
  void startServices() override {}

  // The module's own file system holds the program at its root.
  std::filesystem::path programPath() override { return "/zendrel"; }

  bool showWindow(const WindowDescription& description, std::span<const BoundEvent> events,
                  WindowFailure failure) override {
    std::unique_ptr<MainWindow> window =
        MainWindow::create(description, events, failure, &shellWindowDestroyed);
    if (window == nullptr) return false;
    window->showAndActivate();
    window_ = std::move(window);
    return true;
  }

  int runLoop() override { return waitForQuitRequest(); }

  void postQuit(int code) override { postQuitRequest(code); }

  void endServices() override { window_.reset(); }

  void showErrorBox(std::u16string_view caption, std::u16string_view text) override {
    showPageErrorBox(caption.data(), static_cast<int>(caption.size()), text.data(),
                     static_cast<int>(text.size()));
  }

 private:
  std::unique_ptr<MainWindow> window_;
};

}  // namespace

Toolkit& platformToolkit() {
  static WebToolkit toolkit;
  return toolkit;
}

}  // namespace zendrel
