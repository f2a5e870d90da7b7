// The platform's floor for start-up time under Windows: a bare Win32 window titled
// "Zendrel1.0", 380 x 250 outside, with the same six standard controls in the default GUI font
// and nothing else. scripts/bench-startup-windows compares zendrel.exe against it.

#include <windows.h>

#include <initializer_list>

namespace {

LRESULT CALLBACK floorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND addControl(HWND parent, const wchar_t* windowClass, const wchar_t* text, DWORD style,
                DWORD extendedStyle, int left, int top, int width, int height) {
  HWND control = CreateWindowExW(extendedStyle, windowClass, text, WS_CHILD | WS_VISIBLE | style,
                                 left, top, width, height, parent, nullptr, nullptr, nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
               FALSE);
  return control;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = floorWindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = L"ZendrelStartupFloor";
  RegisterClassExW(&windowClass);

  HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Zendrel1.0",
                                WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0, 0, 380, 250, nullptr,
                                nullptr, instance, nullptr);
  constexpr DWORD kEditStyle = WS_TABSTOP | ES_AUTOHSCROLL;
  addControl(window, L"EDIT", L"", kEditStyle, WS_EX_CLIENTEDGE, 24, 24, 112, 24);
  HWND list =
      addControl(window, L"COMBOBOX", L"", WS_TABSTOP | CBS_DROPDOWNLIST, 0, 152, 24, 48, 160);
  for (const wchar_t* entry : {L"+", L"-", L"*", L"/"}) {
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
  }
  SendMessageW(list, CB_SETCURSEL, 0, 0);
  addControl(window, L"EDIT", L"", kEditStyle, WS_EX_CLIENTEDGE, 232, 24, 112, 24);
  addControl(window, L"STATIC", L"=", SS_LEFT, 0, 32, 88, 64, 24);
  addControl(window, L"EDIT", L"", kEditStyle, WS_EX_CLIENTEDGE, 32, 144, 192, 28);
  addControl(window, L"BUTTON", L"结果", WS_TABSTOP | BS_PUSHBUTTON, 0, 280, 144, 80, 32);
  ShowWindow(window, SW_SHOWNORMAL);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
