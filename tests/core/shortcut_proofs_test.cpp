// Each shortcut of the fast conversions checked over its whole domain where the domain allows,
// and otherwise lane by lane or value by value, with the full sweep behind ZENDREL_LONG_SWEEPS.

#include <gtest/gtest.h>

#include <algorithm>
#include <compare>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/internal/byte_words.h"
#include "core/internal/number_to_text_steps.h"
#include "core/wide_real.h"
#include "tests/core/big_integer.h"
#include "tests/core/number_to_text_model.h"
#include "tests/core/sweep.h"
#include "tests/core/wide_real_model.h"
#include "tests/support/hex.h"

namespace zendrel {
namespace {

using testing::BigInteger;
using testing::hexOf;

// ---- The decimal-exponent estimate of numberToText ----

// a × 2^p <=> c × 10^q, exactly.
std::strong_ordering compareScaled(std::uint64_t a, int p, std::uint64_t c, int q,
                                   const std::vector<BigInteger>& powersOfTen) {
  BigInteger left = a, right = c;
  if (p >= 0)
    left = left << p;
  else
    right = right << -p;
  if (q >= 0)
    right = right * powersOfTen[static_cast<std::size_t>(q)];
  else
    left = left * powersOfTen[static_cast<std::size_t>(-q)];
  return left <=> right;
}

// Every WideReal that numberToText builds from a double has an exponent field B from 15309
// (the smallest subnormal, 15361 − 52) to 17406 (the largest normal, 2046 + 15360) and a top
// byte of 128 to 255; all of its values with that B and top byte lie in
// [byte × 2^(B − 16390), (byte + 1) × 2^(B − 16390)). The bound must hold on the whole cell.
TEST(Shortcut, DecimalExponentEstimateBracketsEveryDouble) {
  std::vector<BigInteger> powersOfTen{BigInteger(1)};
  for (int k = 1; k <= 400; ++k) powersOfTen.push_back(powersOfTen.back() * BigInteger(10));
  int cells = 0;
  for (int b = 15309; b <= 17406; ++b) {
    for (std::uint64_t byte = 128; byte <= 255; ++byte) {
      const int r = detail::estimateDecimalExponent(b, byte << 56);
      const int p = b - 16390;  // 16390 = 16383 + 7: the byte's unit
      // 10^(r − 1) <= byte × 2^p, and (byte + 1) × 2^p <= 1.07 × 10^r, i.e. × 100 <= 107 × 10^r.
      ASSERT_TRUE(compareScaled(byte, p, 1, r - 1, powersOfTen) >= 0)
          << "B " << b << " top byte " << byte << ": 10^(r - 1) above the cell, r = " << r;
      ASSERT_TRUE(compareScaled(100 * (byte + 1), p, 107, r, powersOfTen) <= 0)
          << "B " << b << " top byte " << byte << ": the cell reaches 1.07 × 10^r, r = " << r;
      ++cells;
    }
  }
  EXPECT_EQ(cells, 2098 * 128);
}

// ---- The word-at-a-time steps of text reading ----

// The bytes p.. of a text of the given length, up to eight, the first in the lowest byte and
// zeros from the end on: loaded byte by byte.
std::uint64_t bytewiseLoad(const char* text, std::size_t p, std::size_t length) {
  std::uint64_t word = 0;
  for (std::size_t k = 0; k < 8 && p + k < length; ++k)
    word |= std::uint64_t{static_cast<unsigned char>(text[p + k])} << (8 * k);
  return word;
}

// Every text of 1 to 16 bytes, at every position p in it and at every alignment in memory:
// the word-at-a-time load equals the bytewise one. Nothing outside the text is read: the guard
// bytes around it differ from every text byte and never show, and under the address sanitizer
// each text is also loaded from a block of exactly its own size.
TEST(Shortcut, LoadUpToEightBytesEqualsTheBytewiseLoad) {
  for (std::size_t length = 1; length <= 16; ++length) {
    for (std::size_t alignment = 0; alignment < 8; ++alignment) {
      std::vector<char> memory(8 + alignment + length + 8, '\xEE');  // guard bytes around
      char* const text = memory.data() + 8 + alignment;
      for (std::size_t k = 0; k < length; ++k) text[k] = static_cast<char>(0x11 * (k + 1));
      for (std::size_t p = 0; p < length; ++p)
        ASSERT_EQ(hexOf(detail::loadUpToEightBytes(text, text + p, text + length)),
                  hexOf(bytewiseLoad(text, p, length)))
            << "length " << length << " position " << p << " alignment " << alignment;
    }
    const auto alone = std::make_unique<char[]>(length);
    for (std::size_t k = 0; k < length; ++k) alone[k] = static_cast<char>(0x11 * (k + 1));
    for (std::size_t p = 0; p < length; ++p)
      ASSERT_EQ(detail::loadUpToEightBytes(alone.get(), alone.get() + p, alone.get() + length),
                bytewiseLoad(alone.get(), p, length))
          << "length " << length << " position " << p;
  }
}

// Every byte value in every lane, with every byte value in all the other lanes: each lane's
// bit 7 says "not a digit" for its own byte alone, and no other bit is set.
TEST(Shortcut, NonDigitBytesMarksEveryByteInEveryLane) {
  for (int lane = 0; lane < 8; ++lane) {
    for (unsigned value = 0; value < 256; ++value) {
      for (unsigned others = 0; others < 256; ++others) {
        std::uint64_t word = 0;
        for (int k = 0; k < 8; ++k) word |= std::uint64_t{k == lane ? value : others} << (8 * k);
        std::uint64_t expected = 0;
        for (int k = 0; k < 8; ++k) {
          const auto byte = static_cast<unsigned>((word >> (8 * k)) & 0xFF);
          if (byte < '0' || byte > '9') expected |= std::uint64_t{0x80} << (8 * k);
        }
        ASSERT_EQ(hexOf(detail::nonDigitBytes(word)), hexOf(expected))
            << "lane " << lane << " byte " << value << " others " << others;
      }
    }
  }
}

std::uint64_t plainValueOfEightDigits(std::uint64_t digitValues) {
  std::uint64_t value = 0;
  for (int k = 0; k < 8; ++k) value = value * 10 + ((digitValues >> (8 * k)) & 0xFF);
  return value;
}

// Digit values 0..9, one a byte, the lowest byte the most significant digit.
std::uint64_t digitWord(std::uint64_t number) {
  std::uint64_t word = 0;
  for (int k = 7; k >= 0; --k, number /= 10) word |= (number % 10) << (8 * k);
  return word;
}

// Every digit in every lane, with the other lanes at 0, at 9 and at random digits; then
// random words, and all 10^8 eight-digit values behind the option.
TEST(Shortcut, ValueOfEightDigitsEqualsTheDigitByDigitValue) {
  std::mt19937_64 random(0x8D16);
  std::vector<std::uint64_t> fills = {0, 99999999};
  for (int i = 0; i < 1000; ++i) fills.push_back(random() % 100000000);
  for (std::uint64_t fill : fills) {
    for (int lane = 0; lane < 8; ++lane) {
      for (std::uint64_t digit = 0; digit < 10; ++digit) {
        std::uint64_t word = digitWord(fill);
        word = (word & ~(std::uint64_t{0xFF} << (8 * lane))) | (digit << (8 * lane));
        ASSERT_EQ(detail::valueOfEightDigits(word), plainValueOfEightDigits(word))
            << "digits " << hexOf(word);
      }
    }
  }
  const std::uint64_t count = testing::kLongSweeps ? 100000000 : 2000000;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t number = testing::kLongSweeps ? i : random() % 100000000;
    ASSERT_EQ(detail::valueOfEightDigits(digitWord(number)), number);
  }
}

// ---- The nine-digits-at-once step of the digit generation ----

TEST(Shortcut, NineDigitsAtOnceEqualNineSingleSteps) {
  const std::uint64_t seed = 0x9D16;
  std::mt19937_64 random(seed);
  const BigInteger unit = BigInteger::powerOfTwo(88);
  const std::uint64_t mask24 = (std::uint64_t{1} << 24) - 1;
  const long count = 300'000 * testing::kSweepScale;
  for (long i = 0; i < count; ++i) {
    detail::UInt128 f;
    switch (i) {
      case 0:
        f = {0, 0};
        break;
      case 1:
        f = {mask24, ~std::uint64_t{0}};
        break;  // 2^88 − 1
      default:
        f = {random() & mask24 >> (random() % 4 == 0 ? random() % 24 : 0), random()};
    }
    BigInteger plain = (BigInteger(f.high) << 64) + BigInteger(f.low);
    std::uint64_t nineSingle = 0;
    for (int step = 0; step < 9; ++step) {
      plain.multiplyAdd(10, 0);
      const std::uint64_t digit = (plain >> 88).low64();
      nineSingle = nineSingle * 10 + digit;
      plain = plain - BigInteger(digit) * unit;
    }
    const detail::UInt128 before = f;
    const std::uint64_t nineAtOnce = detail::nextNineDigits(f);
    ASSERT_EQ(nineAtOnce, nineSingle)
        << "seed " << hexOf(seed) << " F " << hexOf(before.high) << hexOf(before.low);
    ASSERT_TRUE((BigInteger(f.high) << 64) + BigInteger(f.low) == plain)
        << "seed " << hexOf(seed) << " F " << hexOf(before.high) << hexOf(before.low);
  }
}

// ---- The fixed-size copies of the layout ----

// Every exponent X that a double can have (−324 to 308, and on to 324) with thirteen digits
// of every pattern of zero and non-zero digits after the first: the text equals the plain
// layout, and nothing is written beyond the room the copies are allowed.
TEST(Shortcut, LayoutCopiesWriteThePlainLayoutWithinTheirRoom) {
  std::mt19937_64 random(0x1A70);
  for (unsigned pattern = 0; pattern < 4096; ++pattern) {
    std::string g(1, static_cast<char>('1' + random() % 9));
    for (int k = 0; k < 12; ++k)
      g += (pattern >> k) & 1 ? static_cast<char>('1' + random() % 9) : '0';
    const std::uint64_t value = std::stoull(g);
    for (int x = -324; x <= 324; ++x) {
      char room[64];
      std::memset(room, 0x5A, sizeof room);
      const std::size_t length = detail::layOut(room, value, x);
      ASSERT_EQ(std::string(room, length), model::layOut(g, x)) << "G " << g << " X " << x;
      for (std::size_t k = detail::kLayoutRoom; k < sizeof room; ++k)
        ASSERT_EQ(room[k], 0x5A) << "G " << g << " X " << x << ": byte " << k << " written";
    }
  }
}

// ---- The fast path of the scaling chain ----

WideReal randomWide(std::mt19937_64& random) {
  const bool negative = random() % 4 == 0;
  const std::uint64_t top = random();
  const auto low = static_cast<std::uint16_t>(random());
  switch (random() % 8) {
    case 0:
      return makeWideReal(negative, 0, top >> (random() % 64), low);  // subnormal
    case 1:
      return makeWideReal(negative, 1 + static_cast<int>(random() % 0x7FFE), top >> 1,
                          low);  // unnormal
    case 2:
      return makeWideReal(negative, static_cast<int>(random() % 200),
                          top | (std::uint64_t{1} << 63), low);
    case 3:
      return makeWideReal(negative, 0x7FFE - static_cast<int>(random() % 200),
                          top | (std::uint64_t{1} << 63), low);
    case 4:
      return random() % 2 ? WideReal{} : makeWideReal(negative, 0x7FFF, std::uint64_t{1} << 63, 0);
    default:
      return makeWideReal(negative, 1 + static_cast<int>(random() % 0x7FFE),
                          top | (std::uint64_t{1} << 63), low);
  }
}

using model::describe;

// Every n of the tables' reach, −8191 to 8191, each with random values of every kind, both
// with the low word cleared and kept: the fast chain gives the plain chain's bits.
TEST(Shortcut, ScalingFastPathEqualsThePlainChain) {
  const std::uint64_t seed = 0x5CA1E;
  std::mt19937_64 random(seed);
  const int valuesPerN = 12 * static_cast<int>(testing::kSweepScale);
  for (int n = -8191; n <= 8191; ++n) {
    for (int i = 0; i < valuesPerN; ++i) {
      // Mostly values that the chain keeps in range: an exponent field near 16383 − 3.33 n.
      WideReal w = randomWide(random);
      if (i % 2 == 0) {
        const int field =
            std::clamp(16383 - n * 10 / 3 + static_cast<int>(random() % 64) - 32, 1, 0x7FFE);
        w = makeWideReal(w.negative(), field, random() | (std::uint64_t{1} << 63),
                         static_cast<std::uint16_t>(random()));
      }
      const bool clearLowWord = i % 3 == 0;
      ASSERT_EQ(describe(scaleByPowerOfTen(w, n, clearLowWord)),
                describe(model::scaleByPowerOfTen(w, n, clearLowWord)))
          << "seed " << hexOf(seed) << " n " << n << " w " << describe(w);
    }
  }
}

}  // namespace
}  // namespace zendrel
