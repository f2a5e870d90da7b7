#pragma once
// The stages of textToNumber, open to the tests: the folded copy, the scan record and the
// 53-bit cut to a double. textToNumber itself runs the same code without making the copy or
// the record. Internal to the core.

#include <array>
#include <cstdint>
#include <string_view>

#include "core/text.h"
#include "core/wide_real.h"

namespace zendrel::detail {

// What scanDecimal reads from the start of a folded text.
struct DecimalScan {
  static constexpr int kMaxDigits = 25;
  static constexpr std::uint32_t kExponentLimit = 5200;  // magnitudes above it saturate to 5201

  bool negative = false;
  bool sawDigit = false;
  std::array<std::uint8_t, kMaxDigits> digits{};  // significant digits; the first is never 0
  int digitCount = 0;
  std::int32_t digitExponent = 0;  // exact for every text shorter than 2^31 − 2^16 bytes
  std::uint32_t exponentValue = 0;
  bool exponentNegative = false;
};

// Copy of the text up to its first zero byte with the full-width ASCII forms, the ideographic
// space and the two stars of code page 936 replaced by ASCII bytes. A lone lead byte at the end
// is dropped. The result holds no terminating zero of its own (std::string supplies one).
Text foldFullWidth(std::string_view text);

// Reads the decimal number at the start of a folded text, after skipping white space
// (0x09..0x0D, 0x20). Stops at the first byte that cannot continue the number.
DecimalScan scanDecimal(std::string_view folded);

// Rounds a WideReal to a double by the calculator's 53-bit rule: up only when the first
// dropped bit is set and some bit after the next one is set; the subnormal path rounds at the
// bit below the last fraction bit and then drops that bit.
double wideToDouble(const WideReal& x);

}  // namespace zendrel::detail
