#include "ui/web/main_window.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <variant>

#include "ui/key_handling.h"
#include "ui/web/web_virtual_key.h"
#include "ui/window_geometry.h"

namespace zendrel {

namespace {

// The DOM layer's functions (ui/web/window_dom.js), which the page hands to the module as
// Module.windowDom. Texts of the description arrive as UTF-8, the controls' texts as UTF-16.
// clang-format off
EM_JS(int, domViewportWidth, (), { return Module.windowDom.viewportWidth(); });
EM_JS(int, domViewportHeight, (), { return Module.windowDom.viewportHeight(); });
EM_JS(void, domCreateWindow, (const char* title, int left, int top, int outerWidth,
                              int outerHeight), {
  Module.windowDom.createWindow(UTF8ToString(title), left, top, outerWidth, outerHeight);
});
EM_JS(void, domCreateControl, (int index, int kind, const char* name, int left, int top,
                               int width, int height, const char* text,
                               const char* accessibleName, const char* accessibleDescription), {
  Module.windowDom.createControl(index, kind, UTF8ToString(name), left, top, width, height,
                                 UTF8ToString(text), UTF8ToString(accessibleName),
                                 UTF8ToString(accessibleDescription));
});
EM_JS(void, domAddEntry, (int index, const char* text), {
  Module.windowDom.addEntry(index, UTF8ToString(text));
});
EM_JS(void, domChoose, (int index, int entry), { Module.windowDom.choose(index, entry); });
EM_JS(void, domShowControl, (int index), { Module.windowDom.showControl(index); });
EM_JS(void, domShowWindow, (), { Module.windowDom.showWindow(); });
EM_JS(int, domFocusedControl, (), { return Module.windowDom.focusedControl(); });
EM_JS(void, domFocus, (int index), { Module.windowDom.focus(index); });
EM_JS(int, domChosenEntry, (int index), { return Module.windowDom.chosenEntry(index); });
EM_JS(int, domTextLength, (int index), { return Module.windowDom.text(index).length; });
EM_JS(void, domCopyText, (int index, char16_t* units), {
  const text = Module.windowDom.text(index);
  for (let i = 0; i < text.length; i++) HEAPU16[(units >> 1) + i] = text.charCodeAt(i);
});
EM_JS(void, domSetText, (int index, const char16_t* units, int length), {
  let text = "";
  const first = units >> 1;
  for (let i = 0; i < length; i += 4096) {
    text += String.fromCharCode.apply(null,
                                      HEAPU16.subarray(first + i, first + Math.min(length, i + 4096)));
  }
  Module.windowDom.setText(index, text);
});
EM_JS(void, domCloseWindow, (), { Module.windowDom.closeWindow(); });
// clang-format on

MainWindow* currentWindow = nullptr;

int kindNumber(ControlKind kind) {
  switch (kind) {
    case ControlKind::EditBox: return 0;
    case ControlKind::Label: return 1;
    case ControlKind::Button: return 2;
    case ControlKind::ComboBox: return 3;
  }
  return 0;
}

// The text a control shows from its description: the label's text or the button's caption.
std::string_view shownText(const ControlDescription& control) {
  if (const auto* label = std::get_if<LabelSettings>(&control.settings)) return label->text;
  if (const auto* button = std::get_if<ButtonSettings>(&control.settings)) return button->caption;
  return {};
}

int index(std::size_t control) { return static_cast<int>(control); }

}  // namespace

std::unique_ptr<MainWindow> MainWindow::create(const WindowDescription& description,
                                               std::span<const BoundEvent> events,
                                               WindowFailure failure, DestroyedNotice destroyed) {
  if (!isBuildable(description) || currentWindow != nullptr) return nullptr;
  std::unique_ptr<MainWindow> window(new MainWindow(description, events, failure, destroyed));
  window->buildControls();
  return window;
}

MainWindow::MainWindow(const WindowDescription& description, std::span<const BoundEvent> events,
                       WindowFailure failure, DestroyedNotice destroyed)
    : description_(description),
      logic_(description, events, failure, *this),
      destroyed_(destroyed) {
  currentWindow = this;
}

MainWindow::~MainWindow() {
  if (currentWindow == this) currentWindow = nullptr;
}

MainWindow* MainWindow::current() { return currentWindow; }

void MainWindow::buildControls() {
  const WindowSettings& settings = description_.window;
  // The page's viewport is the screen that the window starts centred on.
  const Size outer{settings.outerWidth, settings.outerHeight};
  const Point position =
      initialPosition(settings, outer, Size{domViewportWidth(), domViewportHeight()});
  domCreateWindow(std::string(settings.title).c_str(), position.x, position.y, outer.width,
                  outer.height);
  for (std::size_t i = 0; i < description_.controls.size(); ++i) {
    const ControlDescription& control = description_.controls[i];
    const Place& place = control.place;
    domCreateControl(index(i), kindNumber(control.kind), std::string(control.name).c_str(),
                     place.left, place.top, place.width, place.height,
                     std::string(shownText(control)).c_str(),
                     std::string(control.accessibleName).c_str(),
                     std::string(control.accessibleDescription).c_str());
    if (const auto* list = std::get_if<ComboBoxSettings>(&control.settings)) {
      for (std::string_view entry : list->entries)
        domAddEntry(index(i), std::string(entry).c_str());
      domChoose(index(i), effectiveChosenIndex(list->chosenIndex,
                                               static_cast<int>(list->entries.size())));
    }
  }
  for (std::size_t i = 0; i < description_.controls.size(); ++i) {
    if (description_.controls[i].flags.visible) domShowControl(index(i));
  }
}

void MainWindow::showAndActivate() {
  domShowWindow();
  logic_.activated();
}

bool MainWindow::keyDown(std::string_view code, bool composing, bool ctrl, bool shift, bool alt) {
  const int virtualKey = virtualKeyCode(code, composing);
  return logic_.keyDown(virtualKey, shiftStateOf(virtualKey, HeldModifiers{ctrl, shift, alt}));
}

void MainWindow::activationChanged(bool active) {
  if (active) {
    logic_.activated();
  } else {
    logic_.deactivated();
  }
}

std::optional<std::size_t> MainWindow::focusedControl() const {
  const int focused = domFocusedControl();
  if (focused < 0) return std::nullopt;
  return static_cast<std::size_t>(focused);
}

void MainWindow::focusControl(std::size_t control, FocusReason) { domFocus(index(control)); }

void MainWindow::closeWindow() {
  if (!open_) return;
  open_ = false;
  currentWindow = nullptr;  // the page's events reach no window any more
  domCloseWindow();
  logic_.windowDestroyed();
  if (destroyed_ != nullptr) destroyed_();
}

int MainWindow::chosenEntry(std::size_t list) const { return domChosenEntry(index(list)); }

// A browser keeps the key-downs of an open list to itself: the page never sees one.
bool MainWindow::isDroppedDown(std::size_t) const { return false; }

std::u16string MainWindow::editText(std::size_t box) const {
  std::u16string text(static_cast<std::size_t>(domTextLength(index(box))), u'\0');
  domCopyText(index(box), text.data());
  return text;
}

void MainWindow::setEditText(std::size_t box, std::u16string_view text) {
  domSetText(index(box), text.data(), static_cast<int>(text.size()));
}

}  // namespace zendrel

// The page's entry points for the DOM's events; each does nothing once the window is closed.
extern "C" {

EMSCRIPTEN_KEEPALIVE int zendrel_key_down(const char* code, int composing, int ctrl, int shift,
                                          int alt) {
  zendrel::MainWindow* window = zendrel::MainWindow::current();
  return window != nullptr &&
         window->keyDown(code, composing != 0, ctrl != 0, shift != 0, alt != 0);
}

EMSCRIPTEN_KEEPALIVE void zendrel_clicked(int control) {
  if (zendrel::MainWindow* window = zendrel::MainWindow::current())
    window->clicked(static_cast<std::size_t>(control));
}

EMSCRIPTEN_KEEPALIVE void zendrel_activation_changed(int active) {
  if (zendrel::MainWindow* window = zendrel::MainWindow::current())
    window->activationChanged(active != 0);
}

EMSCRIPTEN_KEEPALIVE void zendrel_close_requested() {
  if (zendrel::MainWindow* window = zendrel::MainWindow::current()) window->closeRequested();
}

}  // extern "C"
