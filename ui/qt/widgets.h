#pragma once
// The calculator's own kinds of control on Qt Widgets: an edit box and the operator list, as
// the window builds them; the window and its accessibility both know them by these types.

#include <QAbstractItemView>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QString>
#include <algorithm>
#include <limits>

namespace zendrel {

// Thickness of a sunken three-dimensional edge, the border of an edit box.
constexpr int kEdgeThickness = 2;

// A single-line box without the toolkit's 32767-character limit, whose selection is not drawn
// while the window is inactive (the toolkit clears it when another control takes the focus).
class EditBox : public QLineEdit {
 public:
  explicit EditBox(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(std::numeric_limits<int>::max());
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    for (QPalette::ColorGroup group : {QPalette::Inactive, QPalette::Disabled}) {
      colours.setColor(group, QPalette::Highlight, Qt::white);
      colours.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    setPalette(colours);
  }

  // The height of "吴" in the box's font and the border above and below it.
  int minimumBoxHeight() const {
    return fontMetrics().size(Qt::TextSingleLine, QStringLiteral("吴")).height() +
           2 * kEdgeThickness;
  }
};

// A drop-down list that opens below its field, as the platform's list does (the toolkit's
// style would lay the open list over the field so that the chosen entry covers it, rising above
// the control). Field and open list together reach at most `reach` pixels down from the
// control's top edge.
class OperatorList : public QComboBox {
 public:
  OperatorList(int reach, QWidget* parent) : QComboBox(parent), reach_(reach) {
    connect(this, &QComboBox::currentIndexChanged, this, [this] { selectChosenEntry(); });
  }

  // The chosen entry is the selected one of the list, open or closed, which is how assistive
  // technology finds the value of a drop-down list. The list itself is made only when it is
  // first needed (opened, or asked for by assistive technology).
  void selectChosenEntry() {
    if (auto* entries = findChild<QAbstractItemView*>()) {
      entries->selectionModel()->select(model()->index(currentIndex(), modelColumn(), rootModelIndex()),
                                        QItemSelectionModel::ClearAndSelect);
    }
  }

  bool isPopupShown() const { return popupShown_; }

  void hidePopup() override {
    popupShown_ = false;
    QComboBox::hidePopup();
  }

  void showPopup() override {
    QComboBox::showPopup();
    popupShown_ = true;
    QWidget* popup = view()->window();
    if (popup == window()) return;
    QRect place = popup->geometry();
    place.moveTop(mapToGlobal(QPoint(0, height())).y());
    place.setHeight(std::min(place.height(), reach_ - height()));
    popup->setGeometry(place);
  }

 private:
  int reach_;
  bool popupShown_ = false;
};

}  // namespace zendrel
