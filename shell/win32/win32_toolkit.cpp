// The shell's toolkit on Win32: component-object services for the thread, the window of
// ui/win32, a GetMessage loop that offers every key-down to the window's pre-handling before
// TranslateMessage and DispatchMessage, and MessageBoxW for unrecoverable failures.

#include <objbase.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "codepage/utf.h"
#include "shell/shell.h"
#include "shell/toolkit.h"
#include "ui/win32/main_window.h"

namespace zendrel {

namespace {

const wchar_t* wide(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

class Win32Toolkit final : public Toolkit {
 public:
  void startServices() override {
    if (started_) return;
    started_ = true;
    comStarted_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  }

  std::filesystem::path programPath() override {
    // The path may be longer than MAX_PATH; grow the buffer until it fits.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
      const DWORD length =
          GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
      if (length == 0) return {};
      if (length < path.size()) {
        path.resize(length);
        return std::filesystem::path(path);
      }
      path.resize(path.size() * 2);
    }
  }

  bool showWindow(const WindowDescription& description, std::span<const BoundEvent> events,
                  WindowFailure failure) override {
    std::unique_ptr<MainWindow> window =
        MainWindow::create(description, events, failure, &shellWindowDestroyed);
    if (window == nullptr) return false;
    window->showAndActivate();
    windows_.push_back(std::move(window));
    return true;
  }

  int runLoop() override {
    MSG message;
    for (;;) {
      const BOOL got = GetMessageW(&message, nullptr, 0, 0);
      if (got == 0) return static_cast<int>(message.wParam);  // the quit request
      if (got < 0) return -1;
      if (!preHandled(message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
      forgetDestroyedWindows();
    }
  }

  void postQuit(int code) override { PostQuitMessage(code); }

  void endServices() override {
    windows_.clear();
    if (comStarted_) CoUninitialize();
    comStarted_ = false;
  }

  void showErrorBox(std::u16string_view caption, std::u16string_view text) override {
    const std::u16string captionText(caption);
    const std::u16string boxText(text);
    if (MessageBoxW(nullptr, wide(boxText), wide(captionText),
                    MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND) == 0) {
      const std::string utf8 = utf16ToUtf8(text);
      std::fwrite(utf8.data(), 1, utf8.size(), stderr);
      std::fflush(stderr);
    }
  }

 private:
  bool preHandled(const MSG& message) {
    for (const auto& window : windows_) {
      if (window->preHandleKey(message)) return true;
    }
    return false;
  }

  void forgetDestroyedWindows() {
    std::erase_if(windows_, [](const auto& window) { return window->handle() == nullptr; });
  }

  bool started_ = false;
  bool comStarted_ = false;
  std::vector<std::unique_ptr<MainWindow>> windows_;
};

}  // namespace

Toolkit& platformToolkit() {
  static Win32Toolkit toolkit;
  return toolkit;
}

}  // namespace zendrel
