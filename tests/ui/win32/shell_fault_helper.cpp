// Test helper run as a child process by win32_shell_test: drives the shell on the Win32 toolkit
// through one scenario and reports on stdout what a person would see. Every message box that
// appears is described ("box" line: caption and text as UTF-8 hex, its icon, its buttons) and
// dismissed with its OK button, from a timer that fires inside the box's own modal loop; a
// normal end reports each call of the exit hook. Scenarios (first argument):
//   window       loadWindow of a description that cannot be built
//   missing      loadWindow of a window without a description
//   descriptions initShell with a binding to an unknown routine
//   memory       a failed request for 100 bytes
//   normal       the window is loaded and closed; prints the working directory at start

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "codepage/utf.h"
#include "shell/allocation.h"
#include "shell/program.h"
#include "shell/shell.h"
#include "shell/toolkit.h"
#include "tests/shell/fault_scenarios.h"
#include "tests/support/hex.h"
#include "tests/ui/win32/window_queries.h"

namespace {

using namespace zendrel;

void print(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::string hexUtf8(const std::wstring& text) {
  return testing::hexBytes(utf16ToUtf8(std::u16string(text.begin(), text.end())));
}

using testing::classOf;
using testing::textOf;

struct BoxParts {
  std::wstring text;
  std::string icon = "none";
  std::string buttons;
  HWND ok = nullptr;
};

BOOL CALLBACK collectPart(HWND child, LPARAM parts) {
  auto& box = *reinterpret_cast<BoxParts*>(parts);
  if (!IsWindowVisible(child)) return TRUE;
  const std::wstring kind = classOf(child);
  const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
  if (CompareStringOrdinal(kind.c_str(), -1, L"Button", -1, TRUE) == CSTR_EQUAL) {
    const int id = GetDlgCtrlID(child);
    box.buttons += id == IDOK ? "OK;" : "other;";
    if (id == IDOK) box.ok = child;
  } else if (CompareStringOrdinal(kind.c_str(), -1, L"Static", -1, TRUE) == CSTR_EQUAL) {
    if ((style & SS_TYPEMASK) == SS_ICON) {
      const auto icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
      const HICON error = LoadIconW(nullptr, MAKEINTRESOURCEW(32513));  // IDI_ERROR
      box.icon = icon == error ? "error" : "other";
    } else if (!textOf(child).empty()) {
      box.text += textOf(child);
    }
  }
  return TRUE;
}

// Describes and dismisses a message box of this thread once it is up.
void CALLBACK watchForBoxes(HWND, UINT, UINT_PTR, DWORD) {
  HWND box = FindWindowW(L"#32770", nullptr);
  if (box == nullptr || GetWindowThreadProcessId(box, nullptr) != GetCurrentThreadId()) return;
  BoxParts parts;
  EnumChildWindows(box, &collectPart, reinterpret_cast<LPARAM>(&parts));
  print("box caption=" + hexUtf8(textOf(box)) + " icon=" + parts.icon +
        " buttons=" + parts.buttons + " text=" + hexUtf8(parts.text));
  if (parts.ok != nullptr) SendMessageW(parts.ok, BM_CLICK, 0, 0);
}

void CALLBACK closeTheWindow(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (HWND window = FindWindowW(nullptr, L"Zendrel1.0")) PostMessageW(window, WM_CLOSE, 0, 0);
}

int run(const char* scenario) {
  SetTimer(nullptr, 0, 50, &watchForBoxes);
  return runFaultScenario(scenario,
                          {.print = &print,
                           .closeWindowOnceLooping = [] { SetTimer(nullptr, 0, 100, &closeTheWindow); },
                           .workingDirectory = [] {
                             wchar_t directory[MAX_PATH] = L"";
                             GetCurrentDirectoryW(MAX_PATH, directory);
                             return hexUtf8(directory);
                           }});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  _setmode(_fileno(stdout), _O_BINARY);
  return run(argv[1]);
}
