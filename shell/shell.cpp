#include "shell/shell.h"

#include <optional>
#include <system_error>
#include <vector>

#include "shell/fatal_error.h"
#include "shell/toolkit.h"

namespace zendrel {

namespace {

struct LoadedDescription {
  const WindowDescription* description;
  std::vector<BoundEvent> events;
};

struct ShellState {
  ExitHook exitHook = nullptr;
  bool loopStarted = false;
  std::vector<LoadedDescription> descriptions;
  int openWindows = 0;
  int quitCode = 0;
};

ShellState& state() {
  static ShellState shell;
  return shell;
}

void makeProgramDirectoryCurrent() {
  const std::filesystem::path directory = platformToolkit().programPath().parent_path();
  std::error_code ignored;  // a directory that cannot be entered leaves the old one
  if (!directory.empty()) std::filesystem::current_path(directory, ignored);
}

const LoadedDescription* findLoaded(std::string_view name) {
  for (const LoadedDescription& loaded : state().descriptions) {
    if (loaded.description->window.name == name) return &loaded;
  }
  return nullptr;
}

void windowFailure(const Text& message) { fatalError(message); }

}  // namespace

void initShell(const ShellData& data) {
  platformToolkit().startServices();
  makeProgramDirectoryCurrent();
  ShellState& shell = state();
  for (const WindowDescription& description : data.windows) {
    std::optional<std::vector<BoundEvent>> events = bindEvents(description, data.routines);
    if (!events) fatalError(kDescriptionsUnreadable);
    shell.descriptions.push_back({&description, *std::move(events)});
  }
}

void registerExitHook(ExitHook hook) { state().exitHook = hook; }

void forgetExitHook() { state().exitHook = nullptr; }

void loadWindow(std::string_view name) {
  const LoadedDescription* loaded = findLoaded(name);
  if (loaded == nullptr) fatalError(kWindowNotCreated);
  ++state().openWindows;
  if (!platformToolkit().showWindow(*loaded->description, loaded->events, &windowFailure)) {
    --state().openWindows;
    fatalError(kWindowNotCreated);
  }
}

bool anyWindowOpen() { return state().openWindows > 0; }

void shellWindowDestroyed() {
  ShellState& shell = state();
  --shell.openWindows;
  if (shell.openWindows == 0 && shell.loopStarted) platformToolkit().postQuit(0);
}

void runEventLoop() {
  ShellState& shell = state();
  shell.loopStarted = true;
  if (!anyWindowOpen()) return;
  shell.quitCode = platformToolkit().runLoop();
}

int endShell() {
  ShellState& shell = state();
  if (const ExitHook hook = shell.exitHook) {
    shell.exitHook = nullptr;
    hook();
  }
  platformToolkit().endServices();
  return shell.quitCode;
}

}  // namespace zendrel
