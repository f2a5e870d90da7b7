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

#include "ui/qt/accessibility.h"
#include "ui/qt/keyboard.h"
#include "ui/qt/widgets.h"
#include "ui/window_geometry.h"

// The icon pictures live in a resource of this static library, which nothing else references.
static void initIconResource() { Q_INIT_RESOURCE(icons); }

namespace zendrel {

namespace {


QString qText(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::u16string utf16(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QString fromUtf16(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

QSize qSize(Size size) { return {size.width, size.height}; }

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
    : QWidget(nullptr), description_(description), logic_(description, events, failure, *this) {
  applyWindowSettings();
  buildControls();
  connectClicks();
  new KeyboardPreHandler(this, logic_);
}

MainWindow::~MainWindow() = default;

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
  applyInitialPosition();
}

void MainWindow::applyInitialPosition() {
  const WindowSettings& settings = description_.window;
  const QSize screen = QGuiApplication::primaryScreen()->size();
  const Point place = initialPosition(settings, {settings.outerWidth, settings.outerHeight},
                                      {screen.width(), screen.height()});
  move(place.x, place.y);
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
    controls_.push_back(widget);
  }
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (description_.controls[i].flags.visible) controls_[i]->show();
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

void MainWindow::connectClicks() {
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (auto* button = qobject_cast<QPushButton*>(controls_[i])) {
      connect(button, &QPushButton::clicked, this, [this, i] { logic_.clicked(i); });
    }
  }
}

void MainWindow::showAndActivate() {
  showNormal();
  raise();
  activateWindow();
}

QWidget* MainWindow::control(std::string_view name) const {
  const std::optional<std::size_t> index = logic_.controlIndex(name);
  return index ? controls_[*index] : nullptr;
}

std::optional<std::size_t> MainWindow::focusedControl() const {
  const QWidget* focused = focusWidget();
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i] == focused) return i;
  }
  return std::nullopt;
}

void MainWindow::focusControl(std::size_t control, FocusReason reason) {
  switch (reason) {
    case FocusReason::Tab:
      controls_[control]->setFocus(Qt::TabFocusReason);
      break;
    case FocusReason::Backtab:
      controls_[control]->setFocus(Qt::BacktabFocusReason);
      break;
    case FocusReason::Activation:
      controls_[control]->setFocus(Qt::ActiveWindowFocusReason);
      break;
  }
}

void MainWindow::closeWindow() { close(); }

int MainWindow::chosenEntry(std::size_t list) const {
  return static_cast<const QComboBox*>(controls_[list])->currentIndex();
}

bool MainWindow::isDroppedDown(std::size_t list) const {
  return static_cast<const OperatorList*>(controls_[list])->isPopupShown();
}

std::u16string MainWindow::editText(std::size_t box) const {
  return utf16(static_cast<const QLineEdit*>(controls_[box])->text());
}

void MainWindow::setEditText(std::size_t box, std::u16string_view text) {
  auto* edit = static_cast<QLineEdit*>(controls_[box]);
  edit->setText(fromUtf16(text));
  // A screen reader speaks every result once, even when it equals the old one, although the
  // box does not have the focus.
  announceWrittenText(*edit);
}

bool MainWindow::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::WindowDeactivate:
      logic_.deactivated();
      break;
    case QEvent::WindowActivate:
      logic_.activated();
      fitOuterSizeToFrame();
      break;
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
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (description_.controls[i].kind != ControlKind::EditBox) continue;
    auto* box = static_cast<EditBox*>(controls_[i]);
    if (box->height() < box->minimumBoxHeight()) box->resize(box->width(), box->minimumBoxHeight());
  }
}

bool MainWindow::focusNextPrevChild(bool next) {
  logic_.moveFocus(next);
  return true;
}

void MainWindow::fitOuterSizeToFrame() {
  if (outerSizeApplied_ || !isVisible()) return;
  const QRect frame = frameGeometry();
  const QSize margins = frame.size() - size();
  if (margins.isNull()) return;  // no frame reported (yet)
  outerSizeApplied_ = true;
  const WindowSettings& settings = description_.window;
  // Whatever frame the window manager draws, the client area holds the controls.
  setFixedSize(qSize(controlsExtent(description_))
                   .expandedTo(QSize(settings.outerWidth, settings.outerHeight) - margins));
  if (settings.startCentred) applyInitialPosition();
}

}  // namespace zendrel
