#include "core/number_to_text.h"

#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/internal/double_bits.h"
#include "core/internal/number_to_text_steps.h"
#include "core/wide_real.h"

namespace zendrel {

namespace {

using detail::kQuietBit;
using detail::UInt128;
constexpr std::uint64_t kTenTo13 = 10'000'000'000'000;
constexpr std::uint64_t kTenTo16 = 10'000'000'000'000'000;
constexpr std::uint64_t kTenTo17 = 100'000'000'000'000'000;

// 15360: a double's exponent field plus this is the WideReal's, the difference of the biases.
constexpr int kBiasDifference = WideReal::kBias - detail::kDoubleBias;
// 11: the fraction's top bit goes right under the WideReal's explicit top bit 63.
constexpr int kFractionShift = 63 - detail::kFractionBits;
constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

// |x| as a WideReal: the x87 extended layout of the double, low word 0. The top bit of the
// significand is always set, subnormal doubles included.
WideReal wideMagnitude(int biased, std::uint64_t fraction, int& exponentField) {
  if (biased != 0) {
    exponentField = biased + kBiasDifference;
    return makeWideReal(false, exponentField, kTopBit | (fraction << kFractionShift), 0);
  }
  // A subnormal weighs as exponent field 1 and is normalised by k >= 1 shifts (its fraction
  // has 52 bits, so the top bit is clear).
  const int k = std::countl_zero(fraction << kFractionShift);
  exponentField = 1 + kBiasDifference - k;
  return makeWideReal(false, exponentField, fraction << (kFractionShift + k), 0);
}

// The first 17 significant decimal digits of |x| (as a number in [10^16, 10^17)), rounded
// half up by an 18th, and the decimal exponent E with |x| about 0.D × 10^E.
std::uint64_t seventeenDigits(const WideReal& w, std::int32_t& decimalExponent) {
  std::int32_t r = detail::estimateDecimalExponent(w.exponentField(), w.top64());
  // The scaled value is used in place in each branch: merging the two into one variable
  // makes the compiler copy it through memory with overlapping loads that stall.
  const WideReal scaled = scaleByPowerOfTen(w, -r, false);
  UInt128 f;
  if (scaled.exponentField() >= WideReal::kBias) {  // W >= 1: divide by ten once more
    // One tenth cut after 80 significant bits (twenty hexadecimal Cs), a little below 0.1.
    constexpr WideReal kTenthCut =  // 0x3FFB: exponent field of 0.1, which lies in [2^-4, 2^-3)
        makeWideReal(false, 0x3FFB, 0xCCCCCCCCCCCCCCCCu, 0xCCCC);
    f = detail::fixedPointFraction(wideMultiply(scaled, kTenthCut));
    ++r;
  } else {
    f = detail::fixedPointFraction(scaled);
  }

  // Eighteen digits, nine at a time.
  const std::uint64_t first = detail::nextNineDigits(f);
  const std::uint64_t second = detail::nextNineDigits(f);
  std::uint64_t digits = first * 100'000'000 + second / 10;
  const auto eighteenth = static_cast<int>(second % 10);
  if (eighteenth >= 5) ++digits;
  if (digits >= kTenTo17) {  // seventeen nines carried over
    digits /= 10;
    ++r;
  }
  // A leading 0 is left only by an exact power of ten scaled just below 0.1: the carry has
  // then made it 1 followed by zeros, and E stays.
  while (digits < kTenTo16) {
    digits *= 10;
    --r;
  }
  decimalExponent = r;
  return digits;
}

// Copies a text of at most 8 bytes to out and returns its length.
std::size_t writeLiteral(char* out, std::string_view literal) {
  std::memcpy(out, literal.data(), literal.size());
  return literal.size();
}

}  // namespace

std::size_t numberToText(double value, std::span<char, kNumberTextRoom> room) {
  char* const out = room.data();
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = detail::signOf(bits);
  const int biased = detail::exponentFieldOf(bits);
  std::uint64_t fraction = detail::fractionOf(bits);

  if (biased == detail::kSpecialExponentField) {
    if (fraction == 0) return writeLiteral(out, negative ? "-1.#INF" : "1.#INF");
    fraction |= kQuietBit;  // a signalling value reads as its quiet form
    if (negative && fraction == kQuietBit) return writeLiteral(out, "-1.#IND");
    return writeLiteral(out, negative ? "-1.#QNAN" : "1.#QNAN");
  }
  if (biased == 0 && fraction == 0) return writeLiteral(out, "0");

  int exponentField = 0;
  const WideReal w = wideMagnitude(biased, fraction, exponentField);
  std::int32_t e = 0;
  const std::uint64_t d = seventeenDigits(w, e);

  // Thirteen digits, rounded half up by the fourteenth digit of D (D itself already rounded).
  std::uint64_t g = d / 10'000 + ((d / 1'000) % 10 >= 5 ? 1 : 0);
  if (g == kTenTo13) {
    g /= 10;
    ++e;
  }
  out[0] = '-';  // kept only for a negative value: the body then starts after it
  const std::size_t sign = negative ? 1 : 0;
  return sign + detail::layOut(out + sign, g, e - 1);
}

Text numberToText(double value) {
  char text[kNumberTextRoom];
  return Text(text, numberToText(value, text));
}

}  // namespace zendrel
