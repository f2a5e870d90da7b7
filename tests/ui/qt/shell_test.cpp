// The shell on Qt: its unrecoverable-failure box and exit status, seen from outside by running
// shell_fault_helper as a child process, and its normal end.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>


#include "tests/shell/fault_scenarios.h"

#ifndef ZENDREL_FAULT_HELPER
#error "ZENDREL_FAULT_HELPER names the helper executable"
#endif

namespace zendrel {
namespace {

struct HelperRun {
  bool finished = false;
  int exitCode = -1;
  QList<QByteArray> lines;
};

// A watchdog: a helper that has not ended after this long is hanging, most likely on a modal
// box that nothing dismisses, and the test fails instead of waiting for ever.
constexpr int kWatchdogMilliseconds = 30'000;

HelperRun runHelper(const QString& scenario, const QString& workingDirectory = QString()) {
  QProcess helper;
  helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  if (!workingDirectory.isEmpty()) helper.setWorkingDirectory(workingDirectory);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  helper.setProcessEnvironment(environment);
  helper.start(QStringLiteral(ZENDREL_FAULT_HELPER), {scenario});
  HelperRun run;
  run.finished = helper.waitForFinished(kWatchdogMilliseconds);
  if (!run.finished) {
    helper.kill();
    helper.waitForFinished();
  }
  run.exitCode = helper.exitStatus() == QProcess::NormalExit ? helper.exitCode() : -1000;
  for (const QByteArray& line : helper.readAllStandardOutput().split('\n')) {
    if (!line.isEmpty()) run.lines.push_back(line);
  }
  return run;
}

QList<QByteArray> boxLines(const HelperRun& run) {
  QList<QByteArray> boxes;
  for (const QByteArray& line : run.lines) {
    if (line.startsWith("box ") || line.startsWith("unexpected")) boxes.push_back(line);
  }
  return boxes;
}

QByteArray expectedBox(const QString& message) {
  return "box caption=" + QStringLiteral("错误").toUtf8().toHex() +
         " icon=critical buttons=OK; modal=yes text=" +
         (QStringLiteral("运行时出错!\r\n\r\n错误信息：") + message + QStringLiteral("\r\n"))
             .toUtf8()
             .toHex();
}


class FatalErrorBox : public testing::TestWithParam<FaultScenario> {};

TEST_P(FatalErrorBox, ShowsOneErrorBoxThenExitsWithMinusOneWithoutTheExitHook) {
  const FaultScenario& c = GetParam();
  const HelperRun run = runHelper(c.scenario);
  ASSERT_TRUE(run.finished) << "the helper hung; output so far: " << run.lines.join('|').data();
  const QList<QByteArray> boxes = boxLines(run);
  ASSERT_EQ(boxes.size(), 1) << run.lines.join('|').data();
  EXPECT_EQ(boxes[0], expectedBox(QString::fromUtf8(c.message)));
  EXPECT_EQ(run.exitCode, 255);  // -1 as an 8-bit exit status
  EXPECT_FALSE(run.lines.contains("exit hook called"));
  EXPECT_FALSE(run.lines.contains("scenario did not fail"));
}

INSTANTIATE_TEST_SUITE_P(Failures, FatalErrorBox,
                         testing::ValuesIn(kFaultScenarios),
                         [](const testing::TestParamInfo<FaultScenario>& info) {
                           return std::string(info.param.scenario);
                         });

TEST(ShellEnd, ClosingTheWindowEndsTheLoopRunsTheExitHookOnceAndExitsWithZero) {
  QTemporaryDir elsewhere;
  ASSERT_TRUE(elsewhere.isValid());
  const HelperRun run = runHelper("normal", elsewhere.path());
  ASSERT_TRUE(run.finished) << run.lines.join('|').data();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.lines.count("exit hook called"), 1);
  EXPECT_TRUE(run.lines.contains("loop ended"));
  EXPECT_TRUE(boxLines(run).isEmpty());
  // Started elsewhere, the shell works in the program's own directory.
  const QString programDirectory = QFileInfo(QStringLiteral(ZENDREL_FAULT_HELPER)).canonicalPath();
  EXPECT_TRUE(run.lines.contains("cwd=" + programDirectory.toUtf8())) << run.lines.join('|').data();
}

}  // namespace
}  // namespace zendrel
