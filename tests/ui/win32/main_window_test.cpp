// The Win32 window built from the program's description, inspected through the platform's own
// queries: the controls, their places, kinds and settings, the frame, the texts converted with
// code page 936, the keyboard pre-handling of queued key-downs, the focus memory and the
// checked access once the window is gone. The layout is checked at the window's DPI (the
// prefix's, which scripts/test-windows also sets to 120 and 144) and after the platform tells
// the window of another DPI.

#include "ui/win32/main_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codepage/code_page_936.h"
#include "tests/ui/win32/window_queries.h"
#include "ui/event_binding.h"
#include "ui/window_description.h"
#include "ui/window_geometry.h"

namespace zendrel {
namespace {

std::vector<Text> failures;
void recordFailure(const Text& message) { failures.push_back(message); }
int destroyedNotices = 0;
void countDestroyed() { ++destroyedNotices; }

using testing::classOf;
using testing::textOf;

LONG_PTR style(HWND window) { return GetWindowLongPtrW(window, GWL_STYLE); }

// A control's outer rectangle in its window's client coordinates.
RECT placeOf(HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

int systemDpi() { return static_cast<int>(GetDpiForSystem()); }

LONG fontHeight(HWND control) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font.lfHeight;
}

// The default GUI font's height at 96 dpi: the stock font is made for the system DPI.
LONG defaultFontHeightAt96() {
  LOGFONTW font{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  return MulDiv(font.lfHeight, 96, systemDpi());
}

// Takes the messages waiting for this thread, with the window's pre-handling first, as the
// shell's loop does.
void pumpMessages(MainWindow& window) {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (window.preHandleKey(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

MSG keyDown(HWND target, int virtualKey) {
  MSG message{};
  message.hwnd = target;
  message.message = WM_KEYDOWN;
  message.wParam = static_cast<WPARAM>(virtualKey);
  message.lParam = 1;
  return message;
}

class Win32WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    failures.clear();
    destroyedNotices = 0;
    description_ = &programWindowDescriptions()[0];
    events_ = *bindEvents(*description_, programRoutines());
    window_ = MainWindow::create(*description_, events_, &recordFailure, &countDestroyed);
    ASSERT_NE(window_, nullptr);
    window_->showAndActivate();
    pumpMessages(*window_);
  }

  HWND control(const char* name) { return window_->control(name); }

  void setBox(const char* name, const wchar_t* text) { SetWindowTextW(control(name), text); }

  const WindowDescription* description_ = nullptr;
  std::vector<BoundEvent> events_;
  std::unique_ptr<MainWindow> window_;
};

// Every control at its 96-dpi place and size scaled to `dpi`, in the font scaled to `dpi`; an
// edit box at least as tall as a line and its edges; a drop-down list's field at the platform's
// height for the font, its open list reaching no further than its scaled reach.
void expectControlsLaidOutFor(MainWindow& window, const WindowDescription& description, int dpi) {
  for (const ControlDescription& c : description.controls) {
    SCOPED_TRACE(c.name);
    HWND handle = window.control(c.name);
    ASSERT_NE(handle, nullptr);
    const Place expected = scaledToDpi(c.place, dpi);
    const RECT place = placeOf(handle);
    EXPECT_EQ(place.left, expected.left);
    EXPECT_EQ(place.top, expected.top);
    EXPECT_EQ(place.right, expected.left + expected.width);
    if (c.kind != ControlKind::ComboBox) {
      EXPECT_EQ(place.bottom, expected.top + expected.height);
    }
    EXPECT_EQ(fontHeight(handle), scaledToDpi(defaultFontHeightAt96(), dpi));
    if (c.kind == ControlKind::ComboBox) {
      COMBOBOXINFO parts{};
      parts.cbSize = sizeof parts;
      ASSERT_TRUE(GetComboBoxInfo(handle, &parts));
      SendMessageW(handle, CB_SHOWDROPDOWN, TRUE, 0);
      RECT open{};
      GetWindowRect(parts.hwndList, &open);
      MapWindowPoints(nullptr, GetParent(handle), reinterpret_cast<POINT*>(&open), 2);
      SendMessageW(handle, CB_SHOWDROPDOWN, FALSE, 0);
      const int reach = std::get<ComboBoxSettings>(c.settings).droppedHeight;
      EXPECT_LE(open.bottom - place.top, scaledToDpi(reach, dpi));
    }
  }
}

// The outer size scaled to `dpi`, its top-left corner at `corner`.
void expectOuterLaidOutFor(HWND window, const WindowSettings& settings, int dpi, POINT corner) {
  RECT outer{};
  GetWindowRect(window, &outer);
  const Size expected = scaledToDpi(Size{settings.outerWidth, settings.outerHeight}, dpi);
  EXPECT_EQ(outer.right - outer.left, expected.width);
  EXPECT_EQ(outer.bottom - outer.top, expected.height);
  EXPECT_EQ(outer.left, corner.x);
  EXPECT_EQ(outer.top, corner.y);
}

TEST_F(Win32WindowTest, BuildsTheSixStandardControlsAtTheirPlaces) {
  const auto platformClass = [](ControlKind kind) {
    switch (kind) {
      case ControlKind::EditBox:
        return L"Edit";
      case ControlKind::Label:
        return L"Static";
      case ControlKind::Button:
        return L"Button";
      case ControlKind::ComboBox:
        return L"ComboBox";
    }
    return L"";
  };
  // Laid out for the DPI that the platform reports for the window.
  EXPECT_EQ(window_->dpi(), static_cast<int>(GetDpiForWindow(window_->handle())));
  expectControlsLaidOutFor(*window_, *description_, window_->dpi());
  for (const ControlDescription& c : description_->controls) {
    SCOPED_TRACE(c.name);
    HWND handle = window_->control(c.name);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(CompareStringOrdinal(classOf(handle).c_str(), -1, platformClass(c.kind), -1, TRUE),
              CSTR_EQUAL);
    EXPECT_TRUE(IsWindowVisible(handle));
    EXPECT_TRUE(IsWindowEnabled(handle));
    EXPECT_EQ((style(handle) & WS_TABSTOP) != 0, c.flags.tabStop);
  }
}

// Moved to a monitor of another DPI, the window lays itself out again for it, at the corner the
// platform suggests; back at the first DPI it is as it was built.
TEST_F(Win32WindowTest, RescalesWhenItsDpiChanges) {
  const int start = window_->dpi();
  for (const int dpi : {120, 144, 192, start}) {
    SCOPED_TRACE(dpi);
    const RECT suggested{40, 30, 500, 400};  // only its corner counts for a fixed size
    SendMessageW(window_->handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(window_->dpi(), dpi);
    expectOuterLaidOutFor(window_->handle(), description_->window, dpi, {40, 30});
    expectControlsLaidOutFor(*window_, *description_, dpi);
  }
  // The outer size of 380 x 250 at 150 %.
  const RECT suggested{0, 0, 1, 1};
  SendMessageW(window_->handle(), WM_DPICHANGED, MAKEWPARAM(144, 144),
               reinterpret_cast<LPARAM>(&suggested));
  RECT outer{};
  GetWindowRect(window_->handle(), &outer);
  EXPECT_EQ(outer.right - outer.left, 570);
  EXPECT_EQ(outer.bottom - outer.top, 375);
}

// The longest texts a result can have, in the result box at every scaling: wholly inside the
// box's text band, nothing cut.
TEST_F(Win32WindowTest, TheLongestResultTextsFitTheResultBox) {
  const wchar_t* longest[] = {L"-3.333333333333e-301", L"-1.797693134862e+308",
                              L"-2.225073858507e-308", L"-1.#IND"};
  HWND box = control("编辑框3");
  for (const int dpi : {window_->dpi(), 96, 120, 144}) {
    SCOPED_TRACE(dpi);
    const RECT suggested{0, 0, 1, 1};
    SendMessageW(window_->handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    RECT band{};
    SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&band));
    HDC dc = GetDC(box);
    const HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)));
    for (const wchar_t* text : longest) {
      SCOPED_TRACE(::testing::PrintToString(std::wstring(text)));
      SetWindowTextW(box, text);
      SIZE extent{};
      GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &extent);
      EXPECT_LE(extent.cx, band.right - band.left);
      EXPECT_LE(extent.cy, band.bottom - band.top);
      // Nothing scrolled out of sight on the left: the first character is where the band starts.
      const LRESULT first = SendMessageW(box, EM_POSFROMCHAR, 0, 0);
      EXPECT_EQ(static_cast<short>(LOWORD(first)), band.left);
    }
    SelectObject(dc, previous);
    ReleaseDC(box, dc);
  }
}

TEST_F(Win32WindowTest, ControlsHaveTheSettingsOfTheirKind) {
  for (const char* name : {"编辑框1", "编辑框2", "编辑框3"}) {
    SCOPED_TRACE(name);
    HWND box = control(name);
    EXPECT_TRUE(GetWindowLongPtrW(box, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_TRUE(style(box) & ES_AUTOHSCROLL);
    EXPECT_FALSE(style(box) & (ES_MULTILINE | ES_READONLY | ES_NUMBER | ES_PASSWORD | ES_UPPERCASE |
                               ES_LOWERCASE | ES_NOHIDESEL | ES_CENTER | ES_RIGHT));
    EXPECT_GE(static_cast<unsigned long>(SendMessageW(box, EM_GETLIMITTEXT, 0, 0)), 0x7FFFFFFEul);
    EXPECT_EQ(textOf(box), L"");
    // The text band: as tall as a line of the font, centred inside the sunken edge, an odd
    // spare pixel below it.
    HDC dc = GetDC(box);
    SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    ReleaseDC(box, dc);
    RECT outer{};
    RECT band{};
    GetWindowRect(box, &outer);
    GetClientRect(box, &band);
    MapWindowPoints(box, nullptr, reinterpret_cast<POINT*>(&band), 2);
    RECT client{};
    GetClientRect(box, &client);
    MapWindowPoints(box, nullptr, reinterpret_cast<POINT*>(&client), 2);
    const int edge = static_cast<int>(client.left - outer.left);  // the sunken edge's width
    const int spare = static_cast<int>(outer.bottom - outer.top) - 2 * edge - metrics.tmHeight;
    EXPECT_EQ(band.bottom - band.top, metrics.tmHeight);
    EXPECT_EQ(band.top - outer.top, edge + spare / 2);
  }
  HWND list = control("组合框1");
  EXPECT_EQ(style(list) & 0x3, CBS_DROPDOWNLIST);
  ASSERT_EQ(SendMessageW(list, CB_GETCOUNT, 0, 0), 4);
  const wchar_t* entries[] = {L"+", L"-", L"*", L"/"};
  for (int i = 0; i < 4; ++i) {
    wchar_t entry[8] = L"";
    SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry));
    EXPECT_STREQ(entry, entries[i]);
  }
  EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), 0);
  // Open, the list shows all four entries (its reach: expectControlsLaidOutFor).
  SendMessageW(list, CB_SHOWDROPDOWN, TRUE, 0);
  COMBOBOXINFO parts{};
  parts.cbSize = sizeof parts;
  ASSERT_TRUE(GetComboBoxInfo(list, &parts));
  RECT openClient{};
  GetClientRect(parts.hwndList, &openClient);
  EXPECT_TRUE(IsWindowVisible(parts.hwndList));
  const auto entryHeight = static_cast<int>(SendMessageW(list, CB_GETITEMHEIGHT, 0, 0));
  EXPECT_GE(openClient.bottom, 4 * entryHeight);
  SendMessageW(list, CB_SHOWDROPDOWN, FALSE, 0);

  HWND label = control("标签1");
  EXPECT_EQ(style(label) & SS_TYPEMASK, SS_OWNERDRAW);
  EXPECT_FALSE(style(label) & SS_NOTIFY);
  EXPECT_EQ(textOf(label), L"=");

  HWND button = control("按钮1");
  EXPECT_EQ(style(button) & BS_TYPEMASK, BS_PUSHBUTTON);
  EXPECT_EQ(textOf(button), L"结果");
  // The default GUI font itself where the window's DPI is the one it was made for.
  if (window_->dpi() == systemDpi()) {
    EXPECT_EQ(SendMessageW(button, WM_GETFONT, 0, 0),
              reinterpret_cast<LRESULT>(GetStockObject(DEFAULT_GUI_FONT)));
  }
}

TEST_F(Win32WindowTest, FixedFrameWithCloseOnlyCentredAndOfTheOuterSize) {
  HWND window = window_->handle();
  EXPECT_EQ(textOf(window), L"Zendrel1.0");
  const LONG_PTR frame = style(window);
  EXPECT_EQ(frame & WS_CAPTION, WS_CAPTION);
  EXPECT_TRUE(frame & WS_SYSMENU);
  EXPECT_FALSE(frame & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CHILD));
  EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);
  // The outer size scaled to the DPI, centred by the same formula on the scaled size.
  const int dpi = window_->dpi();
  const Size outer =
      scaledToDpi(Size{description_->window.outerWidth, description_->window.outerHeight}, dpi);
  expectOuterLaidOutFor(window, description_->window, dpi,
                        {(GetSystemMetrics(SM_CXSCREEN) - outer.width) / 2,
                         (GetSystemMetrics(SM_CYSCREEN) - outer.height) / 2});
  EXPECT_EQ(GetClassLongPtrW(window, GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);
  EXPECT_NE(GetClassLongPtrW(window, GCLP_HICON), 0);
}

TEST_F(Win32WindowTest, TextsCrossAsCodePage936) {
  CalculatorView& view = window_->view();
  // Full-width digits and letters, a Chinese character, a best-fit superscript and a
  // character that code page 936 lacks.
  setBox("编辑框1", L"１２ａ吴\u00B2\u0E01");
  EXPECT_EQ(view.getText("编辑框1"),
            "\xA3\xB1\xA3\xB2\xA3\xE1\xCE\xE2"
            "2?");
  view.setText("编辑框3", Text("\xCE\xE2"
                               "1.5"));
  EXPECT_EQ(textOf(control("编辑框3")), L"吴1.5");
  // A text ends at its first zero byte.
  view.setText("编辑框3", Text("7\0"
                               "8",
                               3));
  EXPECT_EQ(textOf(control("编辑框3")), L"7");
  // No length limit: far beyond the platform's default of 30,000 characters.
  const Text longText(100000, '9');
  view.setText("编辑框1", longText);
  EXPECT_EQ(view.getText("编辑框1"), longText);
  SendMessageW(control("组合框1"), CB_SETCURSEL, 3, 0);
  EXPECT_EQ(view.getCurrentSelection("组合框1"), 3);
  EXPECT_TRUE(failures.empty());
}

TEST_F(Win32WindowTest, EnterInTheSecondBoxCalculatesAndGoesOnToTheBox) {
  setBox("编辑框1", L"1");
  setBox("编辑框2", L"2");
  SendMessageW(control("组合框1"), CB_SETCURSEL, 2, 0);  // "*"
  EXPECT_FALSE(window_->preHandleKey(keyDown(control("编辑框1"), VK_RETURN)));
  EXPECT_EQ(textOf(control("编辑框3")), L"");
  SetFocus(control("编辑框2"));
  EXPECT_FALSE(window_->preHandleKey(keyDown(control("编辑框2"), VK_RETURN)));
  EXPECT_EQ(textOf(control("编辑框3")), L"2");
  EXPECT_EQ(textOf(control("编辑框2")), L"2");
  EXPECT_TRUE(failures.empty());
}

TEST_F(Win32WindowTest, TabAndShiftTabGoRoundTheRingAndAreConsumed) {
  SetFocus(control("编辑框1"));
  const char* forward[] = {"组合框1", "编辑框2", "编辑框3", "按钮1", "编辑框1"};
  for (const char* next : forward) {
    EXPECT_TRUE(window_->preHandleKey(keyDown(GetFocus(), VK_TAB)));
    EXPECT_EQ(GetFocus(), control(next)) << next;
  }
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_SHIFT] = 0x80;
  SetKeyboardState(keys);
  EXPECT_TRUE(window_->preHandleKey(keyDown(GetFocus(), VK_TAB)));
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  EXPECT_EQ(GetFocus(), control("按钮1"));
}

TEST_F(Win32WindowTest, KeysForOtherWindowsAreNotTouched) {
  HWND other = CreateWindowExW(0, L"EDIT", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
  EXPECT_FALSE(window_->preHandleKey(keyDown(other, VK_ESCAPE)));
  EXPECT_NE(window_->handle(), nullptr);
  DestroyWindow(other);
}

TEST_F(Win32WindowTest, FocusComesBackAfterDeactivation) {
  SetFocus(control("编辑框2"));
  SendMessageW(window_->handle(), WM_ACTIVATE, WA_INACTIVE, 0);
  SetFocus(control("编辑框1"));
  SendMessageW(window_->handle(), WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(GetFocus(), control("编辑框2"));
}

// Esc dismisses an open operator list; it must not close the window and throw away what was
// typed. Once the list is closed, Esc closes the window.
TEST_F(Win32WindowTest, EscOnTheOpenOperatorListClosesOnlyTheList) {
  setBox("编辑框1", L"12");
  HWND list = control("组合框1");
  SetFocus(list);
  SendMessageW(list, CB_SHOWDROPDOWN, TRUE, 0);
  ASSERT_TRUE(SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0));
  const MSG escape = keyDown(list, VK_ESCAPE);
  EXPECT_FALSE(window_->preHandleKey(escape));
  DispatchMessageW(&escape);  // on to the list, as the shell's loop passes it
  pumpMessages(*window_);
  EXPECT_FALSE(SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0));
  ASSERT_NE(window_->handle(), nullptr);
  EXPECT_EQ(textOf(control("编辑框1")), L"12");
  EXPECT_EQ(destroyedNotices, 0);
  EXPECT_TRUE(window_->preHandleKey(keyDown(list, VK_ESCAPE)));
  EXPECT_EQ(window_->handle(), nullptr);
}

TEST_F(Win32WindowTest, EscClosesTheWindowOnceAndLaterAccessIsAFailure) {
  SetFocus(control("组合框1"));
  EXPECT_TRUE(window_->preHandleKey(keyDown(control("组合框1"), VK_ESCAPE)));
  EXPECT_EQ(window_->handle(), nullptr);
  EXPECT_EQ(destroyedNotices, 1);
  window_->view().getText("编辑框1");
  window_->view().setText("编辑框3", "1");
  EXPECT_EQ(window_->view().getCurrentSelection("组合框1"), -1);
  EXPECT_EQ(failures, std::vector<Text>(3, utf8ToCodePage936(kWindowNotLoaded)));
}

TEST(Win32WindowBuild, ADescriptionThatDoesNotFitItsKindsBuildsNoWindow) {
  const WindowDescription& program = programWindowDescriptions()[0];
  std::vector<ControlDescription> controls(program.controls.begin(), program.controls.end());
  controls[0].settings = ButtonSettings{"x", false};  // an edit box with button settings
  WindowDescription broken = program;
  broken.controls = controls;
  EXPECT_EQ(MainWindow::create(broken, {}, &recordFailure, &countDestroyed), nullptr);
  EXPECT_EQ(FindWindowW(L"ZendrelWindow", nullptr), nullptr);
}

}  // namespace
}  // namespace zendrel
