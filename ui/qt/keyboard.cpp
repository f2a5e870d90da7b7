#include "ui/qt/keyboard.h"

#include <QApplication>
#include <QKeyEvent>

#include "ui/key_handling.h"
#include "ui/qt/qt_virtual_key.h"

namespace zendrel {

KeyboardPreHandler::KeyboardPreHandler(QWidget* window, WindowLogic& logic)
    : QObject(window), window_(window), logic_(logic) {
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
  return logic_.keyDown(virtualKey,
                        shiftStateOf(virtualKey, heldModifiers(key->key(), key->modifiers())));
}

}  // namespace zendrel
