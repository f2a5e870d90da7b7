#include "ui/qt/keyboard.h"

#include <QApplication>
#include <QKeyEvent>

#include "ui/key_handling.h"
#include "ui/qt/qt_virtual_key.h"

namespace zendrel {

KeyboardPreHandler::KeyboardPreHandler(QWidget* window, KeyboardOwner& owner)
    : QObject(window), window_(window), owner_(owner) {
  qApp->installEventFilter(this);
}

KeyboardPreHandler::~KeyboardPreHandler() {
  if (qApp != nullptr) qApp->removeEventFilter(this);
}

bool KeyboardPreHandler::isForWindow(QObject* receiver) const {
  if (window_ == nullptr || !receiver->isWidgetType()) return false;
  // A key that a control ignores is offered to its parents too; it is handled only on its
  // way to the focused control (or to the window itself when nothing has the focus).
  QWidget* focused = window_->focusWidget();
  return receiver == (focused != nullptr ? focused : window_.data());
}

bool KeyboardPreHandler::eventFilter(QObject* receiver, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !isForWindow(receiver)) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  const int virtualKey = virtualKeyCode(key->key(), key->modifiers());
  const int modifiers = shiftState(key->key(), key->modifiers());
  switch (preHandlingStep(virtualKey, modifiers, owner_.windowSettings())) {
    case KeyStep::MoveFocusForward:
      owner_.moveFocus(true);
      return true;
    case KeyStep::MoveFocusBackward:
      owner_.moveFocus(false);
      return true;
    case KeyStep::Close:
      owner_.closeByKeyboard();
      return true;
    case KeyStep::RaiseKeyDown:
      break;
  }
  owner_.raiseKeyDown(static_cast<QWidget*>(receiver), eventKeyCode(virtualKey), modifiers);
  return false;
}

}  // namespace zendrel
