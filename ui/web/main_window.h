#pragma once
// MainWindow in a web page: built from its description with the browser's own controls (an
// <input> per edit box, a <select> for the drop-down list, a <button>, and the label) inside a
// frame with the caption and a close button, 380 x 250 CSS pixels outside and centred in the
// viewport. The page's DOM layer (ui/web/window_dom.js) makes and reads the elements and sends
// every key-down, click, activation change and close request here; everything but those DOM
// calls is the window logic's. One window at a time: the DOM's events reach the one that
// exists.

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
  // (settings that do not fit a control's kind, a duplicate or empty name, an empty size).
  // Failures of later window accesses go to `failure`; `destroyed` is told once the window has
  // been closed and taken off the page.
  static std::unique_ptr<MainWindow> create(const WindowDescription& description,
                                            std::span<const BoundEvent> events,
                                            WindowFailure failure, DestroyedNotice destroyed);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Shows the window and gives the focus to the first control of the Tab order.
  void showAndActivate();

  // The DOM's events, for the page's entry points.
  bool keyDown(std::string_view code, bool composing, bool ctrl, bool shift, bool alt);
  void clicked(std::size_t control) { logic_.clicked(control); }
  void activationChanged(bool active);
  void closeRequested() { closeWindow(); }

  // The one open window, or nullptr.
  static MainWindow* current();

  // The handlers' view of this window.
  CalculatorView& view() { return logic_.view(); }

 private:
  MainWindow(const WindowDescription& description, std::span<const BoundEvent> events,
             WindowFailure failure, DestroyedNotice destroyed);
  void buildControls();

  std::optional<std::size_t> focusedControl() const override;
  void focusControl(std::size_t control, FocusReason reason) override;
  void closeWindow() override;
  int chosenEntry(std::size_t list) const override;
  bool isDroppedDown(std::size_t list) const override;
  std::u16string editText(std::size_t box) const override;
  void setEditText(std::size_t box, std::u16string_view text) override;

  const WindowDescription& description_;
  WindowLogic logic_;
  DestroyedNotice destroyed_;
  bool open_ = true;
};

}  // namespace zendrel
