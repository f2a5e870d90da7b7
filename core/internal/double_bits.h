#pragma once
// The fields of an IEEE 754 double as bits: sign (bit 63), exponent field (bits 52..62, bias
// 1023, all ones for infinities and NaNs) and fraction (bits 0..51, the quiet bit on top). The
// one place in the core that names them.

#include <cstdint>

namespace zendrel::detail {

inline constexpr int kFractionBits = 52;
inline constexpr int kSignificandBits = kFractionBits + 1;  // with the hidden bit
inline constexpr int kDoubleBias = 1023;
inline constexpr int kSpecialExponentField = 0x7FF;  // infinities and NaNs
inline constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t kExponentMask =
    std::uint64_t{kSpecialExponentField} << kFractionBits;
inline constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kFractionBits) - 1;
inline constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << kFractionBits;
inline constexpr std::uint64_t kQuietBit = std::uint64_t{1} << (kFractionBits - 1);
inline constexpr std::uint64_t kInfinityBits = kExponentMask;
// What the x87 delivers for an invalid operation: sign set, exponent all ones, quiet bit only.
inline constexpr std::uint64_t kIndefiniteBits = kSignBit | kExponentMask | kQuietBit;

constexpr bool signOf(std::uint64_t bits) { return (bits & kSignBit) != 0; }
constexpr int exponentFieldOf(std::uint64_t bits) {
  return static_cast<int>((bits & kExponentMask) >> kFractionBits);
}
constexpr std::uint64_t fractionOf(std::uint64_t bits) { return bits & kFractionMask; }
constexpr std::uint64_t signBitOf(bool negative) { return negative ? kSignBit : 0; }

}  // namespace zendrel::detail
