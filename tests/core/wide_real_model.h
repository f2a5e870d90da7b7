#pragma once
// The plain model of the working arithmetic, for comparison with the fast code: a WideReal held
// as an exact big-integer significand; the product as the sum of the fifteen upper partial
// products of 16-bit words, normalised and rounded on its low word; the powers of ten as exact
// quotients rounded to the nearest 80-bit value; and scaling as the chain of those products,
// lowest octal digit first. It reads and writes WideReal field by field and calls nothing of the
// core, so that a fault in the fast product or in a table entry shows in every comparison.

#include <cassert>
#include <cstdint>
#include <map>
#include <string>

#include "core/wide_real.h"  // the type only
#include "tests/core/big_integer.h"
#include "tests/support/hex.h"

namespace zendrel::model {

using testing::BigInteger;

inline constexpr int kBias = 16383;
inline constexpr int kInfinityField = 0x7FFF;
inline constexpr int kTopBit = 79;  // the explicit top bit of the 80-bit significand

// (−1)^negative × significand × 2^(exponentField − kBias − kTopBit); an exponent field of 0
// (a subnormal value) weighs as 1.
struct Wide {
  bool negative = false;
  int exponentField = 0;
  BigInteger significand;  // below 2^80; bit 79 is set in a normal value
};

inline Wide fromWideReal(const WideReal& w) {
  return {(w.signExponent & 0x8000) != 0, w.signExponent & 0x7FFF,
          (BigInteger(w.high) << 48) + (BigInteger(w.middle) << 16) + BigInteger(w.low)};
}

inline WideReal toWideReal(const Wide& m) {
  WideReal w;
  const std::uint64_t low64 = m.significand.low64();
  w.low = static_cast<std::uint16_t>(low64 & 0xFFFF);
  w.middle = static_cast<std::uint32_t>(low64 >> 16);
  w.high = static_cast<std::uint32_t>((m.significand >> 48).low64());
  w.signExponent = static_cast<std::uint16_t>((m.negative ? 0x8000 : 0) | m.exponentField);
  return w;
}

// A WideReal for failure messages: sign, exponent field, and the significand as its top 64 bits
// and its low word.
inline std::string describe(const WideReal& w) {
  return std::string("sign ") + ((w.signExponent & 0x8000) != 0 ? "1" : "0") + " exponent " +
         std::to_string(w.signExponent & 0x7FFF) + " significand " +
         testing::hexOf((std::uint64_t{w.high} << 32) | w.middle) + " " +
         testing::hexOf(w.low).substr(12);
}

inline Wide infinity(bool negative) {
  return {negative, kInfinityField, BigInteger::powerOfTwo(kTopBit)};
}

// The five 16-bit words of an 80-bit significand, word 0 the lowest.
struct Words {
  std::uint64_t word[5];
  explicit Words(const BigInteger& significand) {
    const std::uint64_t low64 = significand.low64();
    for (int i = 0; i < 4; ++i) word[i] = (low64 >> (16 * i)) & 0xFFFF;
    word[4] = (significand >> 64).low64() & 0xFFFF;
  }
};

// a × b: P = the sum of a_i × b_j × 2^(16 (i + j − 4)) over the fifteen pairs of 16-bit words
// with i + j >= 4 (the ten lower products and their carries are left out), normalised, shifted
// right with a sticky bit when the product is subnormal, rounded on its low 16 bits to nearest
// with ties to even; bits 16..95 of P are the significand.
inline Wide multiply(const Wide& a, const Wide& b) {
  const bool negative = a.negative != b.negative;
  int s = a.exponentField + b.exponentField;
  if (a.exponentField == kInfinityField || b.exponentField == kInfinityField || s > 3 * kBias)
    return infinity(negative);  // beyond the largest exponent field however P comes out
  if (s <= kBias - 64) return {};  // below the smallest subnormal: zero with sign 0
  if (a.exponentField == 0) {
    ++s;
    if (a.significand.isZero()) return {};
  }
  if (b.exponentField == 0) {
    ++s;
    if (b.significand.isZero()) return {};
  }
  const Words wa(a.significand), wb(b.significand);
  // The included products gathered by weight: column c holds those with i + j − 4 = c, at most
  // five products below 2^32 each.
  std::uint64_t column[5] = {};
  for (int i = 0; i < 5; ++i)
    for (int j = 4 - i; j < 5; ++j) column[i + j - 4] += wa.word[i] * wb.word[j];
  BigInteger p;
  for (int c = 0; c < 5; ++c) p = p + (BigInteger(column[c]) << (16 * c));
  s -= kBias - 1;  // the product of two top bits lands on bit 94 of P, one below its top
  while (s > 0 && !p.bit(95)) {
    p = p << 1;
    --s;
  }
  if (s <= 0) {
    const int n = 1 - s;
    const bool lost = !(p - ((p >> n) << n)).isZero();
    p = p >> n;
    if (lost && !p.bit(0)) p = p + BigInteger(1);
    s = 0;
  }
  const std::uint64_t low = p.low64() & 0xFFFF;
  if (low > 0x8000 || (low == 0x8000 && p.bit(16))) p = p + BigInteger(0x10000);
  if (p.bitLength() > 96) {  // the carry ran through bits 16..95
    p = BigInteger::powerOfTwo(95);
    ++s;
  }
  if (s >= kInfinityField) return infinity(negative);
  return {negative, s, p >> 16};
}

enum class Rounding { Nearest, Cut };

// The positive rational n / d as a normal Wide: its first 80 significant bits, rounded to
// nearest by the rest or cut after them. *tie tells whether the rest was exactly a half.
inline Wide wideOfQuotient(const BigInteger& n, const BigInteger& d, Rounding rounding,
                           bool* tie = nullptr) {
  // q = floor(n × 2^k / d) with exactly 80 bits; the value is q × 2^-k.
  int k = kTopBit - (n.bitLength() - d.bitLength());
  BigInteger q, r, divisor;
  for (;;) {
    divisor = k >= 0 ? d : d << -k;
    BigInteger::divide(k >= 0 ? n << k : n, divisor, q, r);
    if (q.bitLength() > kTopBit + 1)
      --k;
    else if (q.bitLength() <= kTopBit)
      ++k;
    else
      break;
  }
  if (tie != nullptr) *tie = (r << 1) == divisor;
  if (rounding == Rounding::Nearest && (r << 1) > divisor) {
    q = q + BigInteger(1);
    if (q.bitLength() > kTopBit + 1) {  // rounded up to 2^80
      q = q >> 1;
      --k;
    }
  }
  return {false, kBias + kTopBit - k, q};
}

// 10^k rounded to the nearest WideReal, computed once for each k.
inline const Wide& powerOfTen(int k) {
  static std::map<int, Wide> computed;
  auto found = computed.find(k);
  if (found == computed.end()) {
    const BigInteger power = BigInteger::powerOfTen(k < 0 ? -k : k);
    const Wide value = k >= 0 ? wideOfQuotient(power, 1, Rounding::Nearest)
                              : wideOfQuotient(1, power, Rounding::Nearest);
    found = computed.emplace(k, value).first;
  }
  return found->second;
}

// w × 10^n: for each non-zero octal digit d of |n|, lowest first, w times the nearest WideReal
// to 10^(±d × 8^g), g the digit's place. For n = 0, w comes back unchanged; otherwise, with
// clearLowWord, its low 16 bits are cleared first.
// Precondition: |n| <= 8191 (octal 17777), the reach of the scaling.
inline Wide scaleByPowerOfTen(Wide w, int n, bool clearLowWord) {
  assert(n >= -8191 && n <= 8191);
  if (n == 0) return w;
  if (clearLowWord) w.significand = (w.significand >> 16) << 16;
  const int sign = n > 0 ? 1 : -1;
  for (int m = n * sign, place = 1; m > 0; m /= 8, place *= 8)
    if (m % 8 != 0) w = multiply(w, powerOfTen(sign * (m % 8) * place));
  return w;
}

// The same on WideReals, for comparisons with the fast code.
inline WideReal multiply(const WideReal& a, const WideReal& b) {
  return toWideReal(multiply(fromWideReal(a), fromWideReal(b)));
}
inline WideReal scaleByPowerOfTen(const WideReal& w, int n, bool clearLowWord) {
  return toWideReal(scaleByPowerOfTen(fromWideReal(w), n, clearLowWord));
}

}  // namespace zendrel::model
