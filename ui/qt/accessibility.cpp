#include "ui/qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "ui/qt/main_window.h"
#include "ui/qt/widgets.h"

namespace zendrel {

namespace {

// The operator list as assistive technology sees it: named by its accessible name, with the
// chosen entry as its value and the open list as its child. (The toolkit's own interface for a
// drop-down list on Linux gives the chosen entry as the name, so "运算符" would never be read.)
class OperatorListAccessible : public QAccessibleWidget {
 public:
  explicit OperatorListAccessible(OperatorList* list)
      : QAccessibleWidget(list, QAccessible::ComboBox) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return list()->currentText();
    return QAccessibleWidget::text(kind);
  }

  int childCount() const override { return list()->view() != nullptr ? 1 : 0; }

  QAccessibleInterface* child(int index) const override {
    if (index != 0 || list()->view() == nullptr) return nullptr;
    list()->selectChosenEntry();
    return QAccessible::queryAccessibleInterface(list()->view());
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && list()->view() != nullptr && child->object() == list()->view() ? 0
                                                                                             : -1;
  }

  QStringList actionNames() const override {
    return QStringList(showMenuAction()) + QAccessibleWidget::actionNames();
  }

  void doAction(const QString& action) override {
    if (action == showMenuAction() || action == pressAction()) {
      list()->showPopup();
    } else {
      QAccessibleWidget::doAction(action);
    }
  }

 private:
  OperatorList* list() const { return static_cast<OperatorList*>(widget()); }
};

// The window is an application window (a frame) to assistive technology, not a filler.
QAccessibleInterface* accessibleInterface(const QString&, QObject* object) {
  if (auto* window = dynamic_cast<MainWindow*>(object)) {
    return new QAccessibleWidget(window, QAccessible::Window);
  }
  if (auto* list = dynamic_cast<OperatorList*>(object)) return new OperatorListAccessible(list);
  return nullptr;
}

}  // namespace

void installAccessibility() {
  // After the toolkit's own factories, so that this one is asked first.
  static const bool factoryInstalled = (QAccessible::installFactory(&accessibleInterface), true);
  (void)factoryInstalled;
}

}  // namespace zendrel
