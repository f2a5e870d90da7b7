#include "ui/win32/main_window.h"

#include <initguid.h>  // defines the accessibility GUIDs below in this file
#include <oleacc.h>

#include <algorithm>
#include <string>
#include <variant>

#include "codepage/utf.h"
#include "ui/key_handling.h"
#include "ui/window_geometry.h"

namespace zendrel {

namespace {

constexpr wchar_t kWindowClass[] = L"ZendrelWindow";
// The program's icon in its resources (zendrel.rc).
constexpr int kIconResource = 1;

std::wstring wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }
std::wstring wide(std::string_view utf8) { return wide(utf8ToUtf16(utf8)); }

HFONT defaultGuiFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }
HBRUSH boxBrush() { return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)); }

// The height of one line of text in `font`: GDI gives every single line the font's full height,
// "W" and "吴" alike (a glyph that another font draws included). Read from the metrics, it needs
// no glyph, so the font that draws Chinese is not loaded before the window is shown.
int lineHeight(HFONT font) {
  HDC dc = GetDC(nullptr);
  const HGDIOBJ previous = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, previous);
  ReleaseDC(nullptr, dc);
  return metrics.tmHeight;
}

// --- DPI ------------------------------------------------------------------------------------
//
// The per-monitor functions exist from Windows 10 1607 on; they are looked up at run time so
// that the program starts on Windows 7 and 8 too, where the system DPI holds for every monitor.

template <typename Function>
Function user32Function(const char* name) {
  return reinterpret_cast<Function>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

// The DPI of the screen as a whole: that of the primary monitor when the process started.
int systemDpi() {
  HDC dc = GetDC(nullptr);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  return dpi;
}

int dpiOfWindow(HWND window) {
  static const auto getDpiForWindow = user32Function<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
  const UINT dpi = getDpiForWindow != nullptr ? getDpiForWindow(window) : 0;
  return dpi != 0 ? static_cast<int>(dpi) : systemDpi();
}

int systemMetric(int index, int dpi) {
  static const auto forDpi = user32Function<int(WINAPI*)(int, UINT)>("GetSystemMetricsForDpi");
  return forDpi != nullptr ? forDpi(index, static_cast<UINT>(dpi)) : GetSystemMetrics(index);
}

// The default GUI font at `dpi`: its height at 96 dpi scaled to `dpi`. The stock font is made
// for the system DPI, so its 96-dpi height is its own height scaled back; where the scaled
// height is the stock font's, the stock font itself serves (`owned` false).
HFONT defaultGuiFontAt(int dpi, bool& owned) {
  LOGFONTW font{};
  GetObjectW(defaultGuiFont(), sizeof font, &font);
  const int heightAt96 = MulDiv(font.lfHeight, 96, systemDpi());
  const int height = scaledToDpi(heightAt96, dpi);
  owned = height != font.lfHeight;
  if (!owned) return defaultGuiFont();
  font.lfHeight = height;
  HFONT scaled = CreateFontIndirectW(&font);
  owned = scaled != nullptr;
  return owned ? scaled : defaultGuiFont();
}

// --- Edit boxes: the text in a band as tall as "W", centred inside the border ------------------
//
// The box's client area is narrowed to that band (WM_NCCALCSIZE), so the control draws its text
// there; the strips between the border and the band are painted in the box's background colour
// (WM_NCPAINT). An odd spare pixel goes below the band.

WNDPROC platformEditProc = nullptr;

void narrowToTextBand(HWND box, RECT& client) {
  const int height = client.bottom - client.top;
  auto* font = reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0));
  // The band is as tall as "W".
  const int band = std::min(height, lineHeight(font != nullptr ? font : defaultGuiFont()));
  const int spare = height - band;
  client.top += spare / 2;
  client.bottom -= spare - spare / 2;
}

void paintBandStrips(HWND box) {
  RECT outer{};
  GetWindowRect(box, &outer);
  POINT origin{0, 0};
  ClientToScreen(box, &origin);
  RECT client{};
  GetClientRect(box, &client);
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  // The sunken edge as drawn at the box's DPI: the client area starts right inside it.
  const int edgeX = origin.x - outer.left;
  const int edgeY = edgeX;
  const int bandTop = origin.y - outer.top;
  const int bandBottom = bandTop + client.bottom;
  HDC dc = GetWindowDC(box);
  const RECT above{edgeX, edgeY, width - edgeX, bandTop};
  const RECT below{edgeX, bandBottom, width - edgeX, height - edgeY};
  FillRect(dc, &above, boxBrush());
  FillRect(dc, &below, boxBrush());
  ReleaseDC(box, dc);
}

LRESULT CALLBACK editBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCALCSIZE: {
      const LRESULT result = CallWindowProcW(platformEditProc, box, message, wParam, lParam);
      RECT& client = wParam ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                            : *reinterpret_cast<RECT*>(lParam);
      narrowToTextBand(box, client);
      return result;
    }
    case WM_NCPAINT: {
      const LRESULT result = CallWindowProcW(platformEditProc, box, message, wParam, lParam);
      paintBandStrips(box);
      return result;
    }
    case WM_SETFONT: {
      const LRESULT result = CallWindowProcW(platformEditProc, box, message, wParam, lParam);
      SetWindowPos(box, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return result;
    }
    default:
      return CallWindowProcW(platformEditProc, box, message, wParam, lParam);
  }
}


bool registerWindowClass(HINSTANCE instance, WNDPROC procedure) {
  static bool registered = false;
  if (registered) return true;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kWindowClass;
  // The same picture large in the task bar and small in the caption.
  windowClass.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconResource),
                                                    IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                                    GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
  windowClass.hIconSm = static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                 GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
  registered = RegisterClassExW(&windowClass) != 0;
  return registered;
}

// Names and descriptions for assistive technology, from the description; nothing visible
// depends on them, so a platform without the service simply goes without.
class AccessibilityAnnotations {
 public:
  AccessibilityAnnotations() {
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void**>(&services_)))) {
      services_ = nullptr;
    }
  }
  ~AccessibilityAnnotations() {
    if (services_ != nullptr) services_->Release();
  }
  AccessibilityAnnotations(const AccessibilityAnnotations&) = delete;
  AccessibilityAnnotations& operator=(const AccessibilityAnnotations&) = delete;

  void annotate(HWND control, const ControlDescription& description) {
    if (services_ == nullptr) return;
    if (!description.accessibleName.empty()) {
      services_->SetHwndPropStr(control, OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_NAME,
                                wide(description.accessibleName).c_str());
    }
    if (!description.accessibleDescription.empty()) {
      services_->SetHwndPropStr(control, OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_DESCRIPTION,
                                wide(description.accessibleDescription).c_str());
    }
  }

 private:
  IAccPropServices* services_ = nullptr;
};

bool held(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

// The modifiers as held with the key-down being handled.
HeldModifiers heldModifiers() {
  return {.ctrl = held(VK_CONTROL), .shift = held(VK_SHIFT), .alt = held(VK_MENU)};
}

}  // namespace

std::unique_ptr<MainWindow> MainWindow::create(const WindowDescription& description,
                                               std::span<const BoundEvent> events,
                                               WindowFailure failure, DestroyedNotice destroyed) {
  if (!isBuildable(description)) return nullptr;
  std::unique_ptr<MainWindow> window(new MainWindow(description, events, failure, destroyed));
  if (!window->createWindow() || !window->createControls()) return nullptr;
  return window;
}

MainWindow::MainWindow(const WindowDescription& description, std::span<const BoundEvent> events,
                       WindowFailure failure, DestroyedNotice destroyed)
    : description_(description), logic_(description, events, failure, *this), destroyed_(destroyed) {}

MainWindow::~MainWindow() {
  if (window_ != nullptr) {
    // Destroyed without its notice: the shell did not see this window open.
    destroyed_ = nullptr;
    DestroyWindow(window_);
  }
  if (ownsFont_) DeleteObject(font_);
}

bool MainWindow::createWindow() {
  const WindowSettings& settings = description_.window;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!registerWindowClass(instance, &MainWindow::windowProc)) return false;

  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
  if (settings.systemMenu) style |= WS_SYSMENU;
  if (settings.minimizeButton) style |= WS_MINIMIZEBOX;
  if (settings.maximizeButton) style |= WS_MAXIMIZEBOX;
  if (!settings.fixedFrame) style |= WS_THICKFRAME;
  DWORD extendedStyle = settings.showInTaskbar ? WS_EX_APPWINDOW : WS_EX_TOOLWINDOW;
  if (settings.alwaysOnTop) extendedStyle |= WS_EX_TOPMOST;

  // Centred on the primary screen at the screen's DPI, and once the window exists at its own
  // DPI, should the two differ.
  const Size screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  const Size outer = scaledToDpi(Size{settings.outerWidth, settings.outerHeight}, systemDpi());
  const Point place = initialPosition(settings, outer, screen);
  // The window procedure takes this object from the creation parameter.
  CreateWindowExW(extendedStyle, kWindowClass, wide(settings.title).c_str(), style, place.x,
                  place.y, outer.width, outer.height, nullptr, nullptr, instance, this);
  if (window_ == nullptr) return false;
  if (!settings.closeButton) {
    EnableMenuItem(GetSystemMenu(window_, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  }
  // Also sets the outer size again where the platform gave the new window another one.
  const int dpi = dpiOfWindow(window_);
  const Point corner = initialPosition(
      settings, scaledToDpi(Size{settings.outerWidth, settings.outerHeight}, dpi), screen);
  applyDpi(dpi, {corner.x, corner.y});
  return true;
}

void MainWindow::applyDpi(int dpi, POINT corner) {
  const HFONT previousFont = ownsFont_ ? font_ : nullptr;
  dpi_ = dpi;
  font_ = defaultGuiFontAt(dpi, ownsFont_);
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    SendMessageW(controls_[i], WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    const Place place = scaledPlace(description_.controls[i]);
    SetWindowPos(controls_[i], nullptr, place.left, place.top, place.width, place.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (description_.controls[i].kind == ControlKind::ComboBox) setEntryHeight(controls_[i]);
  }
  if (previousFont != nullptr) DeleteObject(previousFont);

  const WindowSettings& settings = description_.window;
  const Size outer = scaledToDpi(Size{settings.outerWidth, settings.outerHeight}, dpi);
  RECT now{};
  GetWindowRect(window_, &now);
  if (now.left != corner.x || now.top != corner.y || now.right - now.left != outer.width ||
      now.bottom - now.top != outer.height) {
    SetWindowPos(window_, nullptr, corner.x, corner.y, outer.width, outer.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

Place MainWindow::scaledPlace(const ControlDescription& description) const {
  Place place = scaledToDpi(description.place, dpi_);
  if (description.kind == ControlKind::EditBox) {
    // Never lower than "吴" and the sunken edge above and below it.
    place.height =
        std::max(place.height, lineHeight(font_) + 2 * systemMetric(SM_CYEDGE, dpi_));
  } else if (description.kind == ControlKind::ComboBox) {
    // The height given to a drop-down list is the reach of field and open list together.
    const auto& settings = std::get<ComboBoxSettings>(description.settings);
    place.height = std::max(place.height, scaledToDpi(settings.droppedHeight, dpi_));
  }
  return place;
}

void MainWindow::setEntryHeight(HWND list) const {
  const auto standard = static_cast<int>(SendMessageW(list, CB_GETITEMHEIGHT, 0, 0));
  if (standard > 0) SendMessageW(list, CB_SETITEMHEIGHT, 0, standard + scaledToDpi(1, dpi_));
}

bool MainWindow::createControls() {
  int id = 1;
  for (const ControlDescription& description : description_.controls) {
    HWND handle = createControl(description, id++);
    if (handle == nullptr) return false;
    controls_.push_back(handle);
  }
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (description_.controls[i].flags.visible) ShowWindow(controls_[i], SW_SHOWNA);
  }
  return true;
}

HWND MainWindow::createControl(const ControlDescription& description, int id) {
  const Place place = scaledPlace(description);
  DWORD style = WS_CHILD;
  if (!description.flags.enabled) style |= WS_DISABLED;
  if (description.flags.tabStop) style |= WS_TABSTOP;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  const auto make = [&](DWORD extendedStyle, const wchar_t* windowClass, const std::wstring& text,
                        DWORD kindStyle) {
    HWND handle =
        CreateWindowExW(extendedStyle, windowClass, text.c_str(), style | kindStyle, place.left,
                        place.top, place.width, place.height, window_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (handle != nullptr) SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return handle;
  };

  switch (description.kind) {
    case ControlKind::EditBox: {
      HWND box = make(WS_EX_CLIENTEDGE, L"EDIT", L"", ES_LEFT | ES_AUTOHSCROLL);
      if (box == nullptr) return nullptr;
      // Without this a box stops at 30,000 characters; 0 lifts the limit to the platform's most.
      SendMessageW(box, EM_SETLIMITTEXT, 0, 0);
      const auto previous = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&editBoxProc)));
      if (platformEditProc == nullptr) platformEditProc = previous;
      // Applies the text band to the new box.
      SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
      return box;
    }
    case ControlKind::Label: {
      const auto& settings = std::get<LabelSettings>(description.settings);
      // Drawn by the window (drawLabel); without SS_NOTIFY it lets mouse clicks through.
      return make(0, L"STATIC", wide(settings.text), SS_OWNERDRAW);
    }
    case ControlKind::Button: {
      const auto& settings = std::get<ButtonSettings>(description.settings);
      const DWORD kind = settings.defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
      return make(0, L"BUTTON", wide(settings.caption),
                  kind | BS_CENTER | BS_VCENTER | BS_MULTILINE);
    }
    case ControlKind::ComboBox: {
      const auto& settings = std::get<ComboBoxSettings>(description.settings);
      HWND list = make(0, L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL);
      if (list == nullptr) return nullptr;
      for (std::string_view entry : settings.entries) {
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(entry).c_str()));
      }
      setEntryHeight(list);
      const int chosen =
          effectiveChosenIndex(settings.chosenIndex, static_cast<int>(settings.entries.size()));
      SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
      return list;
    }
  }
  return nullptr;
}

void MainWindow::showAndActivate() {
  ShowWindow(window_, SW_SHOWNORMAL);
  SetForegroundWindow(window_);
  // While the window system maps the window: the names are read only once it can be seen.
  AccessibilityAnnotations accessibility;
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    accessibility.annotate(controls_[i], description_.controls[i]);
  }
}

LRESULT CALLBACK MainWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return self->handleMessage(message, wParam, lParam);
}

LRESULT MainWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED && lParam != 0) {
        if (const auto control = controlOf(reinterpret_cast<HWND>(lParam))) {
          logic_.clicked(*control);
        }
        return 0;
      }
      break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
      // Black text on white in the boxes and the operator list.
      auto* dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, RGB(0, 0, 0));
      SetBkColor(dc, RGB(255, 255, 255));
      return reinterpret_cast<LRESULT>(boxBrush());
    }
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item.CtlType == ODT_STATIC) {
        drawLabel(item);
        return TRUE;
      }
      break;
    }
    case WM_ACTIVATE:
      // Minimized windows take no focus.
      if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) != 0) break;
      if (LOWORD(wParam) == WA_INACTIVE) {
        logic_.deactivated();
      } else {
        logic_.activated();
      }
      return 0;
    case WM_DPICHANGED: {
      // Moved to a monitor of another DPI (or its scaling changed): the layout follows, at the
      // top-left corner that the platform suggests.
      const auto& suggested = *reinterpret_cast<const RECT*>(lParam);
      applyDpi(HIWORD(wParam), {suggested.left, suggested.top});
      return 0;
    }
    case WM_NCDESTROY: {
      const HWND gone = window_;
      window_ = nullptr;
      controls_.clear();
      logic_.windowDestroyed();
      SetWindowLongPtrW(gone, GWLP_USERDATA, 0);
      if (destroyed_ != nullptr) destroyed_();
      return DefWindowProcW(gone, message, wParam, lParam);
    }
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

void MainWindow::drawLabel(const DRAWITEMSTRUCT& item) const {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(item.hwndItem)) + 1, L'\0');
  const int length = GetWindowTextW(item.hwndItem, text.data(), static_cast<int>(text.size()));
  RECT area = item.rcItem;
  FillRect(item.hDC, &area, GetSysColorBrush(COLOR_BTNFACE));
  const HGDIOBJ previous = SelectObject(item.hDC, font_);
  SetTextColor(item.hDC, RGB(0, 0, 0));
  SetBkMode(item.hDC, TRANSPARENT);
  // One line, left-aligned, vertically centred, "&" as itself; DrawText clips to the rectangle.
  DrawTextW(item.hDC, text.data(), length, &area,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(item.hDC, previous);
}

bool MainWindow::preHandleKey(const MSG& message) {
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
  if (window_ == nullptr || (message.hwnd != window_ && !IsChild(window_, message.hwnd))) {
    return false;
  }
  const auto virtualKey = static_cast<int>(message.wParam);
  return logic_.keyDown(virtualKey, shiftStateOf(virtualKey, heldModifiers()));
}

HWND MainWindow::control(std::string_view name) const {
  const std::optional<std::size_t> index = logic_.controlIndex(name);
  return index && *index < controls_.size() ? controls_[*index] : nullptr;
}

std::optional<std::size_t> MainWindow::controlOf(HWND handle) const {
  for (; handle != nullptr && handle != window_; handle = GetParent(handle)) {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
      if (controls_[i] == handle) return i;
    }
  }
  return std::nullopt;
}

std::optional<std::size_t> MainWindow::focusedControl() const { return controlOf(GetFocus()); }

void MainWindow::focusControl(std::size_t control, FocusReason /*reason*/) {
  SetFocus(controls_[control]);
}

void MainWindow::closeWindow() {
  // Exactly as the close button asks.
  SendMessageW(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
}

int MainWindow::chosenEntry(std::size_t list) const {
  // CB_ERR, -1, when no entry is chosen.
  return static_cast<int>(SendMessageW(controls_[list], CB_GETCURSEL, 0, 0));
}

bool MainWindow::isDroppedDown(std::size_t list) const {
  return SendMessageW(controls_[list], CB_GETDROPPEDSTATE, 0, 0) != FALSE;
}

std::u16string MainWindow::editText(std::size_t box) const {
  const int length = GetWindowTextLengthW(controls_[box]);
  std::u16string content(static_cast<std::size_t>(length) + 1, u'\0');
  const int copied =
      GetWindowTextW(controls_[box], reinterpret_cast<wchar_t*>(content.data()), length + 1);
  content.resize(static_cast<std::size_t>(std::max(copied, 0)));
  return content;
}

void MainWindow::setEditText(std::size_t box, std::u16string_view text) {
  const std::u16string content(text);
  SetWindowTextW(controls_[box], reinterpret_cast<const wchar_t*>(content.c_str()));
}

}  // namespace zendrel
