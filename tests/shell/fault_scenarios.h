#pragma once
// The failure scenarios that each front end's fault helper drives, with the message that each
// must report, and their shell data: "window" describes a main window that cannot be built,
// "descriptions" binds an unknown routine; any other scenario gets the program's own data
// ("missing" loads a window that is not described, "memory" asks for 100 bytes too many).

#include <cstring>
#include <ostream>
#include <span>
#include <vector>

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

}  // namespace zendrel
