#pragma once
// The plain model of writing a result, for comparison with the fast numberToText: the special
// values, then the digit generation with eighteen single digit steps on a big integer, the
// rounding to seventeen digits and then to thirteen done on digit strings, and the layout
// written out piece by piece. Slow on purpose, one digit at a time.

#include <bit>
#include <cstdint>
#include <string>

#include "core/wide_real.h"
#include "tests/core/big_integer.h"
#include "tests/core/scaling_model.h"

namespace zendrel::model {

// Adds one to a string of decimal digits; returns whether it carried out of the first digit
// (the digits are then all zeros).
inline bool addOneToDigits(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

struct DigitsAndExponent {
  std::string digits;  // D: 1 to 17 digits, neither the first nor the last a zero
  int exponent;        // E: |x| is about 0.D × 10^E
};

// r = floor((B × 19728 + floor(B / 256) × 77 + floor(M / 2^56) × 154 − 323162868) / 65536).
inline int estimateDecimalExponent(int exponentField, std::uint64_t top64) {
  const std::int64_t sum = std::int64_t{exponentField} * 19728 +
                           std::int64_t{exponentField / 256} * 77 +
                           static_cast<std::int64_t>(top64 >> 56) * 154 - 323162868;
  std::int64_t r = sum / 65536;
  if (sum % 65536 != 0 && sum < 0) --r;  // floor, not truncation
  return static_cast<int>(r);
}

// D and E of a finite non-zero magnitude, given its biased exponent and 52-bit fraction.
inline DigitsAndExponent generateDigits(int biased, std::uint64_t fraction) {
  // W = |x| in the x87 extended layout, low word 0.
  int exponentField;
  std::uint64_t m;
  if (biased != 0) {
    exponentField = biased + 15360;
    m = (std::uint64_t{1} << 63) + (fraction << 11);
  } else {
    int k = 0;
    m = fraction << 11;
    while ((m >> 63) == 0) {
      m <<= 1;
      ++k;
    }
    exponentField = 15361 - k;
  }
  WideReal w = makeWideReal(false, exponentField, m, 0);
  int r = estimateDecimalExponent(exponentField, m);
  w = model::scaleByPowerOfTen(w, -r, false);
  if (w.exponentField() >= 16383) {
    // One tenth cut after 80 significant bits: twenty hexadecimal Cs.
    const WideReal tenthCut = makeWideReal(false, 16379, 0xCCCCCCCCCCCCCCCCu, 0xCCCC);
    w = wideMultiply(w, tenthCut);
    r = r + 1;
  }
  int e = r;
  // F = W × 2^88: the 80-bit significand shifted left by (exponent field − 16374) bits.
  const testing::BigInteger significand =
      (testing::BigInteger(w.top64()) << 16) + testing::BigInteger(w.low);
  testing::BigInteger f = significand << (w.exponentField() - 16374);
  const testing::BigInteger unit = testing::BigInteger::powerOfTwo(88);
  std::string eighteen;
  for (int step = 0; step < 18; ++step) {
    f.multiplyAdd(10, 0);
    const std::uint64_t digit = (f >> 88).low64();
    eighteen += static_cast<char>('0' + digit);
    f = f - testing::BigInteger(digit) * unit;
  }
  // Rounding to seventeen digits by the eighteenth, half up.
  std::string digits = eighteen.substr(0, 17);
  if (eighteen[17] >= '5' && addOneToDigits(digits)) {
    digits = "1" + std::string(16, '0');
    e = e + 1;
  }
  if (digits[0] == '0') return {"model: a leading zero digit", 0};  // never happens
  while (digits.back() == '0') digits.pop_back();
  return {digits, e};
}

// The layout of |x| from its thirteen digits G and the exponent X of G's first digit.
inline std::string layOut(const std::string& g, int exponent) {
  std::string body;
  std::string fractionDigits;
  std::string suffix;
  if (exponent < -4 || exponent >= 13) {
    body = g.substr(0, 1);
    fractionDigits = g.substr(1);
    const int magnitude = exponent < 0 ? -exponent : exponent;
    suffix = std::string("e") + (exponent < 0 ? "-" : "+") +
             static_cast<char>('0' + magnitude / 100) +
             static_cast<char>('0' + magnitude / 10 % 10) + static_cast<char>('0' + magnitude % 10);
  } else if (exponent >= 0) {
    body = g.substr(0, static_cast<std::size_t>(exponent + 1));
    fractionDigits = g.substr(static_cast<std::size_t>(exponent + 1));
  } else {
    body = "0";
    fractionDigits = std::string(static_cast<std::size_t>(-exponent - 1), '0') + g;
  }
  // Trailing zeros of the fraction digits go, and the point with them when none is left.
  while (!fractionDigits.empty() && fractionDigits.back() == '0') fractionDigits.pop_back();
  return fractionDigits.empty() ? body + suffix : body + "." + fractionDigits + suffix;
}

inline std::string numberToText(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const bool negative = (bits >> 63) != 0;
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const std::uint64_t quietBit = std::uint64_t{1} << 51;
  if (biased == 2047 && fraction != 0 && (fraction & quietBit) == 0) fraction |= quietBit;
  if (biased == 0 && fraction == 0) return "0";
  if (biased == 2047) {
    if (fraction == 0) return negative ? "-1.#INF" : "1.#INF";
    if (negative && fraction == quietBit) return "-1.#IND";
    return negative ? "-1.#QNAN" : "1.#QNAN";
  }
  const DigitsAndExponent d = generateDigits(biased, fraction);

  // Rounding to thirteen digits by the fourteenth digit of D, half up.
  std::string g = (d.digits + std::string(13, '0')).substr(0, 13);
  int e = d.exponent;
  if (d.digits.size() >= 14 && d.digits[13] >= '5' && addOneToDigits(g)) {
    g = "1" + std::string(12, '0');
    e = e + 1;
  }
  const int exponent = e - 1;  // X, the exponent of G's first digit

  const std::string text = layOut(g, exponent);
  return negative ? "-" + text : text;
}

}  // namespace zendrel::model
