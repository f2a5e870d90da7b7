#include "ui/qt/main_window.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "codepage/code_page_936.h"
#include "ui/qt/accessibility.h"
#include "ui/qt/widgets.h"
#include "ui/tab_ring.h"
#include "ui/window_events.h"

// The icon pictures live in a resource of this static library, which nothing else references.
static void initIconResource() { Q_INIT_RESOURCE(icons); }

namespace zendrel {

namespace {

// The controls reach 360 pixels right and 176 down; a client area smaller than that would
// clip them whatever frame the window manager draws.
constexpr int kMinimumClientWidth = 360;
constexpr int kMinimumClientHeight = 176;

QString qText(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::u16string_view utf16(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QString fromUtf16(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

QColor faceColour(const QWidget& widget) { return widget.palette().color(QPalette::Button); }

void setFaceBackground(QWidget& widget) {
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Window, faceColour(widget));
  widget.setPalette(palette);
  widget.setAutoFillBackground(true);
}

// Fills its rectangle with the face colour, then draws its text in black as one line,
// left-aligned and vertically centred, clipped to the rectangle. Never takes the focus.
class FaceLabel : public QLabel {
 public:
  FaceLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setWordWrap(false);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.fillRect(rect(), faceColour(*this));
    painter.setPen(Qt::black);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
  }
};

// The caption buttons, the task-bar entry and the stacking that the settings ask for.
Qt::WindowFlags windowFlagsOf(const WindowSettings& settings) {
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (!settings.showInTaskbar) flags |= Qt::Tool;
  if (settings.systemMenu) flags |= Qt::WindowSystemMenuHint;
  if (settings.closeButton) flags |= Qt::WindowCloseButtonHint;
  if (settings.minimizeButton) flags |= Qt::WindowMinimizeButtonHint;
  if (settings.maximizeButton && !settings.fixedFrame) flags |= Qt::WindowMaximizeButtonHint;
  if (settings.alwaysOnTop) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

// The 48 x 48 picture of the program's icon, from its pixels: reading its PNG would have the
// toolkit load every image format plugin first, at start-up.
QIcon applicationIcon() {
  constexpr int kSide = 48;
  const QByteArray pixels = QResource(QStringLiteral(":/icons/zendrel-32bit.rgba")).uncompressedData();
  if (pixels.size() != kSide * kSide * 4) return QIcon();
  const QImage image(reinterpret_cast<const uchar*>(pixels.constData()), kSide, kSide, kSide * 4,
                     QImage::Format_RGBA8888);
  return QIcon(QPixmap::fromImage(image));  // a deep copy: the pixels go out of scope
}


}  // namespace

std::unique_ptr<MainWindow> MainWindow::create(const WindowDescription& description,
                                               std::span<const BoundEvent> events,
                                               WindowFailure failure) {
  if (!isBuildable(description)) return nullptr;
  installAccessibility();
  return std::unique_ptr<MainWindow>(new MainWindow(description, events, failure));
}

MainWindow::MainWindow(const WindowDescription& description, std::span<const BoundEvent> events,
                       WindowFailure failure)
    : QWidget(nullptr),
      description_(description),
      events_(events.begin(), events.end()),
      tabOrder_(tabOrder(description)),
      access_(this, failure) {
  applyWindowSettings();
  buildControls();
  bindClicks();
  new KeyboardPreHandler(this, *this);
}

MainWindow::~MainWindow() { access_.detach(); }

void MainWindow::applyWindowSettings() {
  const WindowSettings& settings = description_.window;
  initIconResource();
  setObjectName(qText(settings.name));
  setWindowTitle(qText(settings.title));
  setWindowIcon(applicationIcon());
  setWindowFlags(windowFlagsOf(settings));
  setAttribute(Qt::WA_DeleteOnClose);
  setFaceBackground(*this);
  // Until the window manager reports its frame the whole outer size is the client area.
  if (settings.fixedFrame) {
    setFixedSize(settings.outerWidth, settings.outerHeight);
  } else {
    resize(settings.outerWidth, settings.outerHeight);
  }
  const QSize screen = QGuiApplication::primaryScreen()->size();
  if (settings.startCentred) {
    move(centredEdge(screen.width(), settings.outerWidth),
         centredEdge(screen.height(), settings.outerHeight));
  } else {
    move(settings.storedLeft, settings.storedTop);
  }
}

void MainWindow::buildControls() {
  for (const ControlDescription& description : description_.controls) {
    QWidget* widget = buildControl(description);
    widget->setObjectName(qText(description.name));
    widget->setAccessibleName(qText(description.accessibleName));
    widget->setAccessibleDescription(qText(description.accessibleDescription));
    widget->setEnabled(description.flags.enabled);
    if (!description.flags.tabStop) widget->setFocusPolicy(Qt::NoFocus);
    widget->hide();
    controls_.push_back({description.name, description.kind, widget});
  }
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (description_.controls[i].flags.visible) controls_[i].widget->show();
  }
}

QWidget* MainWindow::buildControl(const ControlDescription& description) {
  const Place& place = description.place;
  switch (description.kind) {
    case ControlKind::EditBox: {
      // Raised to its minimum height once the window shows (raiseEditBoxesToMinimumHeight).
      auto* box = new EditBox(this);
      box->setGeometry(place.left, place.top, place.width, place.height);
      return box;
    }
    case ControlKind::Label: {
      const auto& settings = std::get<LabelSettings>(description.settings);
      auto* label = new FaceLabel(qText(settings.text), this);
      label->setGeometry(place.left, place.top, place.width, place.height);
      return label;
    }
    case ControlKind::Button: {
      const auto& settings = std::get<ButtonSettings>(description.settings);
      auto* button = new QPushButton(qText(settings.caption), this);
      // Outside a dialog Enter never clicks a push button; Space does.
      button->setAutoDefault(false);
      button->setDefault(settings.defaultButton);
      button->setGeometry(place.left, place.top, place.width, place.height);
      return button;
    }
    case ControlKind::ComboBox: {
      const auto& settings = std::get<ComboBoxSettings>(description.settings);
      auto* list = new OperatorList(settings.droppedHeight, this);
      list->setEditable(false);
      for (std::string_view entry : settings.entries) list->addItem(qText(entry));
      list->setCurrentIndex(
          effectiveChosenIndex(settings.chosenIndex, static_cast<int>(settings.entries.size())));
      // The closed field has the toolkit's own height for the font; the open list stays
      // within the dropped height below the control's top edge.
      const int fieldHeight = list->sizeHint().height();
      const int entryHeight = std::max(1, list->fontMetrics().height() + 1);
      list->setMaxVisibleItems(std::max(1, (settings.droppedHeight - fieldHeight) / entryHeight));
      list->setGeometry(place.left, place.top, place.width, fieldHeight);
      return list;
    }
  }
  return nullptr;
}

void MainWindow::bindClicks() {
  for (const BoundEvent& bound : events_) {
    if (bound.event != EventKind::Click) continue;
    auto* button = qobject_cast<QPushButton*>(control(bound.control));
    if (button == nullptr) continue;
    connect(button, &QPushButton::clicked, this,
            [this, name = bound.control] { raiseClick(events_, name, access_); });
  }
}

void MainWindow::showAndActivate() {
  showNormal();
  raise();
  activateWindow();
}

QWidget* MainWindow::control(std::string_view name) const {
  for (const Control& c : controls_) {
    if (c.name == name) return c.widget;
  }
  return nullptr;
}

std::string_view MainWindow::controlName(const QWidget* widget) const {
  for (const Control& c : controls_) {
    if (c.widget == widget) return c.name;
  }
  return {};
}

QLineEdit* MainWindow::editBox(std::string_view name) const {
  return qobject_cast<QLineEdit*>(control(name));
}

QComboBox* MainWindow::comboBox(std::string_view name) const {
  return qobject_cast<QComboBox*>(control(name));
}

std::optional<int> MainWindow::currentSelection(std::string_view name) const {
  const QComboBox* list = comboBox(name);
  if (list == nullptr) return std::nullopt;
  return list->currentIndex();
}

std::optional<Text> MainWindow::text(std::string_view name) const {
  const QLineEdit* box = editBox(name);
  if (box == nullptr) return std::nullopt;
  return toCodePage936(utf16(box->text()));
}

bool MainWindow::replaceText(std::string_view name, const Text& text) {
  QLineEdit* box = editBox(name);
  if (box == nullptr) return false;
  // A text ends at its first zero byte.
  box->setText(fromUtf16(fromCodePage936(text.c_str())));
  // A screen reader speaks every result once, even when it equals the old one, although the
  // box does not have the focus.
  announceWrittenText(*box);
  return true;
}

bool MainWindow::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::WindowDeactivate:
      focusMemory_.windowDeactivated(controlName(focusWidget()));
      break;
    case QEvent::WindowActivate: {
      if (QWidget* target = control(focusMemory_.windowActivated(tabOrder_))) {
        target->setFocus(Qt::ActiveWindowFocusReason);
      }
      fitOuterSizeToFrame();
      break;
    }
    case QEvent::WindowStateChange:
      // A window manager that maximizes or fullscreens a fixed-size window regardless (weston's
      // X11 side does for fullscreen) gets it back in its normal state and size.
      restoreFixedFrameLater();
      break;
    case QEvent::Show:
      if (!editBoxesRaised_) {
        editBoxesRaised_ = true;
        QMetaObject::invokeMethod(
            this, [this] { raiseEditBoxesToMinimumHeight(); }, Qt::QueuedConnection);
      }
      fitOuterSizeToFrame();
      break;
    case QEvent::Resize:
      // A window manager may also resize the window by force (weston's X11 side does when it
      // makes it fullscreen, and keeps that size after the state is undone).
      restoreFixedFrameLater();
      fitOuterSizeToFrame();
      break;
    case QEvent::Move:
      fitOuterSizeToFrame();
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

void MainWindow::restoreFixedFrameLater() {
  if (!description_.window.fixedFrame || minimumSize() != maximumSize()) return;
  const bool forced = (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) ||
                      size() != minimumSize();
  if (!forced) return;
  // Queued: the window manager's own change is finished first. The state and the size are put
  // back together, whichever of the two events came last.
  QMetaObject::invokeMethod(
      this,
      [this] {
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        if (size() != minimumSize()) resize(minimumSize());
      },
      Qt::QueuedConnection);
}

// Measuring "吴" makes the toolkit look up a Chinese font, which takes longer than everything
// else before the window shows; the window's first paint needs that font anyway, so the
// measuring waits until then. (No box of this window is stored lower than its minimum.)
void MainWindow::raiseEditBoxesToMinimumHeight() {
  for (const Control& c : controls_) {
    if (c.kind != ControlKind::EditBox) continue;
    auto* box = static_cast<EditBox*>(c.widget);
    if (box->height() < box->minimumBoxHeight()) box->resize(box->width(), box->minimumBoxHeight());
  }
}

bool MainWindow::focusNextPrevChild(bool next) {
  moveFocus(next);
  return true;
}

void MainWindow::fitOuterSizeToFrame() {
  if (outerSizeApplied_ || !isVisible()) return;
  const QRect frame = frameGeometry();
  const QSize margins = frame.size() - size();
  if (margins.isNull()) return;  // no frame reported (yet)
  outerSizeApplied_ = true;
  const WindowSettings& settings = description_.window;
  setFixedSize(std::max(kMinimumClientWidth, settings.outerWidth - margins.width()),
               std::max(kMinimumClientHeight, settings.outerHeight - margins.height()));
  const QSize screen = QGuiApplication::primaryScreen()->size();
  if (settings.startCentred) {
    move(centredEdge(screen.width(), settings.outerWidth),
         centredEdge(screen.height(), settings.outerHeight));
  }
}

void MainWindow::moveFocus(bool forward) {
  if (QWidget* next = control(nextInTabOrder(tabOrder_, controlName(focusWidget()), forward))) {
    next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  }
}

void MainWindow::closeByKeyboard() { close(); }

void MainWindow::raiseKeyDown(QWidget* focused, int keyCode, int shiftState) {
  zendrel::raiseKeyDown(events_, controlName(focused), access_, keyCode, shiftState);
}

}  // namespace zendrel
