// The shell's sequence over a recording toolkit: start, window, loop, quit request, exit hook
// and end, also when the window is gone before the loop, and the failure path's box and exit
// status, with no real toolkit.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "codepage/code_page_936.h"
#include "codepage/utf.h"
#include "shell/allocation.h"
#include "shell/fatal_error.h"
#include "shell/floating_point.h"
#include "shell/program.h"
#include "shell/shell.h"
#include "shell/toolkit.h"
#include "tests/shell/fault_scenarios.h"

namespace zendrel {

namespace {

// What the shell asked of the toolkit, in order. The loop "runs" by destroying the window, as
// the user closing it would, and returns the code of the quit request it was sent; or, when
// one comes from elsewhere, by that quit request alone.
class RecordingToolkit final : public Toolkit {
 public:
  std::vector<std::string> calls;
  std::filesystem::path program = std::filesystem::temp_directory_path() / "zendrel";
  bool windowCanBeBuilt = true;
  std::optional<int> quitRequestFromElsewhere;
  bool allocationFailsInTheBox = false;
  int postedCode = -1;
  WindowFailure windowFailure = nullptr;  // what the window reports failed accesses to

  void startServices() override { calls.push_back("start"); }
  std::filesystem::path programPath() override { return program; }
  bool showWindow(const WindowDescription& description, std::span<const BoundEvent> events,
                  WindowFailure failure) override {
    calls.push_back("show " + std::string(description.window.name) + " with " +
                    std::to_string(events.size()) + " events");
    windowFailure = failure;
    return windowCanBeBuilt;
  }
  int runLoop() override {
    calls.push_back("loop");
    if (quitRequestFromElsewhere) return *quitRequestFromElsewhere;
    shellWindowDestroyed();
    return postedCode;
  }
  void postQuit(int code) override {
    calls.push_back("quit " + std::to_string(code));
    postedCode = code;
  }
  void endServices() override { calls.push_back("end"); }
  // The box's words on standard error, where a death test can read them.
  void showErrorBox(std::u16string_view caption, std::u16string_view text) override {
    std::fprintf(stderr, "box [%s] %s", utf16ToUtf8(caption).c_str(), utf16ToUtf8(text).c_str());
    std::fflush(stderr);
    if (std::exchange(allocationFailsInTheBox, false)) {
      failNextAllocationForTesting();
      ::operator delete(::operator new(1));
    }
  }

  std::string callList() const {
    std::string list;
    for (const std::string& call : calls) list += (list.empty() ? "" : ", ") + call;
    return list;
  }
};

RecordingToolkit recording;
int exitHookCalls = 0;

void countingExitHook() {
  ++exitHookCalls;
  recording.calls.push_back("exit hook");
  std::fputs("exit hook called", stderr);
}

}  // namespace

Toolkit& platformToolkit() { return recording; }

namespace {

TEST(ShellSequence, ClosingTheWindowPostsQuitZeroRunsTheExitHookOnceAndEnds) {
  const std::filesystem::path before = std::filesystem::current_path();
  recording.calls.clear();
  initShell(programShellData());
  EXPECT_EQ(std::filesystem::current_path(), recording.program.parent_path());
  registerExitHook(&countingExitHook);
  loadWindow(kMainWindowName);
  EXPECT_TRUE(anyWindowOpen());
  runEventLoop();
  EXPECT_FALSE(anyWindowOpen());
  EXPECT_EQ(endShell(), 0);
  EXPECT_EQ(exitHookCalls, 1);
  EXPECT_EQ(recording.calls,
            (std::vector<std::string>{"start", "show MainWindow with 2 events", "loop", "quit 0",
                                      "exit hook", "end"}));
  EXPECT_EQ(endShell(), 0);
  EXPECT_EQ(exitHookCalls, 1);  // called once, then forgotten
  std::filesystem::current_path(before);
}

int firstHookCalls = 0;
int secondHookCalls = 0;

TEST(ExitHook, TheLastOneRegisteredRunsOnceAndAForgottenOneNever) {
  registerExitHook([] { ++firstHookCalls; });
  registerExitHook([] { ++secondHookCalls; });
  endShell();
  endShell();
  EXPECT_EQ(firstHookCalls, 0);
  EXPECT_EQ(secondHookCalls, 1);
  registerExitHook([] { ++firstHookCalls; });
  forgetExitHook();
  endShell();
  EXPECT_EQ(firstHookCalls, 0);
}

// The start routine's sequence from initShell to the exit status, each case in a fresh process
// of its own (the shell's state lives as long as its process), ending as the program does.
struct SequenceCase {
  const char* label;
  bool windowGoneBeforeTheLoop;  // the toolkit reports it destroyed before runEventLoop
  std::optional<int> quitRequestFromElsewhere;
  const char* calls;  // what the shell asks of the toolkit, in order
  int status;
};

void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.label; }

class ShellSequenceEnd : public testing::TestWithParam<SequenceCase> {};

[[noreturn]] void runTheStartRoutine(const SequenceCase& c) {
  recording.quitRequestFromElsewhere = c.quitRequestFromElsewhere;
  initShell(programShellData());
  registerExitHook(&countingExitHook);
  loadWindow(kMainWindowName);
  if (c.windowGoneBeforeTheLoop) shellWindowDestroyed();
  runEventLoop();
  const int status = endShell();
  std::fprintf(stderr, "\ncalls: %s", recording.callList().c_str());
  std::fflush(stderr);
  std::exit(status);
}

TEST_P(ShellSequenceEnd, ExitsWithTheQuitCodeAfterTheExitHook) {
  const SequenceCase& c = GetParam();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(runTheStartRoutine(c), testing::ExitedWithCode(c.status),
              std::string("calls: ") + c.calls + "$");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShellSequenceEnd,
    testing::Values(
        // No quit request is posted before the loop, and the loop does not run: the program
        // ends at once, with status 0.
        SequenceCase{"WindowGoneBeforeTheLoop", true, std::nullopt,
                     "start, show MainWindow with 2 events, exit hook, end", 0},
        SequenceCase{"QuitRequestWithAnotherCode", false, 3,
                     "start, show MainWindow with 2 events, loop, exit hook, end", 3}),
    [](const auto& info) { return std::string(info.param.label); });

// Each failure shows one box with the fixed text and ends the process with -1 (255 where exit
// statuses have 8 bits), without the exit hook, whose call would print after the box.
#ifdef _WIN32
constexpr int kFailureStatus = -1;
#else
constexpr int kFailureStatus = 255;
#endif

class ShellFailure : public testing::Test {
 protected:
  static std::string boxFor(const std::string& message) {
    return "box \\[错误\\] 运行时出错!\r\n\r\n错误信息：" + message + "\r\n$";
  }
};

TEST_F(ShellFailure, AWindowWithoutADescriptionEndsThroughTheErrorBox) {
  EXPECT_EXIT(
      {
        registerExitHook(&countingExitHook);
        loadWindow("NoSuchWindow");
      },
      testing::ExitedWithCode(kFailureStatus), boxFor("载入启动窗口失败"));
}

TEST_F(ShellFailure, AWindowThatCannotBeBuiltEndsThroughTheErrorBox) {
  EXPECT_EXIT(
      {
        initShell(programShellData());
        registerExitHook(&countingExitHook);
        recording.windowCanBeBuilt = false;
        loadWindow(kMainWindowName);
      },
      testing::ExitedWithCode(kFailureStatus), boxFor("载入启动窗口失败"));
}

// A window access without the window: the message comes from the window logic in code page
// 936, and ends at its first zero byte.
TEST_F(ShellFailure, AWindowAccessFailureEndsThroughTheErrorBox) {
  EXPECT_EXIT(
      {
        initShell(programShellData());
        registerExitHook(&countingExitHook);
        loadWindow(kMainWindowName);
        recording.windowFailure(utf8ToCodePage936(kWindowNotLoaded) + std::string("\0x", 2));
      },
      testing::ExitedWithCode(kFailureStatus), boxFor("指定窗口尚未载入"));
}

// Memory that runs out while the box is shown ends the process without a second box.
TEST_F(ShellFailure, AFailureWhileTheBoxIsShownShowsNoOtherBox) {
  EXPECT_EXIT(
      {
        registerExitHook(&countingExitHook);
        recording.allocationFailsInTheBox = true;
        loadWindow("NoSuchWindow");
      },
      testing::ExitedWithCode(kFailureStatus), boxFor("载入启动窗口失败"));
}

TEST_F(ShellFailure, UnreadableDescriptionsEndThroughTheErrorBox) {
  EXPECT_EXIT(initShell(faultScenarioData("descriptions")), testing::ExitedWithCode(kFailureStatus),
              boxFor("载入窗口模板数据段出错!"));
}

TEST_F(ShellFailure, AFailedAllocationEndsThroughTheErrorBoxWithItsSize) {
  EXPECT_EXIT(
      {
        failNextAllocationForTesting();
        void* block = ::operator new(100);
        ::operator delete(block);
      },
      testing::ExitedWithCode(kFailureStatus), boxFor("分配 100 字节内存失败!"));
}

TEST(FatalErrorText, LeavesOutTheMessagePartsForAnEmptyMessage) {
  EXPECT_EQ(fatalErrorText(u""), u"运行时出错!\r\n\r\n");
  EXPECT_EQ(fatalErrorText(u"x"), u"运行时出错!\r\n\r\n错误信息：x\r\n");
}

TEST(AllocationFailureMessage, GivesTheSizeInDecimal) {
  EXPECT_EQ(fromCodePage936(allocationFailureMessage(100)), u"分配 100 字节内存失败!");
  EXPECT_EQ(fromCodePage936(allocationFailureMessage(4000000000u)),
            u"分配 4000000000 字节内存失败!");
}

TEST(FloatingPointReset, LoadsControlWord037F) {
#if (defined(__i386__) || defined(__x86_64__)) && (defined(__GNUC__) || defined(__clang__))
  // What start-up code may leave: a 53-bit significand (here with rounding toward zero too).
  const std::uint16_t startUp = 0x0E7F;
  asm volatile("fldcw %0" : : "m"(startUp));
  ASSERT_EQ(x87ControlWord(), startUp);
#endif
  resetFloatingPoint();
  const std::optional<std::uint16_t> word = x87ControlWord();
#if defined(__i386__) || defined(__x86_64__)
  ASSERT_TRUE(word.has_value());
  EXPECT_EQ(*word, 0x037F) << std::hex << *word;
#else
  EXPECT_FALSE(word.has_value());
#endif
}

}  // namespace
}  // namespace zendrel
