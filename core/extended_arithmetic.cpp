#include "core/extended_arithmetic.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "core/internal/double_bits.h"
#include "core/internal/uint128.h"

// Every operation works on the operands' bit patterns. A finite result is first formed exactly,
// or with the bits beyond a wide window folded into a sticky bit (rounding to odd), which
// preserves every decision of a later rounding at least two bits further up. It is then rounded
// twice by one rule, to nearest with ties to even: to a 64-bit significand, then to double.

namespace zendrel {
namespace {

using detail::kFractionBits;
using detail::kHiddenBit;
using detail::multiplyFull;
using detail::kIndefiniteBits;
using detail::kQuietBit;
using detail::kSignBit;
using detail::signBitOf;
using detail::UInt128;
using detail::widen;

constexpr std::uint64_t kInfinity = detail::kInfinityBits;
constexpr int kMaxBiasedExponent = detail::kSpecialExponentField - 1;  // 2046, the largest finite
// A double's significand is an integer of 53 bits, so its unit is 2^(biased - 1023 - 52);
// subnormals (biased exponent field 0) share the unit of field 1, 2^-1074.
constexpr int kUnitExponentOffset = detail::kDoubleBias + kFractionBits;

bool isNegative(std::uint64_t bits) { return detail::signOf(bits); }
int exponentField(std::uint64_t bits) { return detail::exponentFieldOf(bits); }
std::uint64_t fraction(std::uint64_t bits) { return detail::fractionOf(bits); }
std::uint64_t magnitude(std::uint64_t bits) { return bits & ~kSignBit; }
bool isNaN(std::uint64_t bits) { return magnitude(bits) > kInfinity; }
bool isInfinite(std::uint64_t bits) { return magnitude(bits) == kInfinity; }
bool isZero(std::uint64_t bits) { return magnitude(bits) == 0; }
std::uint64_t quieted(std::uint64_t bits) { return bits | kQuietBit; }
std::uint64_t infinity(bool negative) { return signBitOf(negative) | kInfinity; }
std::uint64_t zero(bool negative) { return signBitOf(negative); }

// A finite non-zero double as significand * 2^exponent, the significand normalised to
// [2^52, 2^53) (subnormals are shifted up and their exponent lowered to match).
struct Finite {
  bool negative;
  std::uint64_t significand;
  int exponent;
};

Finite decodeFinite(std::uint64_t bits) {
  const int field = exponentField(bits);
  Finite f{isNegative(bits), fraction(bits), std::max(field, 1) - kUnitExponentOffset};
  if (field != 0) f.significand |= kHiddenBit;
  const int shift = std::countl_zero(f.significand) - (64 - detail::kSignificandBits);
  f.significand <<= shift;
  f.exponent -= shift;
  return f;
}

// a − b (a >= b) when subtracting, a + b otherwise. Which one is as good as random, so b is
// added either as it is or as its two's complement (every bit flipped, plus one), chosen by a
// mask instead of a branch.
UInt128 addOrSubtract(UInt128 a, UInt128 b, bool subtracting) {
  const std::uint64_t flip = 0 - static_cast<std::uint64_t>(subtracting);  // all ones or zero
  return add(add(a, {b.high ^ flip, b.low ^ flip}), widen(flip & 1));
}

// ---- The two roundings ----

// v / 2^n rounded to nearest, ties to even, for any n >= 0. The one rounding rule of this file.
UInt128 shiftRightRoundingToNearestEven(UInt128 v, int n) {
  if (n == 0) return v;
  const UInt128 truncated = shiftRight(v, n);
  const bool halfBit = bitAt(v, n - 1);
  const bool belowHalfBit = anyBitBelow(v, n - 1);
  const bool odd = (truncated.low & 1) != 0;
  // Added as a number: the data decide at random, and a condition would become a branch.
  const auto roundsUp = static_cast<std::uint64_t>(halfBit & (belowHalfBit | odd));
  return add(truncated, widen(roundsUp));
}

// A non-zero magnitude * 2^exponent, exact or rounded to odd at least two bits below the bit
// where rounding to 64 significant bits happens.
struct Unrounded {
  bool negative;
  UInt128 magnitude;
  int exponent;
};

// A value of the x87 extended format: significand in [2^63, 2^64) times 2^exponent. Results
// of two doubles lie between 2^-2148 and 2^2099, well inside its 15-bit exponent range
// (2^-16445 .. 2^16384), so this rounding never overflows or underflows.
struct Extended {
  bool negative;
  std::uint64_t significand;
  int exponent;
};

Extended roundToSignificand64(const Unrounded& v) {
  const int excessBits = bitLength(v.magnitude) - 64;
  if (excessBits <= 0) {
    return {v.negative, shiftLeft(v.magnitude, -excessBits).low, v.exponent + excessBits};
  }
  const UInt128 rounded = shiftRightRoundingToNearestEven(v.magnitude, excessBits);
  if (rounded.high != 0) {  // rounded up to 2^64
    return {v.negative, kSignBit, v.exponent + excessBits + 1};
  }
  return {v.negative, rounded.low, v.exponent + excessBits};
}

// The second rounding: the 64-bit value to double, to nearest with ties to even, with gradual
// underflow.
std::uint64_t roundToDoubleTiesToEven(const Extended& v) {
  // value = significand * 2^exponent with the top bit 63 worth 2^(exponent + 63).
  const int biased = v.exponent + 63 + detail::kDoubleBias;
  if (biased > kMaxBiasedExponent) return infinity(v.negative);
  // Below the normal range the unit stays 2^-1074 and precision is lost (gradual underflow).
  const int field = std::max(biased, 1);
  const int droppedBits = 64 - detail::kSignificandBits + (field - biased);
  const std::uint64_t kept = shiftRightRoundingToNearestEven(widen(v.significand), droppedBits).low;
  // kept includes the hidden bit, so adding it to field − 1 in the exponent field's place gives
  // the field; a significand rounded up to 2^53, or a subnormal rounded up to 2^52, carries
  // into it.
  const std::uint64_t bits = (static_cast<std::uint64_t>(field - 1) << kFractionBits) + kept;
  if (bits >= kInfinity) return infinity(v.negative);
  return signBitOf(v.negative) | bits;
}

std::uint64_t roundTwice(const Unrounded& v) {
  return roundToDoubleTiesToEven(roundToSignificand64(v));
}

// ---- Exact results of finite non-zero operands ----

// The sum of two finite non-zero doubles with |a| >= |b|. Both significands are placed with
// their top bit at bit 126 (53 bits shifted up by 74), one bit of headroom for the carry. When
// b is shifted by d >= 2 places the result exceeds 2^125, so rounding to 64 bits drops at least
// 62 bits, far above b's sticky bit; when d <= 1 nothing is shifted out and a - b is exact.
std::uint64_t sumOfFinite(std::uint64_t aBits, std::uint64_t bBits) {
  const Finite a = decodeFinite(aBits);
  const Finite b = decodeFinite(bBits);
  constexpr int kPlacement = 74;  // 126 - 52
  const UInt128 aPlaced = shiftLeft(widen(a.significand), kPlacement);
  const UInt128 bPlaced = shiftRightSticky(shiftLeft(widen(b.significand), kPlacement),
                                           a.exponent - b.exponent);
  const UInt128 sum = addOrSubtract(aPlaced, bPlaced, a.negative != b.negative);
  // Exact cancellation gives +0 when rounding to nearest.
  if (detail::isZero(sum)) return zero(false);
  return roundTwice({a.negative, sum, a.exponent - kPlacement});
}

std::uint64_t productOfFinite(std::uint64_t xBits, std::uint64_t yBits) {
  const Finite x = decodeFinite(xBits);
  const Finite y = decodeFinite(yBits);
  return roundTwice({x.negative != y.negative, multiplyFull(x.significand, y.significand),
                     x.exponent + y.exponent});
}

// floor(x * 2^77 / y) for 53-bit significands, rounded to odd with the remainder. Long division
// in base 2^11: the remainder stays below y < 2^53, so shifting it up by 11 bits fits 64 bits.
// Seven digits give 77 bits; x / y lies in (1/2, 2), so the quotient has at least 77 significant
// bits, 13 more than the 64 that are kept.
constexpr int kQuotientDigitBits = 11;
constexpr int kQuotientDigits = 7;
constexpr int kQuotientShift = kQuotientDigitBits * kQuotientDigits;

UInt128 divideSignificands(std::uint64_t x, std::uint64_t y) {
  UInt128 quotient = widen(0);
  std::uint64_t remainder = x;
  for (int i = 0; i < kQuotientDigits; ++i) {
    remainder <<= kQuotientDigitBits;
    quotient = shiftLeft(quotient, kQuotientDigitBits);
    quotient.low |= remainder / y;
    remainder %= y;
  }
  if (remainder != 0) quotient.low |= 1;
  return quotient;
}

std::uint64_t quotientOfFinite(std::uint64_t xBits, std::uint64_t yBits) {
  const Finite x = decodeFinite(xBits);
  const Finite y = decodeFinite(yBits);
  return roundTwice({x.negative != y.negative, divideSignificands(x.significand, y.significand),
                     x.exponent - y.exponent - kQuotientShift});
}

// ---- Special operands ----

// The NaN result when x or y is a NaN, as the x87 gives it with x loaded from its double
// (which quiets a signalling x) and y taken as a memory operand: a lone NaN comes back quieted;
// of two, the larger significand wins and, for equal significands, the positive one. The quiet
// bit counts in the comparison, so a quieted x wins over a signalling y, as the x87 has it.
std::uint64_t propagateNaN(std::uint64_t x, std::uint64_t y) {
  if (!isNaN(y)) return quieted(x);
  if (!isNaN(x)) return quieted(y);
  const std::uint64_t qx = quieted(x);
  if (fraction(qx) != fraction(y)) return fraction(qx) > fraction(y) ? qx : y;
  return std::min(qx, y);  // equal but for the sign: the one with the sign bit clear
}

std::uint64_t addBits(std::uint64_t x, std::uint64_t y) {
  if (isInfinite(x) && isInfinite(y)) return x == y ? x : kIndefiniteBits;
  if (isInfinite(x)) return x;
  if (isInfinite(y)) return y;
  if (isZero(x) && isZero(y)) return zero(isNegative(x) && isNegative(y));
  if (isZero(y)) return x;  // exact, and a double is unchanged by both roundings
  if (isZero(x)) return y;
  // The larger magnitude first, swapped by a mask: which one is larger is as good as random.
  const auto yIsLarger = static_cast<std::uint64_t>(magnitude(x) < magnitude(y));
  const std::uint64_t swap = (x ^ y) & (0 - yIsLarger);
  return sumOfFinite(x ^ swap, y ^ swap);
}

std::uint64_t sumBits(std::uint64_t x, std::uint64_t y) {
  return isNaN(x) || isNaN(y) ? propagateNaN(x, y) : addBits(x, y);
}

std::uint64_t differenceBits(std::uint64_t x, std::uint64_t y) {
  return isNaN(x) || isNaN(y) ? propagateNaN(x, y) : addBits(x, y ^ kSignBit);
}

std::uint64_t productBits(std::uint64_t x, std::uint64_t y) {
  if (isNaN(x) || isNaN(y)) return propagateNaN(x, y);
  const bool negative = isNegative(x) != isNegative(y);
  if (isInfinite(x) || isInfinite(y)) {
    return isZero(x) || isZero(y) ? kIndefiniteBits : infinity(negative);
  }
  if (isZero(x) || isZero(y)) return zero(negative);
  return productOfFinite(x, y);
}

std::uint64_t quotientBits(std::uint64_t x, std::uint64_t y) {
  if (isNaN(x) || isNaN(y)) return propagateNaN(x, y);
  const bool negative = isNegative(x) != isNegative(y);
  if (isInfinite(x)) return isInfinite(y) ? kIndefiniteBits : infinity(negative);
  if (isInfinite(y)) return zero(negative);
  if (isZero(y)) return isZero(x) ? kIndefiniteBits : infinity(negative);
  if (isZero(x)) return zero(negative);
  return quotientOfFinite(x, y);
}

template <std::uint64_t (*operation)(std::uint64_t, std::uint64_t)>
double onBits(double x, double y) {
  return std::bit_cast<double>(
      operation(std::bit_cast<std::uint64_t>(x), std::bit_cast<std::uint64_t>(y)));
}

}  // namespace

double extendedAdd(double x, double y) { return onBits<sumBits>(x, y); }
double extendedSubtract(double x, double y) { return onBits<differenceBits>(x, y); }
double extendedMultiply(double x, double y) { return onBits<productBits>(x, y); }
double extendedDivide(double x, double y) { return onBits<quotientBits>(x, y); }

double applyOperator(Operator op, double x, double y) {
  switch (op) {
    case Operator::Add: return extendedAdd(x, y);
    case Operator::Subtract: return extendedSubtract(x, y);
    case Operator::Multiply: return extendedMultiply(x, y);
    case Operator::Divide: return extendedDivide(x, y);
  }
  return extendedAdd(x, y);  // not reached: every Operator is handled above
}

}  // namespace zendrel
