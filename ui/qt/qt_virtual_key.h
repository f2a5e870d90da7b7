#pragma once
// Qt's key events in the window's terms: the Windows virtual-key number of the key (the keypad's
// own numbers for its digits and operators, 13 for both Enter keys) and the modifiers held. A
// key without a virtual-key number reports 0.

#include <Qt>

#include "ui/key_handling.h"

namespace zendrel {

// `key` is a Qt::Key; `modifiers` says whether the key is on the keypad.
int virtualKeyCode(int key, Qt::KeyboardModifiers modifiers);

// Ctrl, Shift and Alt as held with the key; Shift+Tab counts Shift, which Qt reports as Backtab,
// on some platforms without the Shift flag.
HeldModifiers heldModifiers(int key, Qt::KeyboardModifiers modifiers);

}  // namespace zendrel
