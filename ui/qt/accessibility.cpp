#include "ui/qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QPointer>

#include "ui/qt/atspi_event.h"
#include "ui/qt/main_window.h"
#include "ui/qt/widgets.h"

namespace zendrel {

namespace {

// The run of text attributes around `offset` in a text of `length` characters that has the
// same attributes throughout: the whole text. (The toolkit's own interface for an edit box
// reports an empty run at every offset; a screen reader that splits the line by runs then
// drops its last character.)
void wholeTextRun(int offset, int length, int* start, int* end) {
  if (offset < 0 || offset > length) {
    *start = *end = -1;
    return;
  }
  *start = 0;
  *end = length;
}

// A passing message from an edit box: the text that the program has just written into it,
// which a screen reader speaks wherever the focus is. It is the box's only child, made when the
// box is first written into, and it stays, showing the last text written. (A screen reader
// speaks a box's own text changes only while the focus is in that box, and the toolkit has no
// announcement event for the accessibility bus.)
class WrittenTextNotice : public QAccessibleInterface {
 public:
  explicit WrittenTextNotice(QLineEdit* box) : box_(box) {}

  void setShownText(const QString& text) { text_ = text; }

  bool isValid() const override { return box_ != nullptr; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return box_ ? box_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return box_ ? QAccessible::queryAccessibleInterface(box_.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name ? text_ : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  // Where the text is shown: the box.
  QRect rect() const override {
    return box_ ? QRect(box_->mapToGlobal(QPoint(0, 0)), box_->size()) : QRect();
  }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override { return {}; }

 private:
  QPointer<QLineEdit> box_;
  QString text_;
};

// An edit box as assistive technology sees it: what the toolkit's own interface offers, from
// the box's public interface, with the text attributes in one run and the notice of written
// text as its child.
class EditBoxAccessible : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
 public:
  explicit EditBoxAccessible(QLineEdit* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

  ~EditBoxAccessible() override {
    if (noticeId_ != 0) QAccessible::deleteAccessibleInterface(noticeId_);
  }

  // Shows the box's text in its notice, made on first use, and tells assistive technology:
  // the name changes (a reader that keeps names fetches the new one), then the notice shows.
  void announceText() {
    if (noticeId_ == 0) {
      notice_ = new WrittenTextNotice(box());
      noticeId_ = QAccessible::registerAccessibleInterface(notice_);
      QAccessibleEvent created(notice_, QAccessible::ObjectCreated);
      QAccessible::updateAccessibility(&created);
    }
    notice_->setShownText(box()->text());
    QAccessibleEvent renamed(notice_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleEvent shown(notice_, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) {
      return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return box()->text();
    return QAccessibleWidget::text(kind);
  }

  void setText(QAccessible::Text kind, const QString& text) override {
    if (kind == QAccessible::Value) {
      box()->setText(text);
    } else {
      QAccessibleWidget::setText(kind, text);
    }
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.readOnly = box()->isReadOnly();
    state.selectableText = true;
    return state;
  }

  int childCount() const override { return noticeId_ != 0 ? 1 : 0; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 && noticeId_ != 0 ? notice_ : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && child == notice_ && noticeId_ != 0 ? 0 : -1;
  }

  // Text.
  QString text(int start, int end) const override {
    return start <= end ? box()->text().mid(start, end - start) : QString();
  }
  int characterCount() const override { return static_cast<int>(box()->text().size()); }
  int cursorPosition() const override { return box()->cursorPosition(); }
  void setCursorPosition(int position) override { box()->setCursorPosition(position); }
  QString attributes(int offset, int* start, int* end) const override {
    wholeTextRun(offset, characterCount(), start, end);
    return {};
  }

  int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index != 0 || !box()->hasSelectedText()) return;
    *start = box()->selectionStart();
    *end = box()->selectionEnd();
  }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    if (index == 0) box()->deselect();
  }
  void setSelection(int index, int start, int end) override {
    if (index == 0) box()->setSelection(start, end - start);
  }

  // The caret's place is the one the box tells; any other character is measured from it.
  QRect characterRect(int offset) const override {
    const QString content = box()->text();
    if (offset < 0 || offset >= content.size()) return {};
    const QFontMetrics metrics(box()->font());
    const QRect caret = box()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int left = caret.x() + metrics.horizontalAdvance(content.left(offset)) -
                     metrics.horizontalAdvance(content.left(box()->cursorPosition()));
    const QRect rect(left, caret.y(), metrics.horizontalAdvance(content.mid(offset, 1)),
                     metrics.height());
    return rect.translated(box()->mapToGlobal(QPoint(0, 0)));
  }
  int offsetAtPoint(const QPoint& point) const override {
    return box()->cursorPositionAt(box()->mapFromGlobal(point));
  }
  void scrollToSubstring(int start, int end) override {
    box()->setCursorPosition(end);
    box()->setCursorPosition(start);
  }

  // Editable text.
  void deleteText(int start, int end) override {
    box()->setText(box()->text().remove(start, end - start));
  }
  void insertText(int offset, const QString& text) override {
    box()->setText(box()->text().insert(offset, text));
  }
  void replaceText(int start, int end, const QString& text) override {
    box()->setText(box()->text().replace(start, end - start, text));
  }

 private:
  QLineEdit* box() const { return static_cast<QLineEdit*>(widget()); }

  WrittenTextNotice* notice_ = nullptr;  // owned by the toolkit's registry, under noticeId_
  QAccessible::Id noticeId_ = 0;
};

// The operator list as assistive technology sees it: named by its accessible name, with the
// chosen entry as its value and as the text of its field, and the open list as its child. (The
// toolkit's own interface for a drop-down list on Linux gives the chosen entry as the name, so
// "运算符" would never be read, and gives no text, which is where a screen reader reads the
// value of a list whose entries offer no selection.) Every change of the chosen entry while the
// list has the focus makes that entry the list's current item, which a screen reader speaks.
class OperatorListAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit OperatorListAccessible(OperatorList* list)
      : QAccessibleWidget(list, QAccessible::ComboBox),
        chosenEntryChanged_(QObject::connect(list, &QComboBox::currentIndexChanged, list,
                                             [this] { presentChosenEntry(); })) {}

  ~OperatorListAccessible() override { QObject::disconnect(chosenEntryChanged_); }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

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

  // The field's text: the chosen entry, read-only, with neither caret nor selection. No text
  // change is announced when the entry changes: the current item speaks for it, and a reader
  // that echoes inserted characters would otherwise say it twice.
  QString text(int start, int end) const override {
    return start <= end ? list()->currentText().mid(start, end - start) : QString();
  }
  int characterCount() const override { return static_cast<int>(list()->currentText().size()); }
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString attributes(int offset, int* start, int* end) const override {
    wholeTextRun(offset, characterCount(), start, end);
    return {};
  }
  int selectionCount() const override { return 0; }
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}

 private:
  OperatorList* list() const { return static_cast<OperatorList*>(widget()); }

  // While the list is open its own entries take the focus and speak for themselves; a closed
  // list that has the focus changes its entry with the arrow keys and says nothing itself.
  // The toolkit passes a change of value on only as a change of name and of selection, which a
  // reader of a list that offers no selection ignores, and it cannot send the change of
  // current item itself (see sendActiveDescendantChanged).
  void presentChosenEntry() {
    if (!QAccessible::isActive() || !list()->hasFocus()) return;
    QAccessibleInterface* entries = child(0);
    QAccessibleTableInterface* table = entries != nullptr ? entries->tableInterface() : nullptr;
    QAccessibleInterface* entry =
        table != nullptr ? table->cellAt(list()->currentIndex(), 0) : nullptr;
    if (entry != nullptr) sendActiveDescendantChanged(*this, *entry);
  }

  QMetaObject::Connection chosenEntryChanged_;
};

// The window is an application window (a frame) to assistive technology, not a filler.
QAccessibleInterface* accessibleInterface(const QString&, QObject* object) {
  if (auto* window = dynamic_cast<MainWindow*>(object)) {
    return new QAccessibleWidget(window, QAccessible::Window);
  }
  if (auto* list = dynamic_cast<OperatorList*>(object)) return new OperatorListAccessible(list);
  if (auto* box = dynamic_cast<EditBox*>(object)) return new EditBoxAccessible(box);
  return nullptr;
}

}  // namespace

void installAccessibility() {
  // After the toolkit's own factories, so that this one is asked first.
  static const bool factoryInstalled = (QAccessible::installFactory(&accessibleInterface), true);
  (void)factoryInstalled;
}

void announceWrittenText(QWidget& box) {
  if (!QAccessible::isActive()) return;
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
  if (auto* editBox = dynamic_cast<EditBoxAccessible*>(accessible)) editBox->announceText();
}

}  // namespace zendrel
