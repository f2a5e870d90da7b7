#pragma once
// The window's keyboard pre-handling on Qt: every key-down meant for the window or one of its
// controls is seen here before the control gets it, Tab included, translated to its Windows
// virtual-key number and shiftState and handed to the window logic. A key that the logic
// consumes never reaches the control.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "ui/window_logic.h"

namespace zendrel {

// An application-wide event filter for one window, removed again when it is destroyed.
class KeyboardPreHandler : public QObject {
 public:
  KeyboardPreHandler(QWidget* window, WindowLogic& logic);
  ~KeyboardPreHandler() override;

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override;

 private:
  bool isForWindow(QObject* receiver) const;

  QPointer<QWidget> window_;
  WindowLogic& logic_;
};

}  // namespace zendrel
