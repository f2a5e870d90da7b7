// Test helper run by wayland_test.sh under a Wayland compositor: starts the shell and its window
// as the program does, then reports on stdout the frame that the toolkit itself draws around
// the window ("frame L T R B"; a toolkit title bar is what carries a maximize button) and
// closes the window with Esc. Exit status: the shell's.

#include <QApplication>
#include <QMargins>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>

#include "shell/program.h"
#include "shell/shell.h"

int main() {
  using namespace zendrel;
  initShell(programShellData());
  loadWindow(kMainWindowName);
  QTimer::singleShot(1000, [] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (!window->isVisible() || window->windowHandle() == nullptr) continue;
      const QMargins frame = window->windowHandle()->frameMargins();
      std::printf("frame %d %d %d %d\n", frame.left(), frame.top(), frame.right(), frame.bottom());
      std::fflush(stdout);
      QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : window;
      QTest::keyClick(target, Qt::Key_Escape);
    }
  });
  runEventLoop();
  return endShell();
}
