#pragma once
// textToNumber: an operand text (code page 936) to a double, by the calculator's own reading
// rules: full-width forms folded to ASCII, leading white space skipped, the longest leading
// decimal number read, at most 24 significant digits, 80-bit scaling and a 53-bit cut that
// rounds only above the half. Every text gives a number; never a NaN. Integer arithmetic only.

#include <string_view>

namespace zendrel {

double textToNumber(std::string_view text);

}  // namespace zendrel
