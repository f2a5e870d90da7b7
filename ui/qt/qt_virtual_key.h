#pragma once
// Qt's key events in the window's terms: the Windows virtual-key number of the key (the keypad's
// own numbers for its digits and operators, 13 for both Enter keys) and shiftState as Ctrl 1 +
// Shift 2 + Alt 4, a modifier's own key-down not counting itself. A key without a virtual-key
// number reports 0.

#include <Qt>

namespace zendrel {

// `key` is a Qt::Key; `modifiers` says whether the key is on the keypad.
int virtualKeyCode(int key, Qt::KeyboardModifiers modifiers);

int shiftState(int key, Qt::KeyboardModifiers modifiers);

}  // namespace zendrel
