#pragma once
// Hexadecimal forms of bits and bytes for test expectations and failure messages, one format
// for every test: a 64-bit pattern as sixteen digits, bytes as two capital digits each.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace zendrel::testing {

inline constexpr char kHexDigits[] = "0123456789ABCDEF";

// The sixteen hexadecimal digits of a 64-bit pattern, most significant first.
inline std::string hexOf(std::uint64_t bits) {
  std::string out(16, '0');
  for (std::size_t i = 16; i-- > 0; bits >>= 4) out[i] = kHexDigits[bits & 15];
  return out;
}

// The bytes of a text as two hexadecimal digits each ("A3B0"), so that any bytes can be shown.
// After `limit` bytes the rest is given by its length only.
inline std::string hexBytes(std::string_view bytes,
                            std::size_t limit = std::numeric_limits<std::size_t>::max()) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size() && i < limit; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 15];
  }
  if (bytes.size() > limit) out += "... (" + std::to_string(bytes.size()) + " bytes)";
  return out;
}

}  // namespace zendrel::testing
