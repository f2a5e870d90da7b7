// numberToText against its plain model, text for text, on doubles from many generators; both
// of its forms (the returned text and the text written into a caller's room) are compared.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/extended_arithmetic.h"
#include "core/number_to_text.h"
#include "tests/core/host_state.h"
#include "tests/core/number_to_text_model.h"
#include "tests/core/sweep.h"
#include "tests/support/hex.h"

namespace zendrel {
namespace {

using testing::hexOf;
using Random = std::mt19937_64;

// The double nearest to a decimal text, read by a correctly rounding library.
std::uint64_t nearest(const std::string& text) {
  testing::ScopedRoundToNearest nearestRounding;
  double d = 0;
  std::from_chars(text.data(), text.data() + text.size(), d);
  return std::bit_cast<std::uint64_t>(d);
}

std::string randomDigits(Random& random, std::size_t count) {
  std::string digits(1, static_cast<char>('1' + random() % 9));
  while (digits.size() < count) digits += static_cast<char>('0' + random() % 10);
  return digits;
}

// The double, or a neighbour a few units in the last place away (same sign).
std::uint64_t nudged(Random& random, std::uint64_t bits) {
  const auto step = static_cast<std::int64_t>(random() % 5) - 2;
  const std::uint64_t magnitude = bits & ~(std::uint64_t{1} << 63);
  if (magnitude < 3 || magnitude > 0x7FEFFFFFFFFFFFF0u) return bits;
  return bits + static_cast<std::uint64_t>(step);
}

std::string exponentText(Random& random, int low, int high) {
  return "e" +
         std::to_string(low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1)));
}

std::uint64_t anyBitPattern(Random& random) { return random(); }

std::uint64_t normalOfEveryExponent(Random& random) {
  return (random() & 0x800FFFFFFFFFFFFFu) | ((1 + random() % 2046) << 52);
}

std::uint64_t subnormal(Random& random) {
  return (random() & (std::uint64_t{1} << 63)) | (random() >> (12 + random() % 52));
}

// Just beside the points where the fourteenth digit is 5: the half-up rounding to 13 digits,
// all-nines carries into a new exponent and the choice of layout around 1e-5 and 1e13.
std::uint64_t thirteenDigitHalfway(Random& random) {
  std::string digits = random() % 8 == 0 ? std::string(13, '9') : randomDigits(random, 13);
  const std::string text =
      digits.substr(0, 1) + "." + digits.substr(1) + "5" +
      (random() % 4 == 0 ? exponentText(random, -8, 16) : exponentText(random, -324, 308));
  return nudged(random, nearest(text));
}

// Beside the points where the eighteenth digit is 5 (the rounding to 17 digits), and where
// digits 14 to 17 are 4999 or 5000 (the two roundings together).
std::uint64_t seventeenDigitHalfway(Random& random) {
  std::string digits = randomDigits(random, 13);
  switch (random() % 3) {
    case 0:
      digits += randomDigits(random, 4).substr(1) + "05";
      break;
    case 1:
      digits += "49995";
      break;
    default:
      digits += "50005";
      break;
  }
  if (random() % 2 == 0) digits.back() = static_cast<char>('0' + random() % 10);
  return nudged(random, nearest(digits.substr(0, 1) + "." + digits.substr(1) +
                                exponentText(random, -320, 300)));
}

// Exact ties of the rounding to 17 digits: doubles whose exact decimal value has 18
// significant digits, the last a 5 (an odd multiple of 2^-k with the right number of digits).
std::uint64_t eighteenDigitTie(Random& random) {
  // n / 2^k with n odd has k fraction digits, the last a 5; with 18 − k integer digits it has
  // 18 significant digits: 10^(17−k) × 2^k <= n < 10^(18−k) × 2^k, and n < 2^53.
  const int k = 2 + static_cast<int>(random() % 16);
  std::uint64_t low = std::uint64_t{1} << k;
  for (int i = 0; i < 17 - k; ++i) low *= 10;
  const std::uint64_t high = std::min(low * 10, std::uint64_t{1} << 53);
  std::uint64_t n = (low + random() % (high - low)) | 1;
  if (n >= high) n -= 2;
  return std::bit_cast<std::uint64_t>(std::ldexp(static_cast<double>(n), -k)) |
         (random() % 2 == 0 ? std::uint64_t{1} << 63 : 0);
}

std::uint64_t powerOfTenAndNeighbours(Random& random) {
  return nudged(random, nearest("1" + exponentText(random, -323, 308)));
}

// Results of the calculator's own arithmetic on short operands, as users see them.
std::uint64_t arithmeticResult(Random& random) {
  const double x = static_cast<double>(random() % 100000) + 1;
  const double y = static_cast<double>(random() % 10000) + 1;
  const auto op = static_cast<Operator>(random() % 4);
  const double scale = std::bit_cast<double>(nearest("1" + exponentText(random, -20, 20)));
  return std::bit_cast<std::uint64_t>(
      applyOperator(Operator::Multiply, applyOperator(op, x, y), scale));
}

struct Generator {
  const char* name;
  long count;
  std::function<std::uint64_t(Random&)> make;
};

std::vector<Generator> generators() {
  const long s = testing::kSweepScale;
  return {
      {"every bit pattern", 150'000 * s, anyBitPattern},
      {"normal doubles of every exponent", 200'000 * s, normalOfEveryExponent},
      {"subnormals", 100'000 * s, subnormal},
      {"thirteen-digit halfway points", 200'000 * s, thirteenDigitHalfway},
      {"seventeen-digit halfway points", 150'000 * s, seventeenDigitHalfway},
      {"exact eighteen-digit ties", 50'000 * s, eighteenDigitTie},
      {"powers of ten and neighbours", 50'000 * s, powerOfTenAndNeighbours},
      {"arithmetic results", 100'000 * s, arithmeticResult},
  };
}

constexpr std::uint64_t kSeed = 0x5EED2023;

TEST(NumberToTextModel, FastTextMatchesTheModelOnEveryGenerator) {
  long total = 0;
  for (const auto& generator : generators()) {
    Random random(kSeed ^ std::hash<std::string_view>{}(generator.name));
    long mismatches = 0;
    for (long i = 0; i < generator.count; ++i) {
      const std::uint64_t bits = generator.make(random);
      const double x = std::bit_cast<double>(bits);
      const std::string expected = model::numberToText(x);
      char room[kNumberTextRoom];
      const std::string written(room, numberToText(x, room));
      const std::string returned = numberToText(x);
      if ((written != expected || returned != expected) && ++mismatches <= 5)
        ADD_FAILURE() << generator.name << " (seed " << hexOf(kSeed) << ", input " << i
                      << "): bits " << hexOf(bits) << ": fast \"" << returned << "\" / \""
                      << written << "\", model \"" << expected << "\"";
    }
    EXPECT_EQ(mismatches, 0) << generator.name;
    total += generator.count;
  }
  EXPECT_GE(total, 1'000'000 * testing::kSweepScale);
}

}  // namespace
}  // namespace zendrel
