// The calculator for JavaScript: the functions that index.js calls, over the WebAssembly
// memory. A calculation is the window's and zendrel-calc's: calculateFromTexts, then
// numberToText. Operands come as UTF-16
// (JavaScript strings, converted to code page 936 as the window converts typed text) or as code
// page 936 bytes taken as they are.

#include <emscripten/emscripten.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cli/evaluator.h"
#include "codepage/code_page_936.h"
#include "core/calculation.h"
#include "core/number_to_text.h"
#include "core/text_to_number.h"

namespace {

using zendrel::Text;

Text operandText(const void* data, std::size_t units, int utf16) {
  if (utf16 != 0)
    return zendrel::toCodePage936(std::u16string_view(static_cast<const char16_t*>(data), units));
  return Text(static_cast<const char*>(data), units);
}

// The text handed back by the last call; JavaScript copies it out before the next call.
std::string lastText;

}  // namespace

extern "C" {

// "text<TAB>16 hex digits of the bits", as zendrel-calc --bits writes it, for operator
// 0 "+", 1 "-", 2 "*", 3 "/".
EMSCRIPTEN_KEEPALIVE const char* zendrel_calculate(int op, const void* first,
                                                   std::size_t firstUnits, const void* second,
                                                   std::size_t secondUnits, int utf16) {
  const double result = zendrel::calculateFromTexts(static_cast<zendrel::Operator>(op),
                                                    operandText(first, firstUnits, utf16),
                                                    operandText(second, secondUnits, utf16));
  const std::array<char, 16> bits = zendrel::cli::hexBits(result);
  lastText = zendrel::numberToText(result);
  lastText += '\t';
  lastText.append(bits.data(), bits.size());
  return lastText.c_str();
}

EMSCRIPTEN_KEEPALIVE double zendrel_text_to_number(const void* text, std::size_t units,
                                                   int utf16) {
  return zendrel::textToNumber(operandText(text, units, utf16));
}

// The double is given by its bits, so that every NaN keeps its sign and payload.
EMSCRIPTEN_KEEPALIVE const char* zendrel_number_to_text(unsigned high, unsigned low) {
  const std::uint64_t bits = std::uint64_t{high} << 32 | low;
  lastText = zendrel::numberToText(std::bit_cast<double>(bits));
  return lastText.c_str();
}

}  // extern "C"
