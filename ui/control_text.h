#pragma once
// Texts between the calculator and a toolkit's controls: a control holds UTF-16, the calculator
// code page 936. A text written into a control ends at its first zero byte, as every Text
// does; a control's content is read whole, each character without a code page 936 form
// becoming "?".

#include <string>
#include <string_view>

#include "core/text.h"

namespace zendrel {

std::u16string toControlText(const Text& text);

Text fromControlText(std::u16string_view content);

}  // namespace zendrel
