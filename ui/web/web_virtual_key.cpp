#include "ui/web/web_virtual_key.h"

#include <algorithm>
#include <iterator>

namespace zendrel {

namespace {

struct CodeKey {
  std::string_view code;
  int virtualKey;
};

// Keys whose number does not follow from a range, sorted by code for the lookup.
constexpr CodeKey kCodeKeys[] = {
    {"AltLeft", 0xA4},        {"AltRight", 0xA5},       {"ArrowDown", 0x28},
    {"ArrowLeft", 0x25},      {"ArrowRight", 0x27},     {"ArrowUp", 0x26},
    {"Backquote", 0xC0},      {"Backslash", 0xDC},      {"Backspace", 0x08},
    {"BracketLeft", 0xDB},    {"BracketRight", 0xDD},   {"CapsLock", 0x14},
    {"Comma", 0xBC},          {"ContextMenu", 0x5D},    {"ControlLeft", 0xA2},
    {"ControlRight", 0xA3},   {"Delete", 0x2E},         {"End", 0x23},
    {"Enter", 0x0D},          {"Equal", 0xBB},          {"Escape", 0x1B},
    {"Home", 0x24},           {"Insert", 0x2D},         {"IntlBackslash", 0xE2},
    {"MetaLeft", 0x5B},       {"MetaRight", 0x5C},      {"Minus", 0xBD},
    {"NumLock", 0x90},        {"NumpadAdd", 0x6B},      {"NumpadDecimal", 0x6E},
    {"NumpadDivide", 0x6F},   {"NumpadEnter", 0x0D},    {"NumpadMultiply", 0x6A},
    {"NumpadSubtract", 0x6D}, {"PageDown", 0x22},       {"PageUp", 0x21},
    {"Pause", 0x13},          {"Period", 0xBE},         {"PrintScreen", 0x2C},
    {"Quote", 0xDE},          {"ScrollLock", 0x91},     {"Semicolon", 0xBA},
    {"ShiftLeft", 0xA0},      {"ShiftRight", 0xA1},     {"Slash", 0xBF},
    {"Space", 0x20},          {"Tab", 0x09},
};

// The number after a prefix, when the code is the prefix followed by it alone.
int numberAfter(std::string_view code, std::string_view prefix) {
  if (!code.starts_with(prefix) || code.size() == prefix.size() || code.size() > prefix.size() + 2)
    return -1;
  int number = 0;
  for (char c : code.substr(prefix.size())) {
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
  }
  return number;
}

}  // namespace

int virtualKeyCode(std::string_view code, bool composing) {
  if (composing) return kVkProcessKey;
  // "KeyA" to "KeyZ": 0x41 to 0x5A, the letters' own codes.
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
    return code[3];
  if (const int digit = numberAfter(code, "Digit"); digit >= 0 && digit <= 9) return '0' + digit;
  if (const int digit = numberAfter(code, "Numpad"); digit >= 0 && digit <= 9) return 0x60 + digit;
  if (const int function = numberAfter(code, "F"); function >= 1 && function <= 24)
    return 0x70 + function - 1;  // VK_F1 is 0x70
  const auto found = std::lower_bound(std::begin(kCodeKeys), std::end(kCodeKeys), code,
                                      [](const CodeKey& entry, std::string_view wanted) {
                                        return entry.code < wanted;
                                      });
  return found != std::end(kCodeKeys) && found->code == code ? found->virtualKey : 0;
}

}  // namespace zendrel
