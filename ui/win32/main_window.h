#pragma once
// MainWindow on Win32: a Unicode top-level window built from its description with the
// platform's own EDIT, STATIC, BUTTON and COMBOBOX controls at their fixed places, addressed by
// name. Fixed frame with caption, window menu and close button only; 380 x 250 outside, centred
// on the primary screen. Texts cross to the controls as UTF-16 converted with code page 936.
// The event loop offers it every queued key-down first (preHandleKey); the window tells
// `destroyed` once the platform has sent it its last message.

#include <windows.h>

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/text.h"
#include "ui/event_binding.h"
#include "ui/focus_memory.h"
#include "ui/window_access.h"
#include "ui/window_description.h"

namespace zendrel {

class MainWindow final : public WindowControls {
 public:
  using DestroyedNotice = void (*)();

  // The window with all its controls, hidden; nullptr when the description cannot be built
  // (settings that do not fit a control's kind, a duplicate or empty name, an empty size) or
  // the platform refuses a window. Failures of later window accesses go to `failure`.
  static std::unique_ptr<MainWindow> create(const WindowDescription& description,
                                            std::span<const BoundEvent> events,
                                            WindowFailure failure, DestroyedNotice destroyed);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Shows the window in its normal state and activates it.
  void showAndActivate();

  // The window's handle, nullptr once it has been destroyed.
  HWND handle() const { return window_; }
  // A control's handle, or nullptr.
  HWND control(std::string_view name) const;

  // The keyboard pre-handling of one queued message: true when the message is a key-down for
  // this window or one of its controls and the pre-handling consumed it. Key-downs that go on
  // have raised the focused control's key-down event first.
  bool preHandleKey(const MSG& message);

  std::optional<int> currentSelection(std::string_view name) const override;
  std::optional<Text> text(std::string_view name) const override;
  bool replaceText(std::string_view name, const Text& text) override;

  // The handlers' view of this window.
  CalculatorView& view() { return access_; }

 private:
  struct Control {
    std::string_view name;
    ControlKind kind;
    HWND handle;
  };

  MainWindow(const WindowDescription& description, std::span<const BoundEvent> events,
             WindowFailure failure, DestroyedNotice destroyed);
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  bool createWindow();
  bool createControls();
  HWND createControl(const ControlDescription& description, int id);
  void fitOuterSize();
  void drawLabel(const DRAWITEMSTRUCT& item) const;
  void windowActivated(bool active);
  std::string_view controlName(HWND handle) const;
  const Control* find(std::string_view name, ControlKind kind) const;
  void moveFocus(bool forward);

  const WindowDescription& description_;
  std::vector<BoundEvent> events_;
  std::vector<Control> controls_;
  std::vector<std::string_view> tabOrder_;
  FocusMemory focusMemory_;
  WindowAccess access_;
  DestroyedNotice destroyed_;
  HWND window_ = nullptr;
};

}  // namespace zendrel
