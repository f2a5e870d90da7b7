#include "core/wide_real.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>

#include "core/internal/uint128.h"
#include "core/powers_of_ten.h"

namespace zendrel {

namespace {

using detail::UInt128;

// An 80-bit significand as its top 64 bits and its low word: how a chain of products carries
// it between steps, unpacked.
struct Significand {
  std::uint64_t top;
  std::uint16_t low;

  static constexpr Significand of(const WideReal& w) { return {w.top64(), w.low}; }
  constexpr std::uint32_t high() const { return static_cast<std::uint32_t>(top >> 32); }
  constexpr std::uint32_t middle() const { return static_cast<std::uint32_t>(top); }
};

// P, the 96-bit sum that a product is rounded from, is held as P × 2^32 in a UInt128: bit j of
// P at bit j + 32, so that the high half is bits 32..95 of P, the top 64 bits of the
// significand, and P's low word (bits 0..15) sits at bits 32..47.
constexpr int kPOffset = 32;

// Sum of the 15 partial products ai × bj with i + j >= 4 of the 16-bit words of the two
// significands, weighted 2^(16 × (i + j − 4)). The ten lower products and their carries are
// left out; no carry among the included ones is lost.
//
// The included products are formed six at a time rather than one by one: with the 32-bit
// halves high = a4:a3 and middle = a2:a1, every pair of words inside high × high,
// high × middle and middle × high has i + j >= 4, so each of these three 32 × 32-bit
// products is a sum of four included terms. a0 × b4, a2 × b2 and a4 × b0 are the other three.
// The sum is the same exact integer as word by word.
UInt128 upperPartialProducts(const Significand& a, const Significand& b) {
  const std::uint64_t highByHigh = std::uint64_t{a.high()} * b.high();  // weight 2^32
  const std::uint64_t highByMiddle = std::uint64_t{a.high()} * b.middle();  // weight 1
  const std::uint64_t middleByHigh = std::uint64_t{a.middle()} * b.high();  // weight 1
  const std::uint64_t singles = std::uint64_t{a.low} * (b.high() >> 16) +
                                std::uint64_t{a.middle() >> 16} * (b.middle() >> 16) +
                                std::uint64_t{a.high() >> 16} * b.low;  // below 3 × 2^32
  std::uint64_t sum = highByMiddle + middleByHigh;
  std::uint64_t sumCarry = sum < highByMiddle ? 1 : 0;
  sum += singles;
  sumCarry += sum < singles ? 1 : 0;
  // The whole value, highByHigh × 2^32 + sum + sumCarry × 2^64, is below 2^96 (the product of
  // two 80-bit values is below 2^160); held times 2^32, its top 64 bits are bits 32..95.
  return {highByHigh + (sum >> 32) + (sumCarry << 32), sum << 32};
}

constexpr WideReal wideZero() { return WideReal{}; }

constexpr WideReal wideInfinity(bool negative) {
  return makeWideReal(negative, WideReal::kInfinityExponent, std::uint64_t{1} << 63, 0);
}

// Rounds P to 80 bits on its low word, ties to even: the one rounding step of every product.
// A carry out of bit 95 (bits 16..95 were all ones) leaves the top bit alone and raises s.
// Whether to round up is as good as random, so it is added as a number rather than branched
// on: the low word plus the kept bit 16 exceeds 0x8000 exactly when the low word is above the
// half, or at the half with bit 16 set.
// Precondition: bits 0..31 of the held value are zero (P has no bits below its bit 0).
inline void roundOnLowWord(UInt128& p, int& s) {
  const std::uint64_t bits0To31 = p.low >> kPOffset;
  const std::uint64_t lowWord = bits0To31 & 0xFFFFu;
  const std::uint64_t oddKept = (bits0To31 >> 16) & 1u;
  const std::uint64_t up = lowWord + oddKept > 0x8000u ? 1 : 0;
  // Formed in the 33 bits of a sum rather than by comparing, which would become a branch.
  const std::uint64_t sum = bits0To31 + (up << 16);
  const std::uint64_t carry = sum >> 32;
  p.low = sum << kPOffset;
  p.high += carry;
  if (p.high == 0 && carry != 0) {  // 2^96: the significand becomes 2^79, the exponent grows
    p.high = std::uint64_t{1} << 63;
    ++s;
  }
}

// Bits 16..95 of P as the significand.
constexpr WideReal fromBits96(bool negative, int exponentField, const UInt128& p) {
  return makeWideReal(negative, exponentField, p.high,
                      static_cast<std::uint16_t>(p.low >> (kPOffset + 16)));
}

// 0x3FFE = 16382: the bias, less one for the product's top bit at 95 instead of 94.
constexpr int kProductBias = 0x3FFE;

// The product of two normal operands (bit 79 set, exponent fields 1..0x7FFE) whose exponent
// field sum lies in [kFastSumMin, kFastSumMax]: P then has bit 95 or 94 set (a4 × b4 alone is
// 2^94), so normalising is a shift by at most one, the exponent stays at 1 or more (no
// denormalisation) and rounding cannot reach the infinity exponent.
constexpr int kFastSumMin = kProductBias + 2;            // s − 1 >= 1 after the shift
constexpr int kFastSumMax = kProductBias + 0x7FFD;       // s + 1 <= 0x7FFE after a carry

constexpr bool isNormal(const WideReal& w) {
  return (w.high >> 31) != 0 && static_cast<unsigned>(w.exponentField() - 1) < 0x7FFEu;
}

constexpr bool exponentSumIsFast(int exponentSum) {
  return static_cast<unsigned>(exponentSum - kFastSumMin) <=
         static_cast<unsigned>(kFastSumMax - kFastSumMin);
}

inline bool takesFastPath(const WideReal& a, const WideReal& b) {
  return isNormal(a) && isNormal(b) && exponentSumIsFast(a.exponentField() + b.exponentField());
}

// A normal value's magnitude, unpacked; the sign is kept apart.
struct NormalMagnitude {
  Significand significand;
  int exponentField;
};

// a × b for normal a and b whose exponent field sum passes exponentSumIsFast; the result is
// normal again.
inline NormalMagnitude multiplyNormal(const NormalMagnitude& a, const NormalMagnitude& b) {
  int s = a.exponentField + b.exponentField - kProductBias;
  UInt128 p = upperPartialProducts(a.significand, b.significand);
  const auto shift = static_cast<unsigned>(1 - (p.high >> 63));  // bit 95 clear: one
  p.high = (p.high << shift) | ((p.low >> 63) & shift);
  p.low <<= shift;
  s -= static_cast<int>(shift);
  roundOnLowWord(p, s);
  return {{p.high, static_cast<std::uint16_t>(p.low >> (kPOffset + 16))}, s};
}

constexpr NormalMagnitude magnitudeOf(const WideReal& w) {
  return {Significand::of(w), w.exponentField()};
}

constexpr WideReal fromMagnitude(bool negative, const NormalMagnitude& m) {
  return makeWideReal(negative, m.exponentField, m.significand.top, m.significand.low);
}

inline WideReal multiplyNormal(const WideReal& a, const WideReal& b) {
  return fromMagnitude(a.negative() != b.negative(),
                       multiplyNormal(magnitudeOf(a), magnitudeOf(b)));
}

// Every other product: infinities, zeros, subnormal and unnormal operands, exponent sums near
// overflow or underflow.
WideReal multiplyGeneral(const WideReal& a, const WideReal& b) {
  const bool negative = a.negative() != b.negative();
  const int ea = a.exponentField();
  const int eb = b.exponentField();
  int s = ea + eb;
  if (ea == WideReal::kInfinityExponent || eb == WideReal::kInfinityExponent ||
      s > 0xBFFD)  // 0xBFFD = 2 × 16383 + 16383: beyond the largest exponent field
    return wideInfinity(negative);
  if (s <= 0x3FBF) return wideZero();  // 0x3FBF = 16383 − 64: below the smallest subnormal
  const auto significandIsZero = [](const WideReal& w) {
    return w.high == 0 && w.middle == 0 && w.low == 0;
  };
  if (ea == 0) {
    ++s;  // a subnormal weighs as exponent field 1
    if (significandIsZero(a)) return wideZero();
  }
  if (eb == 0) {
    ++s;
    if (significandIsZero(b)) return wideZero();
  }

  UInt128 p = upperPartialProducts(Significand::of(a), Significand::of(b));
  s -= kProductBias;

  if (s > 0) {  // normalise until bit 95 is set or the exponent reaches 0
    const int shift = isZero(p) ? s : std::min(countLeadingZeros(p), s);
    if (shift < 96) p = shiftLeft(p, shift);  // P < 2^96 stays so: bit 95 is not passed
    s -= shift;
  }
  if (s <= 0) {  // subnormal: denormalise, keeping what is shifted out as a sticky bit
    p = shiftRightSticky(p, 1 - s);
    // The bits shifted below P's bit 0 went on into bits 0..31 here: they are sticky too.
    constexpr std::uint64_t kBelowP = (std::uint64_t{1} << kPOffset) - 1;
    if ((p.low & kBelowP) != 0) p.low = (p.low & ~kBelowP) | (kBelowP + 1);
    s = 0;
  }
  roundOnLowWord(p, s);
  if (s >= WideReal::kInfinityExponent) return wideInfinity(negative);
  return fromBits96(negative, s, p);
}

// wideMultiply, kept in this unit so that scaleByPowerOfTen's chain can inline the usual case.
inline WideReal multiply(const WideReal& a, const WideReal& b) {
  return takesFastPath(a, b) ? multiplyNormal(a, b) : multiplyGeneral(a, b);
}

}  // namespace

WideReal wideMultiply(const WideReal& a, const WideReal& b) { return multiply(a, b); }

namespace {

using PowerTable = std::array<WideReal, 29>;

// The entry for 10^(±digit × 8^group).
const WideReal& entry(const PowerTable& table, int group, unsigned digit) {
  return table[static_cast<std::size_t>(powerOfTenIndex(group, static_cast<int>(digit)))];
}

// The chain from octal digit group on, every product through multiply.
WideReal scaleFromGroup(WideReal w, const PowerTable& table, unsigned m, int group) {
  for (; group < 5 && m > 0; ++group, m /= 8) {
    const unsigned digit = m % 8;
    if (digit != 0) w = multiply(w, entry(table, group, digit));
  }
  return w;
}

}  // namespace

WideReal scaleByPowerOfTen(WideReal w, int n, bool clearLowWord) {
  // Precondition: |n| <= 8191, the reach of the tables (10^4096 is their largest entry).
  assert(n >= -8191 && n <= 8191);
  if (n == 0) return w;
  const PowerTable& table = n > 0 ? kPowersOfTen : kNegativePowersOfTen;
  unsigned m = static_cast<unsigned>(n > 0 ? n : -n);
  if (clearLowWord) w.low = 0;
  if (!isNormal(w)) return scaleFromGroup(w, table, m, 0);
  // Every table entry is normal and positive, so while each exponent sum passes, the product
  // is multiplyNormal's and stays normal: the value is carried unpacked, its sign apart.
  const bool negative = w.negative();
  NormalMagnitude x = magnitudeOf(w);
  for (int group = 0; group < 5 && m > 0; ++group, m /= 8) {
    const unsigned digit = m % 8;
    if (digit == 0) continue;
    const WideReal& power = entry(table, group, digit);
    if (!exponentSumIsFast(x.exponentField + power.exponentField()))
      return scaleFromGroup(fromMagnitude(negative, x), table, m, group);
    x = multiplyNormal(x, magnitudeOf(power));
  }
  return fromMagnitude(negative, x);
}

}  // namespace zendrel
