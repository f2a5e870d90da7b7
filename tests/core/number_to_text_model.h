#pragma once
// The plain model of writing a result, for comparison with the fast numberToText: the special
// values, then the digit generation with eighteen single digit steps on a big integer, the
// rounding to seventeen digits and then to thirteen done on digit strings, and the layout
// written out piece by piece. Slow on purpose, one digit at a time.

#include <bit>
#include <cstdint>
#include <string>

#include "tests/core/big_integer.h"
#include "tests/core/wide_real_model.h"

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

// floor(log10(2) × 2^bits), from the binary digits of log10(2): y starts at 2, and squaring y
// doubles its logarithm; whenever y^2 reaches 10 the next digit is 1 and y is divided by 10,
// which keeps y in [1, 10). y is held between two fixed-point bounds with 256 bits after the
// point, which stay far closer together than any y^2 comes to 10 in the digits asked for here.
inline std::int64_t floorLog10Of2Scaled(int bits) {
  constexpr int kPoint = 256;
  const BigInteger ten = BigInteger(10) << kPoint;
  BigInteger low = BigInteger(2) << kPoint;
  BigInteger high = low, quotient, remainder;
  std::int64_t digits = 0;
  for (int i = 0; i < bits; ++i) {
    low = (low * low) >> kPoint;                           // rounded down
    high = ((high * high) >> kPoint) + BigInteger(1);      // rounded up
    const bool reachesTen = low >= ten;
    if (reachesTen != (high >= ten)) return -1;            // undecided: never with 256 bits
    digits = 2 * digits + (reachesTen ? 1 : 0);
    if (reachesTen) {
      BigInteger::divide(low, 10, quotient, remainder);
      low = quotient;
      BigInteger::divide(high, 10, quotient, remainder);
      high = remainder.isZero() ? quotient : quotient + BigInteger(1);
    }
  }
  return digits;
}

// The estimate of the decimal exponent, r = floor(sum / 2^16) with the sum in units of 2^-16:
// B × log10(2) (19728 a unit of B, and 77 more every 256 exponents), plus log10(M / 2^63) taken
// as linear in M's top byte (154 per unit of M / 2^56, log10(2) × 2^16 / 128), less the same
// terms at |x| = 1, where the sum is 2^16 − 17: 17 units short of r = 1. Of the estimate's
// constants only that 17 is chosen; the others are derived here.
inline int estimateDecimalExponent(int exponentField, std::uint64_t top64) {
  static const std::int64_t perExponent = floorLog10Of2Scaled(16);                // 19728
  static const std::int64_t per256Exponents = floorLog10Of2Scaled(24) - 256 * perExponent;  // 77
  static const std::int64_t perTopByteUnit = floorLog10Of2Scaled(9);              // 154
  const auto terms = [](std::int64_t b, std::int64_t topByte) {
    return b * perExponent + b / 256 * per256Exponents + topByte * perTopByteUnit;
  };
  const std::int64_t sum = terms(exponentField, static_cast<std::int64_t>(top64 >> 56)) -
                           terms(kBias, 128) + (65536 - 17);
  std::int64_t r = sum / 65536;
  if (sum % 65536 != 0 && sum < 0) --r;  // floor, not truncation
  return static_cast<int>(r);
}

// D and E of a finite non-zero magnitude, given its biased exponent and 52-bit fraction.
inline DigitsAndExponent generateDigits(int biased, std::uint64_t fraction) {
  // W = |x| in the x87 extended layout: the exponent fields differ by the biases, 16383 − 1023;
  // a subnormal double weighs as field 1 and is normalised. The fraction's 52 bits go right
  // under the explicit top bit 63 of the top 64 bits; the low word is 0.
  int exponentField = biased == 0 ? 1 + kBias - 1023 : biased + kBias - 1023;
  std::uint64_t m = biased == 0 ? fraction << 11 : (std::uint64_t{1} << 63) | (fraction << 11);
  while ((m >> 63) == 0) {
    m <<= 1;
    --exponentField;
  }
  Wide w{false, exponentField, BigInteger(m) << 16};
  int r = estimateDecimalExponent(exponentField, m);
  w = scaleByPowerOfTen(w, -r, false);
  if (w.exponentField >= kBias) {  // W >= 1: times one tenth cut after 80 significant bits
    static const Wide tenthCut = wideOfQuotient(1, 10, Rounding::Cut);
    w = multiply(w, tenthCut);
    r = r + 1;
  }
  int e = r;
  // F = W × 2^88: the significand has kTopBit bits after its point, F has 88.
  BigInteger f = w.significand << (w.exponentField - (kBias + kTopBit - 88));
  const BigInteger unit = BigInteger::powerOfTwo(88);
  std::string eighteen;
  for (int step = 0; step < 18; ++step) {
    f.multiplyAdd(10, 0);
    const std::uint64_t digit = (f >> 88).low64();
    eighteen += static_cast<char>('0' + digit);
    f = f - BigInteger(digit) * unit;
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
  const std::uint64_t quietBit = std::uint64_t{1} << 51;  // the top bit of the fraction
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
