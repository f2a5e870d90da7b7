// The shell's toolkit on Qt: one QApplication for the run, the window of ui/qt, the
// application's event loop and a QMessageBox for unrecoverable failures.

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <memory>

#include "shell/shell.h"
#include "shell/toolkit.h"
#include "ui/qt/main_window.h"

namespace zendrel {

namespace {

QString qString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// The toolkit acts on options in the argument list it is given (-style, -reverse,
// -qwindowtitle, ...); it gets the program name alone, for the whole run.
int toolkitArgc = 1;
char toolkitProgramName[] = "zendrel";
char* toolkitArgv[] = {toolkitProgramName, nullptr};

class QtToolkit final : public Toolkit {
 public:
  void startServices() override {
    if (application_ != nullptr || QCoreApplication::instance() != nullptr) return;
    application_ = std::make_unique<QApplication>(toolkitArgc, toolkitArgv);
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
    return true;
  }

  int runLoop() override { return QApplication::exec(); }

  void postQuit(int code) override {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [code] { QCoreApplication::exit(code); },
        Qt::QueuedConnection);
  }

  void endServices() override { application_.reset(); }

  void showErrorBox(std::u16string_view caption, std::u16string_view text) override {
    startServices();
    QMessageBox box(QMessageBox::Critical, qString(caption), qString(text), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
  }

 private:
  std::unique_ptr<QApplication> application_;
};

}  // namespace

Toolkit& platformToolkit() {
  static QtToolkit toolkit;
  return toolkit;
}

}  // namespace zendrel
