#pragma once
// The steps of numberToText that rest on shortcuts, each proved over its whole domain by a
// test: the decimal-exponent estimate, the nine-digits-at-once digit step, and the layout
// with fixed-size copies. Internal to the core.

#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "core/internal/byte_words.h"
#include "core/internal/uint128.h"
#include "core/wide_real.h"

namespace zendrel::detail {

// floor(log10 |x|) + 1 or one less, for |x| given as the exponent field B and top 64 bits M of
// its WideReal: 10^(r − 1) <= |x| < 1.07 × 10^r. In units of 2^-16: B × log10(2), corrected
// every 256 exponents, plus log10(M / 2^63) taken as linear in M's top byte, less the same
// terms at |x| = 1. The sum is formed in 32 bits, which it never leaves.
constexpr std::int32_t estimateDecimalExponent(int exponentField, std::uint64_t top64) {
  const std::int32_t b = exponentField;
  const auto topByte = static_cast<std::int32_t>(top64 >> 56);
  const std::int32_t sum = b * 19728          // floor(log10(2) × 2^16)
                           + (b / 256) * 77   // floor(256 × (log10(2) × 2^16 − 19728))
                           + topByte * 154    // floor(log10(2) × 2^16 / 128), per unit of M / 2^56
                           - 323162868;       // 16383·19728 + 63·77 + 128·154 − (2^16 − 17)
  return sum >> 16;  // an arithmetic shift: rounds toward minus infinity
}

// 16374 = 16383 + 79 − 88: the bias and the 79 fraction bits of the significand, less the 88
// bits after the point of F.
constexpr int kFractionShiftBase = 16374;

// F = W × 2^88 for W in [0.0625, 1): a fixed-point fraction with 88 bits after the point.
inline UInt128 fixedPointFraction(const WideReal& w) {
  const int shift = w.exponentField() - kFractionShiftBase;  // 5..8 while W lies in [0.0625, 1)
  assert(shift >= 5 && shift <= 8);
  const UInt128 significand{w.high >> 16, (std::uint64_t{w.high} << 48) |
                                              (std::uint64_t{w.middle} << 16) | w.low};
  return shiftLeft(significand, shift);
}

constexpr std::uint64_t kTenTo9 = 1'000'000'000;
constexpr int kFractionBitsOfF = 88;

// Nine digit steps at once: F × 10^9 splits exactly into the next nine digits above bit 88 and
// the new F below it, as nine steps of F = F × 10, digit = floor(F / 2^88), F = F mod 2^88
// would. Precondition: F < 2^88, so F × 10^9 < 2^118 fits.
inline std::uint64_t nextNineDigits(UInt128& f) {
  f = multiplyAdd(f, static_cast<std::uint32_t>(kTenTo9), 0);
  const std::uint64_t nine = f.high >> (kFractionBitsOfF - 64);  // bits 88 and up
  f.high &= (std::uint64_t{1} << (kFractionBitsOfF - 64)) - 1;
  return nine;
}

// "00" to "99": two digits per lookup.
inline constexpr char kDigitPairs[201] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes n (0 <= n < 100) as two digits.
inline void writeTwoDigits(char* out, unsigned n) {
  out[0] = kDigitPairs[2 * n];
  out[1] = kDigitPairs[2 * n + 1];
}

// Writes g (0 <= g < 10^13) as exactly thirteen digits, zero-filled.
inline void writeThirteenDigits(char* out, std::uint64_t g) {
  constexpr std::uint64_t kTenTo8 = 100'000'000;
  auto upper = static_cast<std::uint32_t>(g / kTenTo8);  // five digits
  const auto lower = static_cast<std::uint32_t>(g % kTenTo8);  // eight digits
  out[0] = static_cast<char>('0' + upper / 10'000);
  upper %= 10'000;
  writeTwoDigits(out + 1, upper / 100);
  writeTwoDigits(out + 3, upper % 100);
  const std::uint32_t lowerHigh = lower / 10'000;
  const std::uint32_t lowerLow = lower % 10'000;
  writeTwoDigits(out + 5, lowerHigh / 100);
  writeTwoDigits(out + 7, lowerHigh % 100);
  writeTwoDigits(out + 9, lowerLow / 100);
  writeTwoDigits(out + 11, lowerLow % 100);
}

// The position (0..12) of the last digit other than "0" among the thirteen digits at digits,
// whose first is never "0". Counted a word at a time: where a body ends is as good as random,
// and a loop would mispredict its exit.
inline int lastNonZeroDigit(const char* digits) {
  const std::uint64_t last8 = loadEightBytes(digits + 5) ^ kAsciiZeros;  // digits 5..12, 12 on top
  const std::uint64_t first5 = (loadEightBytes(digits) ^ kAsciiZeros) << 24;  // 0..4 on top
  const int zerosInLast8 = std::countl_zero(last8) / 8;    // 8 when all are zeros
  const int zerosInFirst5 = std::countl_zero(first5) / 8;  // at most 4: digit 0 is not a zero
  return 12 - zerosInLast8 - (zerosInLast8 == 8 ? zerosInFirst5 : 0);
}

// The bytes layOut may write at out, whatever the text's length: the fixed-size copies reach
// 1 + 12 + 16 = 29 bytes in (the point after digit 12, then 16 bytes) and the exponent
// suffix 5 bytes after a text of at most 14.
inline constexpr std::size_t kLayoutRoom = 31;

// The text of |x| from its thirteen digits G and the exponent X of G's first digit, written at
// out: the exponent form below 10^-4 and from 10^13 on, the fixed form between. Digits and
// the point are placed with fixed-size copies, which need kLayoutRoom bytes at out; trailing
// fraction zeros and a bare point are left off by where the text ends. Returns the length.
// Precondition: 10^12 <= g < 10^13 and |x| <= 324.
inline std::size_t layOut(char* out, std::uint64_t g, int x) {
  char digits[32] = {};  // the thirteen digits; the copies below read on into this room
  writeThirteenDigits(digits, g);
  const int last = lastNonZeroDigit(digits);
  const bool exponentForm = x < -4 || x >= 13;
  if (x < 0 && !exponentForm) {  // "0." and −X − 1 zeros, then the digits up to the last
    std::memcpy(out, "0.000000", 8);
    std::memcpy(out + 1 - x, digits, 16);
    return static_cast<std::size_t>(2 - x + last);
  }
  // The digits with a point after digit P, P = X in the fixed form and 0 in the exponent form.
  const int p = exponentForm ? 0 : x;
  std::memcpy(out, digits, 16);
  out[p + 1] = '.';
  std::memcpy(out + p + 2, digits + p + 1, 16);
  const auto length = static_cast<std::size_t>(last <= p ? p + 1 : last + 2);
  const unsigned magnitude = static_cast<unsigned>(x < 0 ? -x : x);  // at most 324
  char* suffix = out + length;
  suffix[0] = 'e';
  suffix[1] = x < 0 ? '-' : '+';
  suffix[2] = static_cast<char>('0' + magnitude / 100);
  writeTwoDigits(suffix + 3, magnitude % 100);
  return length + (exponentForm ? 5 : 0);
}

}  // namespace zendrel::detail
