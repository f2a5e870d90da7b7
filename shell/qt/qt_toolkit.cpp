// The shell's toolkit on Qt: one QApplication for the run, the window of ui/qt, the
// application's event loop and a QMessageBox for unrecoverable failures.
//
// Failures inside the toolkit reach fatalError too. Qt ends the process itself (abort) when no
// platform plugin can start (no display, a missing plugin); it only warns when it cannot
// create a thread, and then waits for ever for that thread (the accessibility bridge's session
// bus connection does so). Both are caught in the toolkit's message handler. No box can be
// shown then, so the text goes to standard error. With the address space nearly exhausted the
// window system's libraries can also fail without telling: the X connection's reader ends in
// silence and leaves the window's creation waiting for a reply, or the font configuration's
// parser crashes, or the window is never mapped. A start-up guard, active until the window is
// first exposed on the screen, turns all of these into the same failure: a window that is not
// up after kStartUpSeconds, or a crash on the way, means the window could not be created.

#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QMetaObject>
#include <QThread>
#include <QTranslator>
#include <QWindow>
#include <pthread.h>

#include <memory>
#include <string>

#include "shell/allocation.h"
#include "shell/fatal_error.h"
#include "shell/qt/platform_choice.h"
#include "shell/shell.h"
#include "shell/toolkit.h"
#include "ui/qt/main_window.h"

namespace zendrel {

namespace {

QString qString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// The text as UTF-8 on standard error, encoded piecewise on the stack: the heap may be what
// failed.
void writeToStandardError(std::u16string_view text) {
  char buffer[256];
  std::size_t used = 0;
  auto flush = [&] {
    for (std::size_t done = 0; done < used;) {
      const ssize_t written = ::write(STDERR_FILENO, buffer + done, used - done);
      if (written <= 0) break;
      done += static_cast<std::size_t>(written);
    }
    used = 0;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // a lone surrogate
    }
    if (used + 4 > sizeof buffer) flush();
    if (c < 0x80) {
      buffer[used++] = static_cast<char>(c);
    } else if (c < 0x800) {
      buffer[used++] = static_cast<char>(0xC0 | (c >> 6));
      buffer[used++] = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      buffer[used++] = static_cast<char>(0xE0 | (c >> 12));
      buffer[used++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      buffer[used++] = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      buffer[used++] = static_cast<char>(0xF0 | (c >> 18));
      buffer[used++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      buffer[used++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      buffer[used++] = static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  flush();
}

// The toolkit acts on options in the argument list it is given (-style, -reverse,
// -qwindowtitle, ...); it gets the program name alone, for the whole run.
int toolkitArgc = 1;
char toolkitProgramName[] = "zendrel";
char* toolkitArgv[] = {toolkitProgramName, nullptr};

// What the message handler needs to know of the toolkit's state.
struct ToolkitState {
  QtMessageHandler previousHandler = nullptr;
  bool starting = false;   // inside the QApplication constructor
  bool broken = false;     // a failure inside the toolkit: no box can be shown any more
  std::u16string_view boxText;  // the text of the error box being shown, if any
};
ToolkitState toolkitState;

// The stack size a new thread asks for: what a failed thread creation could not get.
std::size_t threadStackBytes() {
  pthread_attr_t attributes;
  std::size_t bytes = 0;
  if (pthread_attr_init(&attributes) == 0) {
    pthread_attr_getstacksize(&attributes, &bytes);
    pthread_attr_destroy(&attributes);
  }
  return bytes;
}

// Far beyond any normal start-up, even on a busy machine (a start takes well under a second).
constexpr unsigned kStartUpSeconds = 8;

constexpr int kGuardedSignals[] = {SIGALRM, SIGSEGV, SIGBUS};

void startUpFailed(int) {
  static constexpr char kText[] = "运行时出错!\r\n\r\n错误信息：载入启动窗口失败\r\n";
  const ssize_t written = ::write(STDERR_FILENO, kText, sizeof kText - 1);
  (void)written;
  _exit(255);
}

void armStartUpGuard() {
  // A crash may come from a stack that has run out: the handler gets a stack of its own.
  static char handlerStack[64 * 1024];
  stack_t alternate = {};
  alternate.ss_sp = handlerStack;
  alternate.ss_size = sizeof handlerStack;
  sigaltstack(&alternate, nullptr);
  struct sigaction action = {};
  action.sa_handler = &startUpFailed;
  action.sa_flags = SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signal : kGuardedSignals) sigaction(signal, &action, nullptr);
  alarm(kStartUpSeconds);
}

void disarmStartUpGuard() {
  alarm(0);
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int signal : kGuardedSignals) sigaction(signal, &action, nullptr);
}

[[noreturn]] void toolkitFailure(std::string_view utf8Message) {
  toolkitState.broken = true;
  if (!toolkitState.boxText.empty()) {
    // The failure came while the error box was being built: its text stands for both.
    writeToStandardError(toolkitState.boxText);
    std::_Exit(-1);
  }
  fatalError(utf8Message);
}

void toolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // Without a platform plugin Qt cannot create the window: it reports this as fatal and would
  // abort once this handler returns.
  if (type == QtFatalMsg && toolkitState.starting) toolkitFailure(kWindowNotCreated);
  // Reported as an error with the system's reason appended.
  if ((type == QtCriticalMsg || type == QtWarningMsg) &&
      message.startsWith(QLatin1String("QThread::start: Thread creation error"))) {
    toolkitFailure(allocationFailureText(threadStackBytes()));
  }
  toolkitState.previousHandler(type, context, message);
}

// Ends the start-up guard once the window it watches is first exposed on the screen.
class WindowUpWatch : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = qobject_cast<QWindow*>(watched);
    if (event->type() == QEvent::Expose && window != nullptr && window->isExposed()) {
      disarmStartUpGuard();
      window->removeEventFilter(this);
    }
    return false;
  }
};

class QtToolkit final : public Toolkit {
 public:
  void startServices() override {
    if (application_ != nullptr || QCoreApplication::instance() != nullptr) return;
    applyPlatformChoice();
    armStartUpGuard();
    toolkitState.previousHandler = qInstallMessageHandler(&toolkitMessage);
    toolkitState.starting = true;
    application_ = std::make_unique<QApplication>(toolkitArgc, toolkitArgv);
    toolkitState.starting = false;
    // The shell itself ends the loop once the last window has been destroyed.
    QApplication::setQuitOnLastWindowClosed(false);
  }

  std::filesystem::path programPath() override {
    return std::filesystem::path(QCoreApplication::applicationFilePath().toStdU16String());
  }

  bool showWindow(const WindowDescription& description, std::span<const BoundEvent> events,
                  WindowFailure failure) override {
    std::unique_ptr<MainWindow> window = MainWindow::create(description, events, failure);
    if (window == nullptr) return false;
    // From here the window deletes itself when it is closed.
    MainWindow* shown = window.release();
    QObject::connect(shown, &QObject::destroyed, [] { shellWindowDestroyed(); });
    shown->showAndActivate();
    if (QWindow* handle = shown->windowHandle()) handle->installEventFilter(&windowUp_);
    return true;
  }

  int runLoop() override {
    // The standard texts are needed only once the window is up, when a menu or a box opens.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [this] { installChineseTranslations(); },
        Qt::QueuedConnection);
    const int code = QApplication::exec();
    disarmStartUpGuard();  // the start is over, whether or not a window was ever shown
    return code;
  }

  void postQuit(int code) override {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [code] { QCoreApplication::exit(code); },
        Qt::QueuedConnection);
  }

  void endServices() override {
    disarmStartUpGuard();
    if (translator_ != nullptr) QCoreApplication::removeTranslator(translator_.get());
    translator_.reset();
    application_.reset();
  }

  void showErrorBox(std::u16string_view caption, std::u16string_view text) override {
    toolkitState.boxText = text;
    // A failure on one of the toolkit's own threads (its bus connection's, say) cannot show a
    // box: widgets live on the user-interface thread alone.
    const QCoreApplication* application = QCoreApplication::instance();
    if (application != nullptr && QThread::currentThread() != application->thread()) {
      toolkitState.broken = true;
    }
    if (!toolkitState.broken) startServices();
    if (toolkitState.broken || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
      writeToStandardError(text);
      return;
    }
    // The user takes the time the box needs.
    disarmStartUpGuard();
    installChineseTranslations();
    QMessageBox box(QMessageBox::Critical, qString(caption), qString(text), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
  }

 private:
  // The window is Chinese whatever the user's locale; so are the toolkit's own standard texts
  // (the edit boxes' context menu, the error box's OK button), from Qt's Chinese catalogue.
  void installChineseTranslations() {
    if (translator_ != nullptr) return;
    translator_ = std::make_unique<QTranslator>();
    if (translator_->load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
      QCoreApplication::installTranslator(translator_.get());
    }
  }

  std::unique_ptr<QApplication> application_;
  std::unique_ptr<QTranslator> translator_;
  WindowUpWatch windowUp_;
};

}  // namespace

Toolkit& platformToolkit() {
  static QtToolkit toolkit;
  return toolkit;
}

}  // namespace zendrel
