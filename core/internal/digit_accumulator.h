#pragma once
// The significant digits of a number turned into their integer value as they are read, up to
// eight digits at a time, with the 25-digit rule and the trailing zeros applied at the end:
// the path from digits to the integer N that textToNumber scales. Internal to the core.

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstdint>

#include "core/internal/byte_words.h"
#include "core/internal/text_to_number_stages.h"
#include "core/internal/uint128.h"

namespace zendrel::detail {

// 10^0 .. 10^19, the powers of ten that fit in 64 bits.
inline constexpr std::array<std::uint64_t, 20> kSmallPowersOfTen = [] {
  std::array<std::uint64_t, 20> powers{};
  std::uint64_t p = 1;
  for (auto& entry : powers) {
    entry = p;
    p *= 10;
  }
  return powers;
}();

// 10^n for 0 <= n <= 19.
constexpr std::uint64_t tenToThe(int n) { return kSmallPowersOfTen[static_cast<std::size_t>(n)]; }

// Up to eight consecutive digits of a text, held as their characters: byte i of bytes, from
// the lowest, is the i-th digit. The bytes from size on belong to whatever follows the digits.
struct DigitChunk {
  std::uint64_t bytes;
  int size;  // 1 to 8

  // The chunk at p: the digits there, up to eight. Precondition: p < end is a digit.
  static DigitChunk at(const char* begin, const char* p, const char* end) {
    const std::uint64_t word = loadUpToEightBytes(begin, p, end);
    const std::uint64_t misses = nonDigitBytes(word);
    return {word, std::countr_zero(misses) / 8};  // 8 when all are digits: countr_zero(0) is 64
  }
  static DigitChunk single(int digitCharacter) {
    return {static_cast<std::uint64_t>(digitCharacter), 1};
  }

  unsigned digit(int i) const { return static_cast<unsigned>((bytes >> (8 * i)) & 0xFF) - '0'; }
  // How many of the digits, from the first, are zeros.
  int leadingZeros() const {
    const std::uint64_t x = bytes ^ kAsciiZeros;  // a zero digit becomes a zero byte
    return x == 0 ? size : std::min(size, std::countr_zero(x) / 8);
  }
  // The integer formed by the first n digits, 1 <= n <= size. Subtracting the character zero
  // from every byte borrows only out of bytes after the digits, and those are shifted out.
  std::uint64_t value(int n) const {
    return valueOfEightDigits((bytes - kAsciiZeros) << (8 * (8 - n)));
  }
};

// Any 19 digits fit in 64 bits: 10^19 − 1 < 2^64.
inline constexpr int kDigitsInUint64 = 19;
// The significant digits that count; a 25th only decides the rounding of the 24th.
inline constexpr int kDigitsUsed = DecimalScan::kMaxDigits - 1;

// The 25-digit rule, the one place that applies it: with 25 digits stored, a 24th digit of 5
// or more gains one (a 9 becomes the value 10, nothing is carried into the 23rd), the 25th is
// dropped whatever it is, and digitExponent grows by one. Returns the 24th digit's new value.
// Precondition: digitCount is 25; afterwards it is 24.
inline unsigned applyTwentyFifthDigitRule(unsigned twentyFourthDigit, int& digitCount,
                                          std::int32_t& digitExponent) {
  assert(digitCount == DecimalScan::kMaxDigits);
  digitCount = kDigitsUsed;
  ++digitExponent;
  return twentyFourthDigit >= 5 ? twentyFourthDigit + 1 : twentyFourthDigit;
}

// The value of the significant digits of a number, built as they are read. The first 19
// digits go into head and the 20th to 24th into tail, so that both stay 64-bit integers; a
// 25th is only counted. Trailing zeros stay in the value until value() takes them out.
class DigitAccumulator {
 public:
  // Appends the first n digits of chunk as digits number taken + 1 onwards
  // (taken + n <= 25).
  void append(const DigitChunk& chunk, int n, int taken) {
    const int intoHead = std::clamp(kDigitsInUint64 - taken, 0, n);
    if (intoHead != 0) head_ = head_ * tenToThe(intoHead) + chunk.value(intoHead);
    const int intoTail = std::min(n, kDigitsUsed - taken);  // never the 25th
    for (int i = intoHead; i < intoTail; ++i) tail_ = tail_ * 10 + chunk.digit(i);
  }

  // The integer N formed by the digits after the 25-digit rule, without its trailing zeros;
  // digitCount and digitExponent are brought along (each dropped digit raises digitExponent).
  // Precondition: digitCount digits were appended, 1 <= digitCount <= 25, the first not 0.
  UInt128 value(int& digitCount, std::int32_t& digitExponent) const {
    std::uint64_t head = head_;
    std::uint64_t tail = tail_;
    bool roundedUp = false;
    if (digitCount == DecimalScan::kMaxDigits) {
      const auto last = static_cast<unsigned>(tail % 10);  // the 24th digit
      const unsigned rounded = applyTwentyFifthDigitRule(last, digitCount, digitExponent);
      roundedUp = rounded != last;
      tail += rounded - last;
    }
    int tailDigits = std::max(digitCount, kDigitsInUint64) - kDigitsInUint64;
    if (!roundedUp) {  // a rounded 24th digit (6 to 10) is never a zero
      for (; tailDigits > 0 && tail % 10 == 0; --tailDigits, --digitCount, ++digitExponent)
        tail /= 10;
      if (tailDigits == 0)  // the first digit is not a zero
        for (; head % 10 == 0; --digitCount, ++digitExponent) head /= 10;
    }
    UInt128 n = widen(head);
    if (tailDigits > 0) {  // head × 10^tailDigits + tail < 10^24 + 10^5 < 2^80
      const auto scale = static_cast<std::uint32_t>(tenToThe(tailDigits));
      n = add(multiplyAdd(n, scale, 0), widen(tail));
    }
    return n;
  }

 private:
  std::uint64_t head_ = 0;
  std::uint64_t tail_ = 0;
};

}  // namespace zendrel::detail
