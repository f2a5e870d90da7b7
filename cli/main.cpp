// zendrel-calc: the calculator's exact answers for scripts and bulk use (see --help).

#include <string>
#include <string_view>
#include <vector>

#include "cli/byte_io.h"
#include "cli/command.h"

#ifdef _WIN32
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on
#include <fcntl.h>
#include <io.h>

#include "cli/wide_arguments.h"

namespace {

// The operands as the wide command line holds them, whatever the system's code page.
std::vector<std::string> commandLineArguments() {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::u16string> arguments;
  for (int i = 1; wide != nullptr && i < count; ++i) {
    const std::wstring_view argument(wide[i]);
    arguments.emplace_back(argument.begin(), argument.end());
  }
  LocalFree(wide);
  return zendrel::cli::argumentsFromWide(arguments);
}

}  // namespace

int main() {
  // Bytes pass unchanged: answers end in LF, and CR LF input reaches the batch reader whole.
  _setmode(0, _O_BINARY);
  _setmode(1, _O_BINARY);
  _setmode(2, _O_BINARY);
  const std::vector<std::string> owned = commandLineArguments();
  const std::vector<std::string_view> arguments(owned.begin(), owned.end());
#else
int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
#endif
  zendrel::cli::FdInput input(0);
  zendrel::cli::FdOutput output(1);
  zendrel::cli::FdOutput diagnostics(2);
  return zendrel::cli::runCommand(arguments, input, output, diagnostics);
}
