// The UI language names the language. A console is written as UTF-16 with WriteConsoleW, so the
// text reads right whatever the console's code page; output that is not a console is read in
// the console's output code page when the program has a console, otherwise in the ANSI code page.

#include <windows.h>

#include <cerrno>
#include <string>

#include "cli/help_audience.h"
#include "cli/show_help.h"
#include "codepage/utf.h"

namespace zendrel::cli {

namespace {

int writeConsole(HANDLE console, std::u16string_view text) {
  while (!text.empty()) {
    DWORD written = 0;
    if (!WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written,
                       nullptr) ||
        written == 0) {
      return EIO;
    }
    text.remove_prefix(written);
  }
  return 0;
}

}  // namespace

int showHelp(ByteOutput& output) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t), "a WCHAR is one UTF-16 unit");
  const HANDLE standardOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  const bool console = GetConsoleMode(standardOutput, &mode) != 0;
  const UINT consoleCodePage = GetConsoleOutputCP();  // 0 without a console
  const HelpAudience audience = audienceFromWindows(
      GetUserDefaultUILanguage(), console, consoleCodePage != 0 ? consoleCodePage : GetACP());
  if (audience.encoding != HelpEncoding::Console) {
    return output.write(helpBytes(audience, kThisPlatform));
  }
  const std::u16string text = utf8ToUtf16(helpText(audience.language, kThisPlatform));
  return writeConsole(standardOutput, text);
}

}  // namespace zendrel::cli
