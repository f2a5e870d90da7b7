// What the platform tells of any window: its text and its class name, read as a person's tools
// (and the tests of the Win32 window and its error box) read them.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace zendrel::testing {

inline std::wstring textOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

inline std::wstring classOf(HWND window) {
  wchar_t name[64] = L"";
  GetClassNameW(window, name, 64);
  return name;
}

}  // namespace zendrel::testing
