#pragma once
// The window's keyboard pre-handling on Qt: every key-down meant for the window or one of its
// controls is seen here before the control gets it, Tab included, translated to its Windows
// virtual-key number and decided by preHandlingStep. A step that moves the focus or closes the
// window consumes the key; otherwise the focused control's key-down event is raised and the key
// then reaches the control.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "ui/window_description.h"

namespace zendrel {

// What the pre-handling acts on.
class KeyboardOwner {
 public:
  virtual ~KeyboardOwner() = default;
  virtual void moveFocus(bool forward) = 0;
  virtual void closeByKeyboard() = 0;
  virtual void raiseKeyDown(QWidget* focused, int keyCode, int shiftState) = 0;
  virtual const WindowSettings& windowSettings() const = 0;
};

// An application-wide event filter for one window, removed again when it is destroyed.
class KeyboardPreHandler : public QObject {
 public:
  KeyboardPreHandler(QWidget* window, KeyboardOwner& owner);
  ~KeyboardPreHandler() override;

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override;

 private:
  bool isForWindow(QObject* receiver) const;

  QPointer<QWidget> window_;
  KeyboardOwner& owner_;
};

}  // namespace zendrel
