#pragma once
// Conversion between Unicode and code page 936, the encoding of every text the calculator
// reads and writes. Both platforms give the bytes of the Windows code page 936 table, best-fit
// mappings included ("²" is "2", "¥" the full-width yen sign); a character without a mapping,
// a default-ignorable character and a lone surrogate each become "?". The window and the
// command line both convert typed text here, so a typed operand reads the same everywhere.

#include <string>
#include <string_view>

#include "core/text.h"

namespace zendrel {

Text toCodePage936(std::u16string_view text);

// Bytes that are not code page 936 become "?".
std::u16string fromCodePage936(std::string_view bytes);

// UTF-8, malformed sequences included (each becomes "?"), as typed text is converted.
Text utf8ToCodePage936(std::string_view utf8);

}  // namespace zendrel
