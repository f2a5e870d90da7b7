#pragma once
// MainWindow: the calculator's top-level window, built from its description with its
// controls at their fixed places, addressed by name. Not a dialog: Enter never clicks a
// button. Fixed size (outer 380 x 250 once the window manager reports its frame, the client
// area never smaller than the controls need), centred on the primary screen, close button and
// window menu only. The focus starts in the first Tab stop and returns to the control that had
// it when the window was deactivated. Everything but the toolkit's own calls is the window
// logic's.

#include <QWidget>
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

class MainWindow : public QWidget, private ToolkitWindow {
 public:
  // The window with all its controls, hidden; nullptr when the description cannot be built
  // (a control whose settings do not fit its kind, a duplicate name, an empty size). Failures
  // of later window accesses go to `failure`.
  static std::unique_ptr<MainWindow> create(const WindowDescription& description,
                                            std::span<const BoundEvent> events,
                                            WindowFailure failure);
  ~MainWindow() override;

  // Shows the window in its normal state and activates it.
  void showAndActivate();

  // The control named `name`, or nullptr.
  QWidget* control(std::string_view name) const;

  // The handlers' view of this window.
  CalculatorView& view() { return logic_.view(); }

 protected:
  bool event(QEvent* event) override;
  // The toolkit's own focus chain follows the Tab order too.
  bool focusNextPrevChild(bool next) override;

 private:
  MainWindow(const WindowDescription& description, std::span<const BoundEvent> events,
             WindowFailure failure);
  void applyWindowSettings();
  // The outer rectangle's top-left corner at start, centred on the primary screen.
  void applyInitialPosition();
  void buildControls();
  QWidget* buildControl(const ControlDescription& description);
  void connectClicks();
  void fitOuterSizeToFrame();
  // Puts a fixed window back in its normal state at its fixed size after a window manager
  // changed either by force.
  void restoreFixedFrameLater();
  void raiseEditBoxesToMinimumHeight();

  std::optional<std::size_t> focusedControl() const override;
  void focusControl(std::size_t control, FocusReason reason) override;
  void closeWindow() override;
  int chosenEntry(std::size_t list) const override;
  bool isDroppedDown(std::size_t list) const override;
  std::u16string editText(std::size_t box) const override;
  void setEditText(std::size_t box, std::u16string_view text) override;

  const WindowDescription& description_;
  std::vector<QWidget*> controls_;  // in creation order
  WindowLogic logic_;
  bool outerSizeApplied_ = false;
  bool editBoxesRaised_ = false;
};

}  // namespace zendrel
