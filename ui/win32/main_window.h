#pragma once
// MainWindow on Win32: a Unicode top-level window built from its description with the
// platform's own EDIT, STATIC, BUTTON and COMBOBOX controls at their fixed places, addressed by
// name. Fixed frame with caption, window menu and close button only; 380 x 250 outside at 96
// dpi, centred on the primary screen. Per-monitor DPI aware: the outer size, the controls'
// places and sizes and the font are their 96-dpi values scaled to the window's DPI, and scaled
// again when the window moves to a monitor of another DPI. The event loop offers it every
// queued key-down first (preHandleKey);
// the window tells `destroyed` once the platform has sent it its last message. Everything but
// the platform's own calls is the window logic's.

#include <windows.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/event_binding.h"
#include "ui/window_access.h"
#include "ui/window_description.h"
#include "ui/window_logic.h"

namespace zendrel {

class MainWindow final : private ToolkitWindow {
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
  // The DPI that the window is laid out for.
  int dpi() const { return dpi_; }

  // The keyboard pre-handling of one queued message: true when the message is a key-down for
  // this window or one of its controls and the pre-handling consumed it. Key-downs that go on
  // have raised the focused control's key-down event first.
  bool preHandleKey(const MSG& message);

  // The handlers' view of this window.
  CalculatorView& view() { return logic_.view(); }

 private:
  MainWindow(const WindowDescription& description, std::span<const BoundEvent> events,
             WindowFailure failure, DestroyedNotice destroyed);
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  bool createWindow();
  bool createControls();
  HWND createControl(const ControlDescription& description, int id);
  // Lays the window and its controls out for `dpi`, the window's top-left corner at `corner`.
  void applyDpi(int dpi, POINT corner);
  // The control's place and outer height at the window's DPI, as its kind needs them.
  Place scaledPlace(const ControlDescription& description) const;
  // The operator list's entries one pixel (at 96 dpi) taller than the font's standard.
  void setEntryHeight(HWND list) const;
  void drawLabel(const DRAWITEMSTRUCT& item) const;
  // The control that `handle` is or belongs to (a drop-down list's own parts count as it).
  std::optional<std::size_t> controlOf(HWND handle) const;

  std::optional<std::size_t> focusedControl() const override;
  void focusControl(std::size_t control, FocusReason reason) override;
  void closeWindow() override;
  int chosenEntry(std::size_t list) const override;
  bool isDroppedDown(std::size_t list) const override;
  std::u16string editText(std::size_t box) const override;
  void setEditText(std::size_t box, std::u16string_view text) override;

  const WindowDescription& description_;
  std::vector<HWND> controls_;  // in creation order
  WindowLogic logic_;
  DestroyedNotice destroyed_;
  HWND window_ = nullptr;
  int dpi_ = 96;
  HFONT font_ = nullptr;     // the default GUI font at dpi_
  bool ownsFont_ = false;    // font_ was made for dpi_ (not the stock font)
};

}  // namespace zendrel
