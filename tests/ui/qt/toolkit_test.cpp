// The Qt toolkit as the shell starts it: the toolkit's own standard texts in Chinese, and the
// choice of the window-system platform. This test's main starts the toolkit as the shell does,
// on the offscreen platform, and lets its event loop take a first turn.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <memory>

#include "shell/qt/platform_choice.h"
#include "shell/toolkit.h"

namespace zendrel {
namespace {

bool hasChinese(const QString& text) {
  return std::any_of(text.begin(), text.end(),
                     [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
}

// The edit boxes' right-click menu: Undo, Redo, Cut, Copy, Paste, Delete, Select All.
TEST(ToolkitTextsTest, TheEditBoxMenuIsChinese) {
  QLineEdit box;
  box.setText(QStringLiteral("12"));
  const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    if (!action->isSeparator()) texts << action->text();
  }
  EXPECT_EQ(texts.size(), 7) << texts.join(u'|').toStdString();
  for (const QString& text : texts) EXPECT_TRUE(hasChinese(text)) << text.toStdString();
}

TEST(ToolkitTextsTest, TheErrorBoxHasAChineseOkButton) {
  QString okText;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    okText = box->button(QMessageBox::Ok)->text();
    box->button(QMessageBox::Ok)->click();
  });
  watcher.start(20);
  platformToolkit().showErrorBox(u"错误", u"运行时出错!\r\n\r\n");
  EXPECT_TRUE(hasChinese(okText)) << okText.toStdString();
}

struct ChoiceCase {
  const char* label;
  const char* requested;  // QT_QPA_PLATFORM
  const char* display;    // DISPLAY
  const char* wayland;    // WAYLAND_DISPLAY
  const char* platform;   // what the program asks Qt for; "" leaves Qt's choice
  bool withoutToolkitTitleBar;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.label; }

class PlatformChoiceTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(PlatformChoiceTest, ChoosesX11WhereverItCanAndWaylandWithoutTheToolkitsTitleBar) {
  const ChoiceCase& c = GetParam();
  const PlatformChoice choice = choosePlatform(c.requested, c.display, c.wayland);
  EXPECT_EQ(choice.platform, c.platform);
  EXPECT_EQ(choice.withoutToolkitTitleBar, c.withoutToolkitTitleBar);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, PlatformChoiceTest,
    testing::Values(
        ChoiceCase{"X11 session", "", ":0", "", "xcb", false},
        ChoiceCase{"Wayland desktop with XWayland", "", ":0", "wayland-0", "xcb", false},
        ChoiceCase{"user asks for Wayland, XWayland there", "wayland", ":0", "wayland-0", "xcb",
                   false},
        ChoiceCase{"user asks for Wayland EGL, XWayland there", "wayland-egl", ":1", "w", "xcb",
                   false},
        ChoiceCase{"user lists Wayland first, XWayland there", "wayland;xcb", ":1", "w", "xcb",
                   false},
        ChoiceCase{"Wayland without XWayland", "", "", "wayland-0", "wayland", true},
        ChoiceCase{"user asks for Wayland, no XWayland", "wayland", "", "wayland-0", "", true},
        ChoiceCase{"user asks for another platform", "offscreen", ":0", "", "", false},
        ChoiceCase{"no display at all", "", "", "", "", true}),
    [](const testing::TestParamInfo<ChoiceCase>& info) {
      std::string name;
      for (const char* c = info.param.label; *c != '\0'; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      }
      return name;
    });

}  // namespace
}  // namespace zendrel

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleTest(&argc, argv);
  zendrel::platformToolkit().startServices();
  zendrel::platformToolkit().postQuit(0);
  zendrel::platformToolkit().runLoop();
  const int failed = RUN_ALL_TESTS();
  zendrel::platformToolkit().endServices();
  return failed;
}
