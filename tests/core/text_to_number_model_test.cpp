// textToNumber against its plain model, bit for bit, on generated texts from many generators,
// and the model itself on the rows whose results are known by other means. The stages are
// compared as well (folding, the scan record), so that a mismatch names the stage.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/internal/digit_accumulator.h"
#include "core/internal/text_to_number_stages.h"
#include "core/text_to_number.h"
#include "tests/core/scan_agreement.h"
#include "tests/core/sweep.h"
#include "tests/core/text_to_number_model.h"
#include "tests/support/hex.h"

namespace zendrel {
namespace {

using testing::hexOf;
using Random = std::mt19937_64;

// Generated texts reach thousands of bytes; messages show their first 64.
std::string hexBytes(std::string_view text) { return testing::hexBytes(text, 64); }

// ---- Decimal texts of exact binary values ----

// The decimal digits of a 128-bit unsigned integer high:low.
std::string decimalOf(std::uint64_t high, std::uint64_t low) {
  std::uint32_t limbs[4] = {static_cast<std::uint32_t>(high >> 32),
                            static_cast<std::uint32_t>(high), static_cast<std::uint32_t>(low >> 32),
                            static_cast<std::uint32_t>(low)};
  std::string digits;
  for (;;) {
    std::uint64_t remainder = 0;
    bool zero = true;
    for (auto& limb : limbs) {
      const std::uint64_t part = (remainder << 32) | limb;
      limb = static_cast<std::uint32_t>(part / 10);
      remainder = part % 10;
      zero = zero && limb == 0;
    }
    digits.insert(digits.begin(), static_cast<char>('0' + remainder));
    if (zero) return digits;
  }
}

// digits × factor, for a decimal digit string and a small factor.
std::string timesSmall(const std::string& digits, unsigned factor) {
  std::string out(digits.size(), '0');
  unsigned carry = 0;
  for (std::size_t i = digits.size(); i-- > 0;) {
    const unsigned v = static_cast<unsigned>(digits[i] - '0') * factor + carry;
    out[i] = static_cast<char>('0' + v % 10);
    carry = v / 10;
  }
  while (carry != 0) {
    out.insert(out.begin(), static_cast<char>('0' + carry % 10));
    carry /= 10;
  }
  return out;
}

// The exact decimal text of m × 2^k.
std::string exactText(std::uint64_t m, int k) {
  std::string digits = decimalOf(0, m);
  if (k >= 0) {
    for (int i = 0; i < k; ++i) digits = timesSmall(digits, 2);
    return digits;
  }
  for (int i = 0; i < -k; ++i) digits = timesSmall(digits, 5);  // m × 5^-k / 10^-k
  const auto point = static_cast<std::size_t>(-k);
  if (digits.size() <= point) digits.insert(0, point - digits.size() + 1, '0');
  digits.insert(digits.size() - point, ".");
  return digits;
}

// An integer below 2^80 as its two 64-bit halves.
struct Wide80 {
  std::uint64_t high, low;
};

// The low part (b53 onwards) that sits on or next to a decision point of the 53-bit rule,
// for a part of `width` bits: H is b53 alone.
std::uint64_t boundaryLow(Random& random, int width) {
  const std::uint64_t h = std::uint64_t{1} << (width - 1);
  const std::uint64_t q = h >> 1;  // b54
  const std::uint64_t all = (h << 1) - 1;
  const std::uint64_t points[] = {0,     1,         h - 1, h, h + 1, h + q - 1,
                                  h + q, h + q + 1, all,   q, q + 1};
  if (random() % 8 == 0) return random() & all;
  return points[random() % std::size(points)] & all;
}

// An integer of 54 to 80 bits whose bits from b53 on sit on or next to a decision point.
Wide80 boundaryInteger(Random& random, int bits) {
  const int width = bits - 53;  // b53..b(bits − 1), 1 to 27 bits
  const std::uint64_t top = (std::uint64_t{1} << 52) | (random() >> 12);  // b0..b52
  return {top >> (64 - width), (top << width) | boundaryLow(random, width)};
}

// The same integer written in one of several ways that give the same value with P = 0 after
// the trailing zeros are dropped: as it is, with ".0", with the point inside and a matching
// exponent, with trailing zeros and a negative exponent.
std::string spelledWithScaleZero(Random& random, const std::string& digits) {
  switch (random() % 5) {
    case 0:
      return digits;
    case 1:
      return digits + ".0";
    case 2: {
      const auto point = 1 + random() % digits.size();
      return digits.substr(0, point) + "." + digits.substr(point) + "e" +
             std::to_string(digits.size() - point);
    }
    case 3: {
      const auto zeros = random() % 4;
      return digits + std::string(zeros, '0') + "e-" + std::to_string(zeros);
    }
    default:
      return "+" + digits + "." + std::string(random() % 3, '0');
  }
}

// ---- The generators ----

std::string randomDigits(Random& random, std::size_t count, bool leadingNonZero = true) {
  std::string digits;
  for (std::size_t i = 0; i < count; ++i) digits += static_cast<char>('0' + random() % 10);
  if (leadingNonZero && !digits.empty()) digits[0] = static_cast<char>('1' + random() % 9);
  return digits;
}

std::string sign(Random& random) {
  const auto r = random() % 8;
  return r == 0 ? "-" : r == 1 ? "+" : r == 2 ? "-" : "";
}

std::string ordinaryDecimal(Random& random) {
  const std::size_t length = 1 + random() % 20;
  std::string digits = randomDigits(random, length, random() % 4 != 0);
  const std::size_t point = random() % (length + 1);
  std::string text = sign(random) + digits.substr(0, point) + "." + digits.substr(point);
  if (random() % 2 == 0)
    text += (random() % 2 ? "e" : "E") + std::to_string(int(random() % 81) - 40);
  return text;
}

std::string formattedDouble(Random& random) {
  std::uint64_t bits = random();
  bits &= ~(std::uint64_t{1} << 62) | (random() % 2 ? ~std::uint64_t{0} : 0);  // keep sizes varied
  double d = std::bit_cast<double>(bits);
  if (!(d - d == 0)) d = 1.5;  // finite values only
  char buffer[64];
  std::to_chars_result r;
  switch (random() % 3) {
    case 0:
      r = std::to_chars(buffer, buffer + sizeof buffer, d);
      break;
    case 1:
      r = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::scientific,
                        static_cast<int>(15 + random() % 10));
      break;
    default:
      r = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::general,
                        static_cast<int>(1 + random() % 25));
      break;
  }
  return std::string(buffer, r.ptr);
}

// Exact midpoints and three-quarter points between neighbouring doubles, and their neighbours
// one unit of the last written digit away.
std::string tieAfterScaling(Random& random) {
  const std::uint64_t significand = (std::uint64_t{1} << 52) | (random() >> 12);
  std::uint64_t m;
  int k = static_cast<int>(random() % 90) - 70;
  switch (random() % 3) {
    case 0:
      m = 2 * significand + 1;
      k -= 1;
      break;  // halfway: b53 set, nothing after
    case 1:
      m = 4 * significand + 3;
      k -= 2;
      break;  // b53 and b54 set, nothing after
    default:
      m = 4 * significand + 1;
      k -= 2;
      break;  // b54 alone
  }
  std::string text = exactText(m, k);
  if (random() % 4 == 0) {  // one unit of the last digit up or down
    std::string nudged = text;
    const bool up = random() % 2 == 0;
    for (std::size_t i = nudged.size(); i-- > 0;) {
      if (nudged[i] == '.') continue;
      if (up ? nudged[i] != '9' : nudged[i] != '0') {
        nudged[i] = static_cast<char>(nudged[i] + (up ? 1 : -1));
        break;
      }
      nudged[i] = up ? '0' : '9';
    }
    text = nudged;
  }
  return text;
}

// Integers of 17 to 24 digits on the decision points of the 53-bit rule, read at P = 0 so
// that all 80 bits take part.
std::string boundaryIntegerAtScaleZero(Random& random) {
  for (;;) {
    const int bits = 54 + static_cast<int>(random() % 26);  // 54..79 bits
    const Wide80 n = boundaryInteger(random, bits);
    const std::string digits = decimalOf(n.high, n.low);
    if (digits.size() <= 24) return spelledWithScaleZero(random, digits);
  }
}

// 24 digits N ending in 5, then a point and a 25th digit: P = 0 once the 25th is dropped, so
// all 80 bits of N take part. N = k × 2H + 1.5H − 1 (H the weight of b53) rounds up by the
// 53-bit rule, while N + 1 = k × 2H + 1.5H is cut: the 24th digit's rounding shows.
std::string twentyFourDigitsEndingInFiveOnADecisionPoint(Random& random) {
  for (;;) {
    const int bits = 77 + static_cast<int>(random() % 3);  // 24 digits lie in 2^76.4 .. 2^79.8
    const int width = bits - 53;
    const std::uint64_t h = std::uint64_t{1} << (width - 1);
    std::uint64_t top = (std::uint64_t{1} << 52) | (random() >> 12);
    for (int tries = 0; tries < 5; ++tries, ++top) {  // N mod 10 runs through all odd digits
      const std::string digits = decimalOf(top >> (64 - width), (top << width) | (h + h / 2 - 1));
      if (digits.size() == 24 && digits.back() == '5')
        return digits + "." + randomDigits(random, 1 + random() % 3, false);
    }
  }
}

// 24- and 25-digit texts of every kind, the rounding of the 24th digit on decision points.
std::string twentyFourAndTwentyFiveDigits(Random& random) {
  const auto kind = random() % 4;
  if (kind == 0) return twentyFourDigitsEndingInFiveOnADecisionPoint(random);
  if (kind == 1) {  // a 24-digit integer and a fraction digit: 25 digits, P = 0
    const Wide80 n = boundaryInteger(random, 77 + static_cast<int>(random() % 3));
    std::string digits = decimalOf(n.high, n.low);
    if (digits.size() > 24) digits.resize(24);
    return digits + "." + randomDigits(random, 1 + random() % 3, false);
  }
  const std::size_t length = 24 + random() % 3;
  std::string digits = randomDigits(random, length);
  if (random() % 3 == 0) digits[23] = "459"[random() % 3];
  if (random() % 4 == 0) digits.replace(10, 13, std::string(13, random() % 2 ? '9' : '0'));
  const std::size_t point = random() % (length + 1);
  return sign(random) + digits.substr(0, point) + "." + digits.substr(point) + "e" +
         std::to_string(int(random() % 700) - 350);
}

// The scale and exponent limits: about 5,200 fraction zeros or integer digits against a large
// explicit exponent, and exponents on either side of the saturation.
std::string saturatingExponent(Random& random) {
  const int zeros = 5180 + static_cast<int>(random() % 40);
  const std::string exponentDigits =
      std::string(random() % 3, '0') + std::to_string(random() % 2   ? 5195 + random() % 10
                                                      : random() % 3 ? 99999
                                                                     : 5201 + random() % 100000);
  switch (random() % 4) {
    case 0:
      return "0." + std::string(static_cast<std::size_t>(zeros), '0') +
             randomDigits(random, 1 + random() % 3) + "e" + exponentDigits;
    case 1:
      return sign(random) + randomDigits(random, 1 + random() % 3) +
             std::string(static_cast<std::size_t>(zeros), '0') + "e-" + exponentDigits;
    case 2:
      return randomDigits(random, 1 + random() % 30) + "e" + (random() % 2 ? "-" : "") +
             exponentDigits;
    default:
      return "." + std::string(static_cast<std::size_t>(zeros), '0') + "1e+" + exponentDigits;
  }
}

// Subnormal doubles, the normal boundary and the smallest values, written with 16 to 25 digits.
std::string subnormalRange(Random& random) {
  std::uint64_t bits;
  switch (random() % 3) {
    case 0:
      bits = random() >> (12 + random() % 52);
      break;  // subnormal
    case 1:
      bits = 0x0010000000000000u + (random() % 64) - 32;
      break;  // the normal boundary
    default:
      bits = random() % 8;
      break;  // the smallest
  }
  if (random() % 4 == 0)
    return randomDigits(random, 1 + random() % 24) + "e-" + std::to_string(300 + random() % 50);
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, std::bit_cast<double>(bits),
                               std::chars_format::scientific, static_cast<int>(15 + random() % 10));
  return std::string(buffer, r.ptr);
}

// Near the largest double and the overflow of the scaling.
std::string overflowRange(Random& random) {
  const std::uint64_t bits = 0x7FEFFFFFFFFFFFFFu - random() % 1024;
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, std::bit_cast<double>(bits),
                               std::chars_format::scientific, static_cast<int>(15 + random() % 10));
  std::string text(buffer, r.ptr);
  if (random() % 3 == 0)
    text = randomDigits(random, 1 + random() % 24) + "e" + std::to_string(280 + random() % 60);
  return text;
}

// Generated numbers with characters replaced by their full-width forms, ideographic spaces in
// front and two-byte characters inside.
std::string fullWidthForms(Random& random) {
  const std::string ascii = random() % 2 ? ordinaryDecimal(random) : formattedDouble(random);
  std::string text;
  for (int i = static_cast<int>(random() % 3); i > 0; --i) text += random() % 2 ? "\xA1\xA1" : " ";
  for (char c : ascii) {
    const auto r = random() % 16;
    if (r < 6)
      text += {'\xA3', static_cast<char>(c + 0x80)};
    else if (r == 6)
      text += "\xCE\xE2";  // a Chinese character ends the number
    else
      text += c;
  }
  return text;
}

// Any bytes, weighted toward those that take part in numbers.
std::string garbage(Random& random) {
  static const std::string alphabet =
      "0123456789012345.+-eEdD \t\r\n\v\f,x\x01\x80\xA1\xA3\xB0\xFF";
  std::string text;
  for (auto length = random() % 30; length > 0; --length) {
    if (random() % 20 == 0)
      text += '\0';
    else if (random() % 10 == 0)
      text += static_cast<char>(random());
    else
      text += alphabet[random() % alphabet.size()];
  }
  return text;
}

struct Generator {
  const char* name;
  long count;
  std::function<std::string(Random&)> make;
};

std::vector<Generator> generators() {
  const long s = testing::kSweepScale;
  return {
      {"ordinary decimals", 150'000 * s, ordinaryDecimal},
      {"formatted doubles", 150'000 * s, formattedDouble},
      {"ties after scaling", 120'000 * s, tieAfterScaling},
      {"b53/b54 integers at scale zero", 150'000 * s, boundaryIntegerAtScaleZero},
      {"24- and 25-digit texts", 150'000 * s, twentyFourAndTwentyFiveDigits},
      {"saturating exponents", 20'000 * s, saturatingExponent},
      {"subnormals", 100'000 * s, subnormalRange},
      {"overflow", 50'000 * s, overflowRange},
      {"full-width forms", 80'000 * s, fullWidthForms},
      {"garbage", 100'000 * s, garbage},
  };
}

constexpr std::uint64_t kSeed = 0x5EED0936;

std::uint64_t bitsOf(double d) { return std::bit_cast<std::uint64_t>(d); }

TEST(TextToNumberModel, FastReadingMatchesTheModelOnEveryGenerator) {
  long total = 0;
  for (const auto& generator : generators()) {
    Random random(kSeed ^ std::hash<std::string_view>{}(generator.name));
    long mismatches = 0;
    for (long i = 0; i < generator.count; ++i) {
      const std::string text = generator.make(random);
      const std::uint64_t fast = bitsOf(textToNumber(text));
      const std::uint64_t model = model::textToNumberBits(text);
      if (fast != model && ++mismatches <= 5)
        ADD_FAILURE() << generator.name << " (seed " << hexOf(kSeed) << ", input " << i
                      << "): text bytes " << hexBytes(text) << ": fast " << hexOf(fast)
                      << ", model " << hexOf(model);
    }
    EXPECT_EQ(mismatches, 0) << generator.name;
    total += generator.count;
  }
  EXPECT_GE(total, 1'000'000 * testing::kSweepScale);
}

TEST(TextToNumberModel, FoldingAndScanMatchTheModelStageByStage) {
  Random random(kSeed);
  const auto all = generators();
  for (long i = 0; i < 200'000 * testing::kSweepScale; ++i) {
    const auto& generator = all[static_cast<std::size_t>(i) % all.size()];
    const std::string text = generator.make(random);
    const std::string folded = model::foldFullWidth(text);
    ASSERT_EQ(hexBytes(detail::foldFullWidth(text)), hexBytes(folded))
        << "input " << hexBytes(text);
    ASSERT_EQ(testing::scanDisagreement(detail::scanDecimal(folded), model::scanDecimal(folded)),
              "")
        << generator.name << ", folded bytes " << hexBytes(folded);
  }
}

// ---- The digits' value and wideToDouble on inputs built from bits ----

using model::describe;

// The integer N, the digit count and the exponent that the accumulator gives for a digit
// sequence handed to it in chunks that end anywhere.
std::string accumulated(const std::string& digits, Random& random) {
  const std::string text = digits + "x";  // what follows the digits shows in the last chunk
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  detail::DigitAccumulator accumulator;
  int count = 0;
  for (const char* p = begin; p != end - 1;) {
    // Now and then a digit alone, as a folded full-width digit comes.
    const detail::DigitChunk chunk =
        random() % 8 == 0 ? detail::DigitChunk::single(*p) : detail::DigitChunk::at(begin, p, end);
    const int n = 1 + static_cast<int>(random() % static_cast<unsigned>(chunk.size));
    accumulator.append(chunk, n, count);
    count += n;
    p += n;
  }
  std::int32_t exponent = 0;
  const detail::UInt128 n = accumulator.value(count, exponent);
  return decimalOf(n.high, n.low) + " count " + std::to_string(count) + " exponent " +
         std::to_string(exponent);
}

// The same from the model's digit array, after the 25-digit rule and with the trailing zeros
// dropped.
std::string modelAccumulated(const std::string& digits) {
  model::Scan scan;
  for (char c : digits) scan.digits[static_cast<std::size_t>(scan.digitCount++)] = c - '0';
  model::roundAtTheTwentyFourthDigit(scan);
  model::dropTrailingZeros(scan);
  const testing::BigInteger n = model::valueOfDigits(scan.digits, scan.digitCount);
  return decimalOf((n >> 64).low64(), n.low64()) + " count " +
         std::to_string(scan.digitCount) + " exponent " + std::to_string(scan.digitExponent);
}

// Sequences of 1 to 25 digits, with trailing zeros, with 24th digits around 5 and 9, and the
// integers on the decision points of the 53-bit rule: the accumulator's value is exact.
TEST(DigitAccumulator, ValueIsTheModelsWhereverTheChunksEnd) {
  Random random(kSeed);
  for (int i = 0; i < 200'000 * testing::kSweepScale; ++i) {
    std::string digits;
    switch (i % 4) {
      case 0:
        digits = randomDigits(random, 1 + random() % 25);
        break;
      case 1:  // 24 or 25 digits, the 24th deciding
        digits = randomDigits(random, 24 + random() % 2);
        digits[23] = "0459"[random() % 4];
        if (random() % 2 == 0) digits.replace(1, 22, std::string(22, random() % 2 ? '9' : '0'));
        break;
      case 2:  // trailing zeros, some of them beyond the 24th digit
        digits = randomDigits(random, 1 + random() % 20) + std::string(random() % 8, '0');
        if (digits.size() > 25) digits.resize(25);
        break;
      default: {
        const Wide80 n = boundaryInteger(random, 54 + static_cast<int>(random() % 26));
        digits = decimalOf(n.high, n.low);
        if (digits.size() > 25) digits.resize(25);
      }
    }
    ASSERT_EQ(accumulated(digits, random), modelAccumulated(digits)) << "digits " << digits;
  }
  // Built by hand: 2^79 + 2^26 + 2^25 (b0, b53 and b54 of 80 bits) keeps every bit; a 24th
  // digit of 9 rounded up by the 25th becomes 10 without a carry into the 23rd, and the
  // trailing zeros before it stay.
  const struct {
    std::string digits;
    std::string value;
  } rows[] = {
      {"604462909807314688016384", "604462909807314688016384 count 24 exponent 0"},
      {"1" + std::string(22, '0') + "95", "1" + std::string(21, '0') + "10 count 24 exponent 1"},
      {"12" + std::string(23, '0'), "12 count 2 exponent 23"},
  };
  for (const auto& row : rows) EXPECT_EQ(accumulated(row.digits, random), row.value) << row.digits;
}

// WideReals built bit by bit around each decision of the 53-bit rule, on the normal path, at
// the subnormal boundary, at the bottom of the subnormals and at overflow.
TEST(WideToDouble, FiftyThreeBitRuleOnValuesBuiltFromBits) {
  constexpr std::uint64_t b0 = std::uint64_t{1} << 63;
  constexpr std::uint64_t b53 = std::uint64_t{1} << 10, b54 = b53 >> 1, b55 = b53 >> 2;
  const struct {
    const char* label;
    int exponentField;
    std::uint64_t top;
    std::uint16_t low;
    std::uint64_t bits;
  } rows[] = {
      {"b53 alone is an exact half: cut", 16383, b0 | b53, 0, 0x3FF0000000000000u},
      {"b53 and b54 alone: cut", 16383, b0 | b53 | b54, 0, 0x3FF0000000000000u},
      {"b53 and b55: up", 16383, b0 | b53 | b55, 0, 0x3FF0000000000001u},
      {"b53 and b79 (the low word's last bit): up", 16383, b0 | b53, 1, 0x3FF0000000000001u},
      {"b54 and all after it, b53 clear: cut", 16383, b0 | (b53 - 1), 0xFFFF, 0x3FF0000000000000u},
      {"b52 odd, exact half: cut, not to even", 16383, b0 | (b53 << 1) | b53, 0,
       0x3FF0000000000001u},
      {"carry out of b0", 16383, ~std::uint64_t{0}, 0, 0x4000000000000000u},
      {"largest finite", 16383 + 1023, ~std::uint64_t{0} << 11, 0, 0x7FEFFFFFFFFFFFFFu},
      {"carry into overflow", 16383 + 1023, ~std::uint64_t{0}, 0, 0x7FF0000000000000u},
      {"2^-1022 is normal", 16383 - 1022, b0, 0, 0x0010000000000000u},
      {"2^-1023 is subnormal", 16383 - 1023, b0, 0, 0x0008000000000000u},
      {"2^-1074 is the smallest subnormal", 16383 - 1074, b0, 0, 1},
      {"2^-1075 and b63: b63 shifts beyond b95: zero", 16383 - 1075, b0 | 1, 0, 0},
      {"2^-1075 x 1.5 and b3: up at b52, carried into b51", 16383 - 1075, b0 | b0 >> 1 | b0 >> 3, 0,
       1},
      {"2^-1075 alone: an exact half of the smallest: zero", 16383 - 1075, b0, 0, 0},
      {"2^-1076 and more: rounds to b52 and is dropped", 16383 - 1076, ~std::uint64_t{0}, 0xFFFF,
       0},
      {"below 2^-1076: zero", 16383 - 1077, ~std::uint64_t{0}, 0xFFFF, 0},
      {"zero exponent field: zero", 0, b0, 0, 0},
  };
  for (const auto& row : rows) {
    const WideReal x = makeWideReal(false, row.exponentField, row.top, row.low);
    EXPECT_EQ(hexOf(std::bit_cast<std::uint64_t>(detail::wideToDouble(x))), hexOf(row.bits))
        << row.label;
    EXPECT_EQ(hexOf(model::wideToDoubleBits(x)), hexOf(row.bits)) << "model: " << row.label;
  }
  Random random(kSeed);
  for (int i = 0; i < 300'000 * testing::kSweepScale; ++i) {
    const int region[] = {16383 - 1080, 16383 - 1030, 16383 - 60, 16383 + 1010};
    const int field = region[random() % 4] + static_cast<int>(random() % 60);
    // b53..b79: bits 10..0 of the top 64 bits and the 16 bits of the low word.
    const std::uint64_t pattern = boundaryLow(random, 27);
    const std::uint64_t top = ((b0 | (random() >> 1)) & ~std::uint64_t{0x7FF}) | (pattern >> 16);
    const WideReal x =
        makeWideReal(random() % 2 == 0, field, top, static_cast<std::uint16_t>(pattern));
    ASSERT_EQ(hexOf(std::bit_cast<std::uint64_t>(detail::wideToDouble(x))),
              hexOf(model::wideToDoubleBits(x)))
        << describe(x);
  }
}

// ---- The two breaks that once passed unnoticed ----

// A 24th digit of exactly 5 rounds up: with N on a decision point of the 53-bit rule and all
// 80 bits kept (P = 0), N + 1 and N give different doubles.
TEST(TextToNumber, TwentyFourthDigitOfFiveRoundsUpOnADecisionPoint) {
  Random random(kSeed);
  for (int i = 0; i < 200; ++i) {
    const std::string text = twentyFourDigitsEndingInFiveOnADecisionPoint(random);
    std::string roundedUp = text.substr(0, 24);
    roundedUp[23] = '6';
    const std::uint64_t bits = bitsOf(textToNumber(text));
    EXPECT_EQ(hexOf(bits), hexOf(bitsOf(textToNumber(roundedUp)))) << text;
    EXPECT_NE(hexOf(bits), hexOf(bitsOf(textToNumber(text.substr(0, 24)))))
        << text << ": N and N + 1 must fall on either side of the decision point";
  }
}

// The explicit exponent saturates at 5201: after 5,200 fraction zeros, 5201 brings the digit
// back to its own value, and anything beyond it is the same 5201.
TEST(TextToNumber, ExplicitExponentSaturatesAtFiftyTwoHundredAndOne) {
  const std::string zeros5200(5200, '0');
  const struct {
    const char* label;
    std::string text;
    double value;
  } rows[] = {
      {"5201 after 5200 zeros", "0." + zeros5200 + "1e5201", 1},
      {"5202 saturates to 5201", "0." + zeros5200 + "1e5202", 1},
      {"huge saturates to 5201", "0." + zeros5200 + "7e99999999", 7},
      {"5200 after 5200 zeros", "0." + zeros5200 + "1e5200", 0.1},
      {"negative, from 5200 integer zeros", "3" + zeros5200 + "e-99999", 0.3},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(hexOf(bitsOf(textToNumber(row.text))), hexOf(model::textToNumberBits(row.text)))
        << row.label;
    EXPECT_EQ(textToNumber(row.text), row.value) << row.label;
  }
}

}  // namespace
}  // namespace zendrel
