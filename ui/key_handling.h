#pragma once
// The window's keyboard pre-handling, the same for every toolkit: each key-down meant for the
// window or one of its controls is decided here before the control gets it. Keys are Windows
// virtual-key numbers and modifiers the shiftState sum (Ctrl 1, Shift 2, Alt 4); each toolkit
// layer translates its own key events into these first.

#include "ui/window_description.h"

namespace zendrel {

// Windows virtual-key numbers that the pre-handling and the key-down arguments use.
namespace vk {
inline constexpr int kTab = 0x09;
inline constexpr int kReturn = 0x0D;
inline constexpr int kShift = 0x10;
inline constexpr int kControl = 0x11;
inline constexpr int kMenu = 0x12;  // Alt
inline constexpr int kEscape = 0x1B;
inline constexpr int kNumpad0 = 0x60;  // to kNumpad9 = 0x69
inline constexpr int kNumpad9 = 0x69;
inline constexpr int kMultiply = 0x6A;
inline constexpr int kAdd = 0x6B;
inline constexpr int kSubtract = 0x6D;
inline constexpr int kDecimal = 0x6E;
inline constexpr int kDivide = 0x6F;
inline constexpr int kOemMinus = 0xBD;   // the main keyboard's -_ key
inline constexpr int kOemPeriod = 0xBE;  // .>
inline constexpr int kOemSlash = 0xBF;   // /?
inline constexpr int kLeftShift = 0xA0;  // the left and right keys of each modifier
inline constexpr int kRightShift = 0xA1;
inline constexpr int kLeftControl = 0xA2;
inline constexpr int kRightControl = 0xA3;
inline constexpr int kLeftMenu = 0xA4;
inline constexpr int kRightMenu = 0xA5;
}  // namespace vk

// The bits of shiftState.
inline constexpr int kCtrlHeld = 1;
inline constexpr int kShiftHeld = 2;
inline constexpr int kAltHeld = 4;

// Which modifier keys are down while a key goes down, as the toolkit reports them.
struct HeldModifiers {
  bool ctrl;
  bool shift;
  bool alt;
};

// shiftState of a key-down: Ctrl 1 + Shift 2 + Alt 4, where a modifier key's own key-down
// (either of its keys, left or right) does not count itself.
int shiftStateOf(int virtualKey, HeldModifiers held);

enum class KeyStep { MoveFocusForward, MoveFocusBackward, Close, RaiseKeyDown };

// In order: while the focused control is a drop-down list whose list is open, Esc and Enter
// belong to that list (they close it, as on every desktop; Esc must not throw away what was
// typed by closing the window); Tab or Shift+Tab alone move the focus; Enter alone moves it
// forward only where the window lets Enter move the focus; Esc alone closes a window that Esc
// closes; Alt with a letter or a digit would choose an access key, and no caption marks one.
// Every other key raises the focused control's key-down event and then reaches the control.
KeyStep preHandlingStep(int virtualKey, int shiftState, const WindowSettings& window,
                        bool focusedListOpen);

// keyCode of the key-down event: the keypad's digits, minus, decimal point and divide report
// the main keyboard's codes; every other key its own.
int eventKeyCode(int virtualKey);

}  // namespace zendrel
