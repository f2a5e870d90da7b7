#pragma once
// UInt128: the core's one wide unsigned integer, two 64-bit halves, standard C++ only. It holds
// the 96-bit partial-product sum of wideMultiply (times 2^32), the 96-bit rounding field of
// text reading, the 88-bit fixed-point fraction of the digit generation, the 80-bit digit
// value and the exact intermediate results of the extended arithmetic. Arithmetic is modulo
// 2^128.

#include <bit>
#include <cstdint>

namespace zendrel::detail {

struct UInt128 {
  std::uint64_t high = 0;  // bits 64..127
  std::uint64_t low = 0;   // bits 0..63

  friend constexpr bool operator==(const UInt128&, const UInt128&) = default;
};

constexpr UInt128 widen(std::uint64_t v) { return {0, v}; }

constexpr bool isZero(const UInt128& v) { return v.high == 0 && v.low == 0; }

constexpr int countLeadingZeros(const UInt128& v) {
  return v.high != 0 ? std::countl_zero(v.high) : 64 + std::countl_zero(v.low);
}

constexpr int bitLength(const UInt128& v) { return 128 - countLeadingZeros(v); }

constexpr bool bitAt(const UInt128& v, int i) {  // 0 <= i; false from bit 128 on
  if (i >= 128) return false;
  return i >= 64 ? ((v.high >> (i - 64)) & 1) != 0 : ((v.low >> i) & 1) != 0;
}

// Whether any of bits 0 .. n-1 is set, for any n >= 0.
constexpr bool anyBitBelow(const UInt128& v, int n) {
  if (n >= 128) return !isZero(v);
  if (n >= 64) return v.low != 0 || (n > 64 && (v.high << (128 - n)) != 0);
  return n > 0 && (v.low << (64 - n)) != 0;
}

// v × 2^n for 0 <= n < 128; the bits shifted out of bit 127 are lost.
constexpr UInt128 shiftLeft(const UInt128& v, int n) {
  if (n == 0) return v;
  if (n >= 64) return {v.low << (n - 64), 0};
  return {(v.high << n) | (v.low >> (64 - n)), v.low << n};
}

// floor(v / 2^n) for any n >= 0.
constexpr UInt128 shiftRight(const UInt128& v, int n) {
  if (n == 0) return v;
  if (n >= 128) return {0, 0};
  if (n >= 64) return {0, v.high >> (n - 64)};
  return {v.high >> n, (v.low >> n) | (v.high << (64 - n))};
}

// v / 2^n rounded to odd, for any n >= 0: bit 0 of the result is set when any bit shifted out
// was 1 (a sticky bit).
constexpr UInt128 shiftRightSticky(const UInt128& v, int n) {
  UInt128 r = shiftRight(v, n);
  if (anyBitBelow(v, n)) r.low |= 1;
  return r;
}

constexpr UInt128 add(const UInt128& a, const UInt128& b) {
  const std::uint64_t low = a.low + b.low;
  return {a.high + b.high + (low < a.low ? 1 : 0), low};
}

// The full product of two 64-bit integers, from four 32 × 32-bit partial products.
constexpr UInt128 multiplyFull(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t kMask = 0xFFFFFFFF;
  const std::uint64_t aLow = a & kMask, aHigh = a >> 32, bLow = b & kMask, bHigh = b >> 32;
  const std::uint64_t lowLow = aLow * bLow, lowHigh = aLow * bHigh, highLow = aHigh * bLow;
  const std::uint64_t middle = (lowLow >> 32) + (lowHigh & kMask) + (highLow & kMask);
  return {aHigh * bHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
          (middle << 32) | (lowLow & kMask)};
}

// v × factor + addend for factor, addend < 2^32; the result must stay below 2^128.
constexpr UInt128 multiplyAdd(const UInt128& v, std::uint32_t factor, std::uint32_t addend) {
  const std::uint64_t lowLow = (v.low & 0xFFFFFFFFu) * factor + addend;
  const std::uint64_t lowHigh = (v.low >> 32) * factor + (lowLow >> 32);
  return {v.high * factor + (lowHigh >> 32), (lowHigh << 32) | (lowLow & 0xFFFFFFFFu)};
}

}  // namespace zendrel::detail
