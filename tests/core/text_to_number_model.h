#pragma once
// The plain model of reading an operand text, stage by stage, for comparison with the fast
// textToNumber: fold the full-width forms, skip white space, scan with the state table, build
// the significand from a digit array, scale with the model's chain of products and attach the
// sign, and round to a double on a 96-bit field numbered b0..b95. Slow on purpose: one byte,
// one digit, one bit at a time, so that each step can be read against the rules it follows.

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/wide_real.h"  // the type only
#include "tests/core/big_integer.h"
#include "tests/core/wide_real_model.h"

namespace zendrel::model {

// ---- Folding ----

inline std::string foldFullWidth(std::string_view text) {
  std::string folded;
  std::size_t i = 0;
  const auto byteAt = [&text](std::size_t k) -> unsigned {
    return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u;  // the end reads as 0
  };
  while (byteAt(i) != 0) {
    const unsigned lead = byteAt(i);
    if (lead < 0x80) {
      folded += static_cast<char>(lead);
      ++i;
      continue;
    }
    const unsigned trail = byteAt(i + 1);
    if (trail == 0) break;  // a lone lead byte at the end is dropped
    i += 2;
    if (lead == 0xA1 && trail == 0xA1)
      folded += ' ';  // ideographic space
    else if (lead == 0xA1 && trail == 0xAB)
      folded += '~';  // fullwidth tilde
    else if (lead == 0xA1 && (trail == 0xEE || trail == 0xEF))
      folded += '*';  // two stars
    else if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE)
      folded += static_cast<char>(trail - 0x80);  // full-width forms of 0x21..0x7E
    else {
      folded += static_cast<char>(lead);
      folded += static_cast<char>(trail);
    }
  }
  return folded;
}

// ---- White space and the scan ----

struct Scan {
  bool negative = false;
  bool sawDigit = false;
  std::array<int, 25> digits{};  // after the 25-digit rule the 24th may hold 10
  int digitCount = 0;
  std::int64_t digitExponent = 0;
  std::uint32_t exponentValue = 0;
  bool exponentNegative = false;
};

enum class State {
  Start,
  AfterSign,
  LeadingZeros,
  Integer,
  PointFirst,
  Fraction,
  ExponentMark,
  ExponentSign,
  ExponentZeros,
  ExponentDigits,
};
enum Column { kNonZeroDigit, kZero, kPoint, kPlus, kMinus, kExponentLetter, kOther, kColumns };

enum class Action {
  Stop,              // the byte and all after it are not part of the number
  StopBeforeLetter,  // nor are the exponent letter and its sign
  Go,                // go to the next state
  GoAndReadAgain,    // go to the next state, where the same byte is read again
  SetNegativeAndGo,
  SetExponentNegativeAndGo,
  Stay,
  IntegerRuleAndStay,
  FractionRuleAndStay,
  FractionZeroAndStay,  // the fraction rule once a digit is stored, else digitExponent − 1
  AccumulateAndStay,
};

struct Cell {
  Action action;
  State next;
};

inline constexpr int kStates = 10;

// The scan's state table: one row per state, one column per byte class.
inline constexpr Cell kScanTable[kStates][kColumns] = {
    // Start
    {{Action::GoAndReadAgain, State::Integer},      // 1 to 9
     {Action::Go, State::LeadingZeros},             // 0
     {Action::Go, State::PointFirst},               // point
     {Action::Go, State::AfterSign},                // plus
     {Action::SetNegativeAndGo, State::AfterSign},  // minus
     {Action::Stop, State::Start},                  // E e D d
     {Action::Stop, State::Start}},                 // other
    // AfterSign
    {{Action::GoAndReadAgain, State::Integer},  // 1 to 9
     {Action::Go, State::LeadingZeros},         // 0
     {Action::Go, State::PointFirst},           // point
     {Action::Stop, State::Start},              // plus
     {Action::Stop, State::Start},              // minus
     {Action::Stop, State::Start},              // E e D d
     {Action::Stop, State::Start}},             // other
    // LeadingZeros
    {{Action::GoAndReadAgain, State::Integer},  // 1 to 9
     {Action::Stay, State::LeadingZeros},       // 0
     {Action::Go, State::Fraction},             // point
     {Action::Stop, State::Start},              // plus
     {Action::Stop, State::Start},              // minus
     {Action::Go, State::ExponentMark},         // E e D d
     {Action::Stop, State::Start}},             // other
    // Integer
    {{Action::IntegerRuleAndStay, State::Integer},  // 1 to 9
     {Action::IntegerRuleAndStay, State::Integer},  // 0
     {Action::Go, State::Fraction},                 // point
     {Action::Stop, State::Start},                  // plus
     {Action::Stop, State::Start},                  // minus
     {Action::Go, State::ExponentMark},             // E e D d
     {Action::Stop, State::Start}},                 // other
    // PointFirst
    {{Action::GoAndReadAgain, State::Fraction},  // 1 to 9
     {Action::GoAndReadAgain, State::Fraction},  // 0
     {Action::Stop, State::Start},               // point
     {Action::Stop, State::Start},               // plus
     {Action::Stop, State::Start},               // minus
     {Action::Stop, State::Start},               // E e D d
     {Action::Stop, State::Start}},              // other
    // Fraction
    {{Action::FractionRuleAndStay, State::Fraction},  // 1 to 9
     {Action::FractionZeroAndStay, State::Fraction},  // 0
     {Action::Stop, State::Start},                    // point
     {Action::Stop, State::Start},                    // plus
     {Action::Stop, State::Start},                    // minus
     {Action::Go, State::ExponentMark},               // E e D d
     {Action::Stop, State::Start}},                   // other
    // ExponentMark
    {{Action::GoAndReadAgain, State::ExponentDigits},          // 1 to 9
     {Action::Go, State::ExponentZeros},                       // 0
     {Action::StopBeforeLetter, State::Start},                 // point
     {Action::Go, State::ExponentSign},                        // plus
     {Action::SetExponentNegativeAndGo, State::ExponentSign},  // minus
     {Action::StopBeforeLetter, State::Start},                 // E e D d
     {Action::StopBeforeLetter, State::Start}},                // other
    // ExponentSign
    {{Action::GoAndReadAgain, State::ExponentDigits},  // 1 to 9
     {Action::Go, State::ExponentZeros},               // 0
     {Action::StopBeforeLetter, State::Start},         // point
     {Action::StopBeforeLetter, State::Start},         // plus
     {Action::StopBeforeLetter, State::Start},         // minus
     {Action::StopBeforeLetter, State::Start},         // E e D d
     {Action::StopBeforeLetter, State::Start}},        // other
    // ExponentZeros
    {{Action::GoAndReadAgain, State::ExponentDigits},  // 1 to 9
     {Action::Stay, State::ExponentZeros},             // 0
     {Action::Stop, State::Start},                     // point
     {Action::Stop, State::Start},                     // plus
     {Action::Stop, State::Start},                     // minus
     {Action::Stop, State::Start},                     // E e D d
     {Action::Stop, State::Start}},                    // other
    // ExponentDigits
    {{Action::AccumulateAndStay, State::ExponentDigits},  // 1 to 9
     {Action::AccumulateAndStay, State::ExponentDigits},  // 0
     {Action::Stop, State::Start},                        // point
     {Action::Stop, State::Start},                        // plus
     {Action::Stop, State::Start},                        // minus
     {Action::Stop, State::Start},                        // E e D d
     {Action::Stop, State::Start}},                       // other
};

inline Column columnOf(unsigned byte) {
  if (byte >= '1' && byte <= '9') return kNonZeroDigit;
  if (byte == '0') return kZero;
  if (byte == '.') return kPoint;
  if (byte == '+') return kPlus;
  if (byte == '-') return kMinus;
  if (byte == 'E' || byte == 'e' || byte == 'D' || byte == 'd') return kExponentLetter;
  return kOther;  // the terminating zero included
}

inline bool isWhiteSpace(unsigned byte) { return byte == 0x20 || (byte >= 0x09 && byte <= 0x0D); }

inline constexpr int kMaxStoredDigits = 25;
inline constexpr std::uint32_t kExponentSaturation = 5201;  // stands for every magnitude > 5200

// Reads the folded bytes: white space first, then the state machine.
inline Scan scanDecimal(std::string_view folded) {
  Scan scan;
  std::size_t i = 0;
  const auto byteAt = [&folded](std::size_t k) -> unsigned {
    return k < folded.size() ? static_cast<unsigned char>(folded[k]) : 0u;
  };
  while (byteAt(i) != 0 && isWhiteSpace(byteAt(i))) ++i;
  State state = State::Start;
  for (;;) {
    const unsigned byte = byteAt(i);
    const int digit = static_cast<int>(byte) - '0';
    const Cell cell = kScanTable[static_cast<int>(state)][columnOf(byte)];
    const auto enter = [&scan](State next) {
      if (next == State::LeadingZeros || next == State::Integer || next == State::Fraction)
        scan.sawDigit = true;
    };
    switch (cell.action) {
      case Action::Stop:
      case Action::StopBeforeLetter:  // exponentValue is still 0
        return scan;
      case Action::Go:
        enter(cell.next);
        state = cell.next;
        ++i;
        break;
      case Action::GoAndReadAgain:
        enter(cell.next);
        state = cell.next;
        break;
      case Action::SetNegativeAndGo:
        scan.negative = true;
        state = cell.next;
        ++i;
        break;
      case Action::SetExponentNegativeAndGo:
        scan.exponentNegative = true;
        state = cell.next;
        ++i;
        break;
      case Action::Stay:
        ++i;
        break;
      case Action::IntegerRuleAndStay:
        if (scan.digitCount < kMaxStoredDigits)
          scan.digits[static_cast<std::size_t>(scan.digitCount++)] = digit;
        else
          ++scan.digitExponent;
        ++i;
        break;
      case Action::FractionZeroAndStay:
        if (scan.digitCount == 0) {
          --scan.digitExponent;
          ++i;
          break;
        }
        [[fallthrough]];
      case Action::FractionRuleAndStay:
        if (scan.digitCount < kMaxStoredDigits) {
          scan.digits[static_cast<std::size_t>(scan.digitCount++)] = digit;
          --scan.digitExponent;
        }
        ++i;
        break;
      case Action::AccumulateAndStay:
        if (scan.exponentValue != kExponentSaturation) {
          scan.exponentValue = scan.exponentValue * 10 + static_cast<std::uint32_t>(digit);
          if (scan.exponentValue > 5200) scan.exponentValue = kExponentSaturation;
        }
        ++i;
        break;
    }
  }
}

// ---- The significand ----

// The 25-digit rule: with 25 digits stored, a 24th digit of 5 or more gains one (a 9 becomes
// the value 10, nothing is carried), the 25th is dropped whatever it is, and digitExponent
// grows by one.
inline void roundAtTheTwentyFourthDigit(Scan& scan) {
  if (scan.digitCount != kMaxStoredDigits) return;
  if (scan.digits[23] >= 5) scan.digits[23] += 1;
  scan.digitCount = 24;
  scan.digitExponent += 1;
}

inline void dropTrailingZeros(Scan& scan) {
  while (scan.digits[static_cast<std::size_t>(scan.digitCount - 1)] == 0) {
    --scan.digitCount;
    ++scan.digitExponent;
  }
}

// N = the digits as an integer (a digit of value 10 adds 10); below 2^80 after the 25-digit
// rule.
inline BigInteger valueOfDigits(const std::array<int, 25>& digits, int digitCount) {
  BigInteger n;
  for (int i = 0; i < digitCount; ++i)
    n.multiplyAdd(10, static_cast<std::uint32_t>(digits[static_cast<std::size_t>(i)]));
  return n;
}

// N as a Wide: sign 0, N shifted left until its top bit is bit 79, the biased exponent 16383
// plus the bit length of N minus 1.
inline Wide digitsToWide(const std::array<int, 25>& digits, int digitCount) {
  const BigInteger n = valueOfDigits(digits, digitCount);
  const int length = n.bitLength();
  return {false, kBias + length - 1, n << (kTopBit + 1 - length)};
}

// ---- To a double: the 53-bit rule ----

// The field b0..b95, b0 first: b0..b79 the significand, b80..b95 zero.
using Field = std::array<int, 96>;

inline Field fieldOf(const Wide& x) {
  Field f{};
  for (int i = 0; i <= kTopBit; ++i)
    f[static_cast<std::size_t>(i)] = x.significand.bit(kTopBit - i) ? 1 : 0;
  return f;
}

// The 53-bit rule. Returns whether the carry ran out of b0.
inline bool applyTheFiftyThreeBitRule(Field& f) {
  bool anyOfB55On = false;
  for (int i = 55; i < 96; ++i) anyOfB55On = anyOfB55On || f[static_cast<std::size_t>(i)] == 1;
  bool carryOut = false;
  if (f[53] == 1 && anyOfB55On) {
    int i = 52;
    while (i >= 0 && f[static_cast<std::size_t>(i)] == 1) f[static_cast<std::size_t>(i--)] = 0;
    if (i >= 0)
      f[static_cast<std::size_t>(i)] = 1;
    else
      carryOut = true;
  }
  for (int i = 54; i < 96; ++i) f[static_cast<std::size_t>(i)] = 0;
  return carryOut;
}

inline std::uint64_t bitsOf(const Field& f, int first, int last) {  // f[first..last], first on top
  std::uint64_t v = 0;
  for (int i = first; i <= last; ++i)
    v = (v << 1) | static_cast<std::uint64_t>(f[static_cast<std::size_t>(i)]);
  return v;
}

inline constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
inline constexpr std::uint64_t kInfinity = 0x7FF0000000000000u;

inline std::uint64_t wideToDoubleBits(const Wide& x) {
  const std::uint64_t sign = x.negative ? kSign : 0;
  const int biased = x.exponentField;
  if (biased == 0) return sign;  // zero or a subnormal WideReal
  int e = biased - kBias;
  const int e0 = e;
  const Field f0 = fieldOf(x);
  Field f = f0;
  if (applyTheFiftyThreeBitRule(f)) ++e;  // b0..b52 are all 0: the significand is 1.0
  if (e < -1076) return sign;
  if (e <= -1023) {
    Field shifted{};
    const int by = -1023 - e0;
    for (int i = 0; i + by < 96; ++i)
      shifted[static_cast<std::size_t>(i + by)] = f0[static_cast<std::size_t>(i)];
    applyTheFiftyThreeBitRule(shifted);
    return sign | bitsOf(shifted, 0, 51);  // b52 dropped without rounding; exponent field 0
  }
  if (e >= 1024) return sign | kInfinity;
  return sign | (static_cast<std::uint64_t>(e + 1023) << 52) | bitsOf(f, 1, 52);
}

inline std::uint64_t wideToDoubleBits(const WideReal& x) {
  return wideToDoubleBits(fromWideReal(x));
}

// ---- The whole reading ----

inline constexpr std::int64_t kScaleLimit = 5200;

inline std::uint64_t textToNumberBits(std::string_view text) {
  Scan scan = scanDecimal(foldFullWidth(text));
  if (!scan.sawDigit) return 0;  // +0, also after a minus sign
  roundAtTheTwentyFourthDigit(scan);
  const std::uint64_t sign = scan.negative ? kSign : 0;
  if (scan.digitCount == 0) return sign;  // zeros only
  dropTrailingZeros(scan);
  const Wide n = digitsToWide(scan.digits, scan.digitCount);
  const std::int64_t p = scan.digitExponent + (scan.exponentNegative ? -1 : 1) *
                                                  static_cast<std::int64_t>(scan.exponentValue);
  if (p > kScaleLimit) return sign | kInfinity;
  if (p < -kScaleLimit) return sign;
  Wide x = scaleByPowerOfTen(n, static_cast<int>(p), true);
  x.negative = scan.negative;
  return wideToDoubleBits(x);
}

}  // namespace zendrel::model
