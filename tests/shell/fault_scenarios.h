#pragma once
// The shell data of the failure scenarios that each front end's fault helper drives: "window"
// describes a main window that cannot be built, "descriptions" binds an unknown routine; any
// other scenario gets the program's own data.

#include <cstring>
#include <span>
#include <vector>

#include "shell/program.h"
#include "shell/shell.h"

namespace zendrel {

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
