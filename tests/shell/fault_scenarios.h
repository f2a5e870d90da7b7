#pragma once
// The failure scenarios that each front end's fault helper drives, with the message that each
// must report, and their shell data: "window" describes a main window that cannot be built,
// "descriptions" binds an unknown routine; any other scenario gets the program's own data
// ("missing" loads a window that is not described, "memory" asks for 100 bytes too many).

#include <cstring>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "shell/allocation.h"
#include "shell/program.h"
#include "shell/shell.h"

namespace zendrel {

struct FaultScenario {
  const char* scenario;
  const char* message;  // UTF-8
};

// Names a parameterised test's case by its scenario.
inline void PrintTo(const FaultScenario& c, std::ostream* os) { *os << c.scenario; }

inline constexpr FaultScenario kFaultScenarios[] = {
    {"window", "载入启动窗口失败"},
    {"missing", "载入启动窗口失败"},
    {"descriptions", "载入窗口模板数据段出错!"},
    {"memory", "分配 100 字节内存失败!"},
};

inline ShellData faultScenarioData(const char* scenario) {
  static const std::vector<ControlDescription> unbuildable = [] {
    const WindowDescription& d = programWindowDescriptions()[0];
    std::vector<ControlDescription> controls(d.controls.begin(), d.controls.end());
    controls[0].settings = ButtonSettings{"x", false};  // an edit box with button settings
    return controls;
  }();
  static constexpr EventBinding kUnknownRoutine[] = {
      {"按钮1", EventKind::Click, "noSuchRoutine"}};
  static WindowDescription broken = programWindowDescriptions()[0];
  if (std::strcmp(scenario, "window") == 0) {
    broken.controls = unbuildable;
    return {std::span(&broken, 1), programRoutines()};
  }
  if (std::strcmp(scenario, "descriptions") == 0) {
    broken.bindings = kUnknownRoutine;
    return {std::span(&broken, 1), programRoutines()};
  }
  return programShellData();
}

// What a front end's fault helper adds to the shell's sequence: how it reports a line, how it
// arranges for the loaded window to be closed once the loop runs, and the working directory as
// the line "cwd=..." reports it.
struct FaultHelperToolkit {
  void (*print)(const std::string& line);
  void (*closeWindowOnceLooping)();
  std::string (*workingDirectory)();
};

// Drives the shell through one scenario, printing what happens; the failures end the process
// from inside (status -1), the other outcomes return a status: 0 after the normal end, 2 for
// an unknown scenario, 3 for a failure scenario that did not fail.
inline int runFaultScenario(const char* scenario, const FaultHelperToolkit& helper) {
  static void (*print)(const std::string&) = nullptr;
  print = helper.print;
  registerExitHook([] { print("exit hook called"); });
  initShell(faultScenarioData(scenario));
  if (std::strcmp(scenario, "window") == 0) {
    loadWindow(kMainWindowName);
  } else if (std::strcmp(scenario, "missing") == 0) {
    loadWindow("NoSuchWindow");
  } else if (std::strcmp(scenario, "memory") == 0) {
    failNextAllocationForTesting();
    void* block = ::operator new(100);
    print("allocation returned");
    ::operator delete(block);
  } else if (std::strcmp(scenario, "normal") == 0) {
    print("cwd=" + helper.workingDirectory());
    loadWindow(kMainWindowName);
    helper.closeWindowOnceLooping();
    runEventLoop();
    print("loop ended");
    return endShell();
  } else if (std::strcmp(scenario, "descriptions") != 0) {
    print("unknown scenario");
    return 2;
  }
  print("scenario did not fail");
  return 3;
}

}  // namespace zendrel
