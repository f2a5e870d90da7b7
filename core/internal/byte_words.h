#pragma once
// Bytes of text as one integer word, the first byte in the lowest bits on every host, so that
// word-at-a-time code sees text in its own order; and the word-at-a-time steps of text
// reading, each proved over its whole domain by a test.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zendrel::detail {

constexpr std::uint64_t kEveryByte = 0x0101010101010101u;  // one unit in each of eight bytes
constexpr std::uint64_t kAsciiZeros = 0x30 * kEveryByte;  // eight "0" characters

constexpr std::uint64_t byteSwapped(std::uint64_t word) {
  std::uint64_t swapped = 0;
  for (int i = 0; i < 8; ++i) swapped = (swapped << 8) | ((word >> (8 * i)) & 0xFF);
  return swapped;
}
static_assert(byteSwapped(0x0102030405060708u) == 0x0807060504030201u);

inline std::uint64_t loadEightBytes(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = byteSwapped(word);
  return word;
}

inline std::uint64_t loadFourBytes(const char* p) {
  std::uint32_t word;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big)
    word = static_cast<std::uint32_t>(byteSwapped(word) >> 32);
  return word;
}

// The eight text bytes from p on, the first in the lowest byte, with the bytes at and after end
// read as zero (a zero byte ends a text, so this changes nothing). No byte outside
// [begin, end) is read. Precondition: begin <= p < end.
inline std::uint64_t loadUpToEightBytes(const char* begin, const char* p, const char* end) {
  const std::ptrdiff_t left = end - p;
  if (left >= 8) return loadEightBytes(p);
  if (end - begin >= 8) return loadEightBytes(end - 8) >> (8 * (8 - left));  // 8..56 bits
  // A text under eight bytes: two loads that overlap in the middle, each byte landing where
  // it belongs (a byte read twice is ORed with itself).
  if (left >= 4) return loadFourBytes(p) | (loadFourBytes(end - 4) << (8 * (left - 4)));
  const auto byteAt = [p](std::ptrdiff_t i) {
    return std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
  };
  return byteAt(0) | byteAt(left / 2) | byteAt(left - 1);  // 1 to 3 bytes
}

// Bit 7 of each byte of the result is set where that byte of word is not an ASCII digit.
// x = byte ^ 0x30 is below 10 exactly for a digit; (x | 0x80) − 10 keeps bit 7 exactly when
// the low seven bits of x reach 10, and never borrows from the next byte.
constexpr std::uint64_t nonDigitBytes(std::uint64_t word) {
  const std::uint64_t x = word ^ kAsciiZeros;
  return (((x | (0x80 * kEveryByte)) - 0x0A * kEveryByte) | x) & (0x80 * kEveryByte);
}

// The value of eight digit values 0..9, one a byte, the lowest byte the most significant
// digit. Pairs, then the whole, are combined in place: byte k times 10 plus byte k+1 gives
// the pairs in the even bytes; the two multipliers then gather 10^6, 10^4, 10^2 and 1 times
// pairs 0 to 3 in bits 32..63 (pairs 0 and 2 through 100 + 10^6·2^32, pairs 1 and 3 through
// 1 + 10^4·2^32; the products below bit 32 never carry into it, being below 2^32).
constexpr std::uint64_t valueOfEightDigits(std::uint64_t digitValues) {
  const std::uint64_t pairs = digitValues * 10 + (digitValues >> 8);  // each below 100
  constexpr std::uint64_t kPairs0And2 = 0x000000FF000000FFu;
  const std::uint64_t evenPairs = pairs & kPairs0And2;
  const std::uint64_t oddPairs = (pairs >> 16) & kPairs0And2;
  return (evenPairs * (100 + (1000000ull << 32)) + oddPairs * (1 + (10000ull << 32))) >> 32;
}

}  // namespace zendrel::detail
