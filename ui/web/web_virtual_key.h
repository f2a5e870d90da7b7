#pragma once
// Browser key events in the window's terms: the Windows virtual-key number of a key given by
// its KeyboardEvent.code, the physical key named after the US layout (the keypad's own numbers
// for its digits and operators, 13 for both Enter keys). A key that goes to an input method's
// composition is the platform's "processed by the input method" key; a key without a
// virtual-key number reports 0.

#include <string_view>

namespace zendrel {

inline constexpr int kVkProcessKey = 0xE5;

int virtualKeyCode(std::string_view code, bool composing);

}  // namespace zendrel
