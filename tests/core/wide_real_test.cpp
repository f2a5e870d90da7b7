#include "core/wide_real.h"

#include <gtest/gtest.h>

#include <random>

#include "core/powers_of_ten.h"
#include "tests/core/big_integer.h"
#include "tests/core/wide_real_model.h"

namespace zendrel {
namespace {

using testing::BigInteger;

using model::describe;

// Every entry is the model's nearest WideReal to its power of ten, and no entry is a tie.
TEST(PowersOfTenTable, EveryEntryIsTheNearest80BitValue) {
  for (int i = 0; i < 29; ++i) {
    const int k = powerOfTenExponent(i);
    EXPECT_EQ(describe(kPowersOfTen[i]), describe(model::toWideReal(model::powerOfTen(k))))
        << "10^" << k;
    EXPECT_EQ(describe(kNegativePowersOfTen[i]), describe(model::toWideReal(model::powerOfTen(-k))))
        << "10^-" << k;
    const BigInteger power = BigInteger::powerOfTen(k);
    bool tie = true;
    model::wideOfQuotient(power, 1, model::Rounding::Nearest, &tie);
    EXPECT_FALSE(tie) << "10^" << k;
    model::wideOfQuotient(1, power, model::Rounding::Nearest, &tie);
    EXPECT_FALSE(tie) << "10^-" << k;
  }
}

TEST(PowersOfTenTable, EntriesSitWhereScalingLooksForThem) {
  EXPECT_EQ(powerOfTenExponent(powerOfTenIndex(0, 1)), 1);
  EXPECT_EQ(powerOfTenExponent(powerOfTenIndex(1, 3)), 24);
  EXPECT_EQ(powerOfTenExponent(powerOfTenIndex(2, 7)), 448);
  EXPECT_EQ(powerOfTenExponent(powerOfTenIndex(3, 5)), 2560);
  EXPECT_EQ(powerOfTenExponent(powerOfTenIndex(4, 1)), 4096);
}

TEST(PowersOfTenTable, KnownEntries) {
  EXPECT_EQ(kNegativePowersOfTen[0], makeWideReal(false, 16379, 0xCCCCCCCCCCCCCCCCu, 0xCCCD));
  EXPECT_EQ(kNegativePowersOfTen[2], makeWideReal(false, 16373, 0x83126E978D4FDF3Bu, 0x645A));
  EXPECT_EQ(kPowersOfTen[2], makeWideReal(false, 16392, 0xFA00000000000000u, 0));
}

struct MultiplyCase {
  const char* label;
  WideReal a, b, product;
};

TEST(WideMultiply, DocumentedProducts) {
  const WideReal one = makeWideReal(false, 16383, 0x8000000000000000u, 0);
  const WideReal third = makeWideReal(false, 16381, 0xAAAAAAAAAAAAA800u, 0x0000);
  const WideReal pi = makeWideReal(false, 16384, 0xC90FDAA22168C000u, 0x0000);
  const MultiplyCase cases[] = {
      {"1000 times 10^-3 carries through all 80 bits to exactly 1", kPowersOfTen[2],
       kNegativePowersOfTen[2], one},
      {"1/3 times 10^-1 keeps the truncation of the left-out products", third,
       kNegativePowersOfTen[0], makeWideReal(false, 16378, 0x8888888888888666u, 0x6665)},
      {"pi times 10^-1 falls just below the correctly rounded product", pi,
       kNegativePowersOfTen[0], makeWideReal(false, 16381, 0xA0D97BB4E786FFFFu, 0xFFFF)},
      {"one is neutral", one, pi, pi},
      {"signs combine", makeWideReal(true, 16383, 0x8000000000000000u, 0), pi,
       makeWideReal(true, 16384, 0xC90FDAA22168C000u, 0)},
  };
  for (const auto& c : cases) EXPECT_EQ(describe(wideMultiply(c.a, c.b)), describe(c.product)) << c.label;
}

TEST(WideMultiply, ExponentLimits) {
  const WideReal infinity = makeWideReal(false, 0x7FFF, 0x8000000000000000u, 0);
  const auto withExponent = [](bool negative, int e) {
    return makeWideReal(negative, e, 0x8000000000000000u, 0);
  };
  // Exponent fields summing beyond 49149 overflow; to 16319 or less they vanish with sign 0.
  EXPECT_EQ(wideMultiply(withExponent(false, 32000), withExponent(false, 17150)), infinity);
  EXPECT_EQ(wideMultiply(withExponent(true, 16000), withExponent(false, 319)), WideReal{});
  EXPECT_EQ(wideMultiply(withExponent(false, 16000), withExponent(false, 320)).exponentField(), 0)
      << "just above the cut-off the product is subnormal, not zero";
  EXPECT_NE(wideMultiply(withExponent(false, 16000), withExponent(false, 320)), WideReal{});
  // A zero operand gives zero with sign 0 whatever the other's sign.
  EXPECT_EQ(wideMultiply(WideReal{}, withExponent(true, 16383)), WideReal{});
  EXPECT_EQ(wideMultiply(withExponent(true, 16383), WideReal{}), WideReal{});
  // Infinity times anything, zero included, is infinity.
  EXPECT_EQ(wideMultiply(infinity, WideReal{}), infinity);
  EXPECT_EQ(wideMultiply(withExponent(true, 16383), infinity).negative(), true);
}

// The partial products are summed in 64-bit pieces whose carries random operands almost never
// raise: the top words times the middle ones wrap around 2^64, and with the smaller products
// added they wrap once more only within about 2^33 of 2^64. Built so that each carry happens.
TEST(WideMultiply, CarriesOfThePartialSumsAreKept) {
  const WideReal allOnes = makeWideReal(false, 16383, ~std::uint64_t{0}, 0xFFFF);
  const struct {
    const char* label;
    WideReal a, b;
  } cases[] = {
      // a.high × b.middle + a.middle × b.high = 2^64 − 2^32, and the smaller products exceed
      // 2^32: both sums carry.
      {"second carry", makeWideReal(false, 16383, 0xFFFFFFFF00000001u, 0xFFFF), allOnes},
      {"second carry, operands swapped", allOnes,
       makeWideReal(false, 16383, 0xFFFFFFFF00000001u, 0xFFFF)},
      {"first carry", allOnes, allOnes},
  };
  for (const auto& c : cases)
    EXPECT_EQ(describe(wideMultiply(c.a, c.b)), describe(model::multiply(c.a, c.b))) << c.label;
}

TEST(WideMultiply, AgreesWithTheExactModel) {
  const unsigned seed = 20261211;
  std::mt19937_64 random(seed);
  const auto randomWide = [&random]() {
    const int kind = static_cast<int>(random() % 8);
    const std::uint64_t top = random();
    const auto low = static_cast<std::uint16_t>(random());
    switch (kind) {
      case 0: return makeWideReal(random() & 1, 0, top >> (random() % 64), low);  // subnormal
      case 1: return makeWideReal(false, 16383, top | (std::uint64_t{1} << 63), 0xFFFF);
      case 2: return makeWideReal(false, static_cast<int>(random() % 64) + 8000,
                                  ~std::uint64_t{0}, static_cast<std::uint16_t>(0xFFFF - (low & 0xFF)));
      default:
        return makeWideReal(random() & 1, static_cast<int>(random() % 0x7FFF),
                            top | (std::uint64_t{1} << 63), low);
    }
  };
  for (int i = 0; i < 200000; ++i) {
    const WideReal a = randomWide(), b = randomWide();
    ASSERT_EQ(describe(wideMultiply(a, b)), describe(model::multiply(a, b)))
        << "seed " << seed << " case " << i << ": " << describe(a) << " times " << describe(b);
  }
}

TEST(ScaleByPowerOfTen, ZeroKeepsTheLowWord) {
  const WideReal w = makeWideReal(false, 16390, 0x8123456789ABCDEFu, 0xBEEF);
  EXPECT_EQ(scaleByPowerOfTen(w, 0, true), w);
  EXPECT_EQ(scaleByPowerOfTen(w, 0, false), w);
}

// w times the model's nearest WideReal to 10^k, by the model's product.
WideReal timesPowerOfTen(const WideReal& w, int k) {
  return model::toWideReal(model::multiply(model::fromWideReal(w), model::powerOfTen(k)));
}

TEST(ScaleByPowerOfTen, ClearsTheLowWordOnlyWhenAsked) {
  const WideReal w = makeWideReal(false, 16390, 0x8123456789ABCDEFu, 0xBEEF);
  WideReal cleared = w;
  cleared.low = 0;
  EXPECT_EQ(describe(scaleByPowerOfTen(w, 1, true)), describe(timesPowerOfTen(cleared, 1)));
  EXPECT_EQ(describe(scaleByPowerOfTen(w, 1, false)), describe(timesPowerOfTen(w, 1)));
}

TEST(ScaleByPowerOfTen, MultipliesLowestOctalDigitFirst) {
  const WideReal third = makeWideReal(false, 16381, 0xAAAAAAAAAAAAA800u, 0);
  // 23 is octal 27: 10^7, then 10^16.
  EXPECT_EQ(describe(scaleByPowerOfTen(third, 23, false)),
            describe(timesPowerOfTen(timesPowerOfTen(third, 7), 16)));
  // 323 is octal 503: 10^-3, then 10^-320.
  EXPECT_EQ(describe(scaleByPowerOfTen(third, -323, false)),
            describe(timesPowerOfTen(timesPowerOfTen(third, -3), -320)));
  // 8191 is octal 17777, the reach of the tables: every digit, 10^4096 last.
  const WideReal tiny = makeWideReal(false, 100, third.top64(), 0);
  WideReal expected = tiny;
  for (const int k : {7, 56, 448, 3584, 4096}) expected = timesPowerOfTen(expected, k);
  EXPECT_EQ(describe(scaleByPowerOfTen(tiny, 8191, false)), describe(expected));
}

}  // namespace
}  // namespace zendrel
