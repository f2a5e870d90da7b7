#include "core/text_to_number.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

#include "core/internal/digit_accumulator.h"
#include "core/internal/double_bits.h"
#include "core/internal/text_to_number_stages.h"
#include "core/internal/uint128.h"

namespace zendrel {

namespace {

using detail::DecimalScan;
using detail::DigitAccumulator;
using detail::DigitChunk;
using detail::tenToThe;
using detail::UInt128;

// The ASCII byte a code page 936 pair folds to, or 0 when the pair stays as it is.
constexpr char foldedPair(unsigned char lead, unsigned char trail) {
  if (lead == 0xA1) {
    switch (trail) {
      case 0xA1: return ' ';  // ideographic space
      case 0xAB: return '~';  // fullwidth tilde
      case 0xEE: return '*';  // white star
      case 0xEF: return '*';  // black star
      default: return 0;
    }
  }
  if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE)  // full-width forms of 0x21..0x7E
    return static_cast<char>(trail - 0x80);
  return 0;
}

constexpr bool isDigit(int c) { return c >= '0' && c <= '9'; }
constexpr bool isWhiteSpace(int c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }
constexpr bool isExponentLetter(int c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// Yields the bytes of a text as its folded copy would hold them, without making the copy.
// Bytes of an unfolded pair come out as they are.
class FoldingReader {
 public:
  explicit FoldingReader(std::string_view text)
      : begin_(text.data()), next_(text.data()), end_(text.data() + text.size()) {
    advance();
  }
  // The current byte, or -1 at the end of the text.
  int peek() const { return current_; }
  // A byte 0x01..0x7F stands for itself, also as the second byte of an unfolded pair; only
  // the end, a zero byte and a byte of 0x80 or more need more.
  void advance() {
    at_ = next_;
    if (next_ != end_) {
      const auto byte = static_cast<unsigned char>(*next_);
      if (byte - 1u < 0x7Fu) {
        ++next_;
        current_ = byte;
        trailPending_ = false;
        return;
      }
    }
    advanceSlowly();
  }
  // Advances when condition holds, and otherwise stays. Whether a sign is there is as good as
  // random, so for a current byte that is one ASCII byte of the text (nearly always) the step
  // is taken either way, from the next byte or from the current one again, rather than
  // branched around. Read again, only such a byte comes out as it was.
  void advanceIf(bool condition) {
    const bool oneAsciiByte = next_ - at_ == 1 && current_ < 0x80 && !trailPending_;
    if (!oneAsciiByte) {
      if (condition) advance();
      return;
    }
    next_ = at_ + (condition ? 1 : 0);
    advance();
  }
  // Precondition: the current byte is a digit. The digits from it on as the folded copy holds
  // them, up to eight: ASCII digit bytes of the text, which fold to themselves, or a folded
  // full-width digit alone.
  DigitChunk digitChunk() const {
    return foldedPairIsCurrent() ? DigitChunk::single(current_)
                                 : DigitChunk::at(begin_, at_, end_);
  }
  // Moves past the first n digits of digitChunk(), 1 <= n <= its size.
  void skip(int n) {
    if (!foldedPairIsCurrent()) next_ = at_ + n;
    advance();
  }

 private:
  bool foldedPairIsCurrent() const { return next_ - at_ == 2; }

  void advanceSlowly() {
    if (next_ == end_ || *next_ == '\0') {
      current_ = -1;
      return;
    }
    const auto lead = static_cast<unsigned char>(*next_++);
    if (trailPending_) {  // the second byte of an unfolded pair comes out as it is
      current_ = lead;
      trailPending_ = false;
      return;
    }
    if (next_ == end_ || *next_ == '\0') {  // a lone lead byte at the end is dropped
      current_ = -1;
      return;
    }
    const auto trail = static_cast<unsigned char>(*next_);
    if (const char ascii = foldedPair(lead, trail); ascii != 0) {
      ++next_;
      current_ = static_cast<unsigned char>(ascii);
    } else {
      current_ = lead;
      trailPending_ = true;  // next_ stays on the second byte
    }
  }

  const char* begin_;
  const char* at_ = nullptr;  // the first text byte of the current byte
  const char* next_;          // the first text byte after it
  const char* end_;
  int current_ = -1;
  bool trailPending_ = false;
};

// Yields the bytes of an already folded text up to its first zero byte.
class PlainReader {
 public:
  explicit PlainReader(std::string_view text) : text_(text) {}
  int peek() const {
    return pos_ < text_.size() && text_[pos_] != '\0' ? static_cast<unsigned char>(text_[pos_])
                                                      : -1;
  }
  void advance() { ++pos_; }
  void advanceIf(bool condition) { pos_ += condition ? 1 : 0; }
  // Precondition: the current byte is a digit. The digits from it on, up to eight.
  DigitChunk digitChunk() const {
    return DigitChunk::at(text_.data(), text_.data() + pos_, text_.data() + text_.size());
  }
  // Moves past the first n digits of digitChunk().
  void skip(int n) { pos_ += static_cast<std::size_t>(n); }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// digitExponent saturates here, 2^16 short of the 32-bit range: the later adjustments (an
// explicit exponent of at most 5201, at most 25 digits, a chunk of 8) cannot overflow, and any
// value this far out scales past the ±5200 limits just the same. Below it, for every text
// shorter than 2^31 − 2^16 bytes, the count is exact.
constexpr std::int32_t kDigitExponentLimit = std::numeric_limits<std::int32_t>::max() - (1 << 16);

// What textToNumber reads: the fields of DecimalScan, with the digits turned into their
// value as they are read rather than stored one by one.
struct NumberScan {
  bool negative = false;
  bool sawDigit = false;
  DigitAccumulator digits;
  int digitCount = 0;
  std::int32_t digitExponent = 0;
  std::uint32_t exponentValue = 0;
  bool exponentNegative = false;
};

// Keeps the first n digits of chunk; digitCount + n <= 25.
void storeDigits(DecimalScan& scan, const DigitChunk& chunk, int n) {
  for (int i = 0; i < n; ++i)
    scan.digits[static_cast<std::size_t>(scan.digitCount++)] =
        static_cast<std::uint8_t>(chunk.digit(i));
}
inline void storeDigits(NumberScan& scan, const DigitChunk& chunk, int n) {
  scan.digits.append(chunk, n, scan.digitCount);
  scan.digitCount += n;
}

// The integer rule for a chunk of digits: while fewer than 25 are kept, a digit is kept;
// every later one raises digitExponent instead, up to the limit.
template <class Scan>
void takeIntegerDigits(Scan& scan, const DigitChunk& chunk) {
  const int kept = std::min(chunk.size, DecimalScan::kMaxDigits - scan.digitCount);
  if (kept != 0) storeDigits(scan, chunk, kept);
  scan.digitExponent = std::min(scan.digitExponent + (chunk.size - kept), kDigitExponentLimit);
}

// The fraction rule for a chunk of digits: while fewer than 25 are kept, a digit is kept and
// lowers digitExponent; every later one is ignored.
template <class Scan>
void takeFractionDigits(Scan& scan, const DigitChunk& chunk) {
  const int kept = std::min(chunk.size, DecimalScan::kMaxDigits - scan.digitCount);
  if (kept == 0) return;
  storeDigits(scan, chunk, kept);
  scan.digitExponent -= kept;
}

// Hands every chunk of digits from the current byte on to take, and moves past them.
template <class Reader, class Take>
inline void readDigits(Reader& in, Take take) {
  while (isDigit(in.peek())) {
    const DigitChunk chunk = in.digitChunk();
    take(chunk);
    in.skip(chunk.size);
  }
}

// Moves past the zeros from the current byte on, calling counted(n) for each stretch of n.
template <class Reader, class Counted>
inline void skipZeros(Reader& in, Counted counted) {
  while (in.peek() == '0') {
    const int zeros = in.digitChunk().leadingZeros();
    counted(zeros);
    in.skip(zeros);
  }
}

// The exponent magnitude that stands for every magnitude above the limit.
constexpr std::uint64_t kSaturatedExponent = DecimalScan::kExponentLimit + 1;

// Moves past a "+" or "-" at the current byte, if there is one; returns whether it was "-".
// Tested with | rather than ||, which would be compiled to a branch.
template <class Reader>
inline bool takeSign(Reader& in) {
  const int c = in.peek();
  in.advanceIf((c == '+') | (c == '-'));
  return c == '-';
}

// Reads the explicit exponent after an exponent letter. Nothing is taken (the number ends
// before the letter) unless a digit follows the letter or its sign.
template <class Reader, class Scan>
inline void scanExponent(Reader& in, Scan& scan) {
  in.advance();  // the letter: Exponent mark
  scan.exponentNegative = takeSign(in);  // Exponent sign; no effect unless a digit follows
  if (!isDigit(in.peek())) return;  // stop, before the letter
  // Exponent zeros and Exponent digits: accumulate, saturating.
  // Once above the limit the value stays at limit + 1 whatever digits follow, so the value
  // is the smaller of the digits' integer and limit + 1.
  std::uint64_t value = 0;  // at most 5200 · 10^8 + 10^8 on the way, far below 2^64
  readDigits(in, [&value](const DigitChunk& chunk) {
    if (value < kSaturatedExponent) {
      value = value * tenToThe(chunk.size) + chunk.value(chunk.size);
      value = std::min(value, kSaturatedExponent);
    }
  });
  scan.exponentValue = static_cast<std::uint32_t>(value);
}

// The scan's state machine, a stretch of code per state of its table: Start and After sign,
// then Leading zeros and Integer, or Point first; Fraction; and the exponent states in
// scanExponent. The states that only pass digits on are folded into the loops that take them.
template <class Scan, class Reader>
Scan scanNumber(Reader& in) {
  Scan scan;
  while (isWhiteSpace(in.peek())) in.advance();  // white space, before Start
  // Start: a sign goes to After sign, which reads on as Start does without a second sign.
  scan.negative = takeSign(in);
  if (in.peek() == '.') {
    // Point first: only a digit goes on, to Fraction, where it is read again.
    in.advance();
    if (!isDigit(in.peek())) return scan;
  } else {
    if (!isDigit(in.peek())) return scan;  // Start or After sign: stop, no number
    scan.sawDigit = true;
    // Leading zeros: stay on "0"; the first other digit goes to Integer, read again.
    skipZeros(in, [](int) {});
    // Integer: the integer rule for every digit.
    readDigits(in, [&scan](const DigitChunk& chunk) { takeIntegerDigits(scan, chunk); });
    if (in.peek() != '.') {  // Leading zeros or Integer: a letter goes to Exponent mark
      if (isExponentLetter(in.peek())) scanExponent(in, scan);
      return scan;
    }
    in.advance();  // the point: to Fraction
  }
  // Fraction: zeros before its first significant digit only move the exponent; then the
  // fraction rule for every digit; a letter goes to Exponent mark.
  scan.sawDigit = true;
  if (scan.digitCount == 0) {
    skipZeros(in, [&scan](int zeros) {
      scan.digitExponent = std::max(scan.digitExponent - zeros, -kDigitExponentLimit);
    });
  }
  readDigits(in, [&scan](const DigitChunk& chunk) { takeFractionDigits(scan, chunk); });
  if (isExponentLetter(in.peek())) scanExponent(in, scan);
  return scan;
}


// ---- To a double: the 53-bit rule ----

// The rounding field b0..b95 of a WideReal: b0..b79 its significand, b80..b95 zero. It is held
// with b0 at bit 95 of a UInt128, so that bj is bit 95 − j.
constexpr int kFieldTop = 95;  // the bit that holds b0
constexpr std::uint64_t kB53 = std::uint64_t{1} << (kFieldTop - 53);        // bit 42
constexpr std::uint64_t kB52Unit = std::uint64_t{1} << (kFieldTop - 52);    // bit 43
constexpr std::uint64_t kB55AndAfter = (std::uint64_t{1} << (kFieldTop - 54)) - 1;  // bits 0..40

inline UInt128 roundingFieldOf(const WideReal& x) {
  return {x.high, (std::uint64_t{x.middle} << 32) | (std::uint64_t{x.low} << 16)};
}

// The 53-bit rule: one unit is added at b52 when b53 is set and some bit of b55..b95 is set
// (b54 takes no part), the carry running toward b0; then every bit after b53 is cleared.
// Returns whether the carry ran out of b0 (b0..b52 are then all zero).
inline bool applyFiftyThreeBitRule(UInt128& f) {
  // Combined as numbers, not as conditions: the data decide at random, and a condition would
  // be compiled to a branch.
  const std::uint64_t half = (f.low & kB53) >> (kFieldTop - 53);
  const auto beyond = static_cast<std::uint64_t>((f.low & kB55AndAfter) != 0);
  const std::uint64_t sum = f.low + (half & beyond) * kB52Unit;
  f.high += sum < f.low ? 1 : 0;
  f.low = sum & ~(kB53 - 1);
  return (f.high >> 32) != 0;  // bit 96: the carry beyond b0
}

// b1..b52 (bits 94..43) and b0..b51 (bits 95..44) of the field, the fraction field of a normal
// and of a subnormal double.
constexpr std::uint64_t fieldBits1To52(const UInt128& f) {
  return ((f.high & 0x7FFFFFFFu) << 21) | (f.low >> (kFieldTop - 52));
}
constexpr std::uint64_t fieldBits0To51(const UInt128& f) {
  return ((f.high & 0xFFFFFFFFu) << 20) | (f.low >> (kFieldTop - 51));
}

double signedZero(bool negative) { return std::bit_cast<double>(detail::signBitOf(negative)); }
double signedInfinity(bool negative) {
  return std::bit_cast<double>(detail::kInfinityBits | detail::signBitOf(negative));
}

// The exponents e = E − 16383 at which a double stops being normal and stops being anything.
constexpr int kSmallestNormalExponent = 1 - detail::kDoubleBias;        // −1022
// −1076 = −1022 − 54: below it the subnormal path would shift b0 beyond b53.
constexpr int kBelowSubnormals = kSmallestNormalExponent - 54;
constexpr int kOverflowExponent = detail::kDoubleBias + 1;              // 1024

// wideToDouble of |x| with the sign given apart: the 53-bit cut of text reading, on the
// normal path and on the subnormal one.
inline double cutToDoubleByFiftyThreeBitRule(const WideReal& x, bool negative) {
  const int biased = x.exponentField();
  if (biased == 0) return signedZero(negative);
  const int e0 = biased - WideReal::kBias;

  const UInt128 f0 = roundingFieldOf(x);
  UInt128 f = f0;
  int e = e0;
  const bool carried = applyFiftyThreeBitRule(f);
  if (carried) ++e;  // the significand is now 1.0, its leading 1 being the carry

  std::uint64_t fraction;
  std::uint64_t exponentField;
  if (e < kBelowSubnormals) return signedZero(negative);
  if (e < kSmallestNormalExponent) {
    // Subnormal: F0 shifted right by −1023 − e0 (0..53 positions, bits beyond b95 lost), the
    // rule applied at b52 of the shifted field, b0..b51 kept and b52 dropped unrounded.
    f = detail::shiftRight(f0, kSmallestNormalExponent - 1 - e0);
    applyFiftyThreeBitRule(f);
    fraction = fieldBits0To51(f);
    exponentField = 0;
  } else if (e >= kOverflowExponent) {
    return signedInfinity(negative);
  } else {
    fraction = carried ? 0 : fieldBits1To52(f);
    exponentField = static_cast<std::uint64_t>(e + detail::kDoubleBias);
  }
  return std::bit_cast<double>(detail::signBitOf(negative) |
                               (exponentField << detail::kFractionBits) | fraction);
}

// ---- The significand as a WideReal ----

// The integer n (2^64 <= n < 2^80) as a normalised WideReal, exactly.
WideReal wideOfLongInteger(UInt128 n) {
  const int length = detail::bitLength(n);
  const UInt128 top = detail::shiftLeft(n, 128 - length);  // b0 at bit 127, exactly
  return makeWideReal(false, WideReal::kBias + length - 1, top.high,
                      static_cast<std::uint16_t>(top.low >> 48));
}

// The integer n (1 <= n < 2^80) as a normalised WideReal, exactly: b0 set, the biased exponent
// 16383 plus the bit length of n minus 1.
inline WideReal wideOfInteger(UInt128 n) {
  if (n.high == 0) {  // up to 19 digits, nearly always: the whole value is the top 64 bits
    const int zeros = std::countl_zero(n.low);
    return makeWideReal(false, WideReal::kBias + 63 - zeros, n.low << zeros, 0);
  }
  return wideOfLongInteger(n);
}

// ---- Scaling and sign ----

constexpr std::int32_t kScaleLimit = DecimalScan::kExponentLimit;  // beyond ±5200: no arithmetic

double numberOf(const NumberScan& scan) {
  if (!scan.sawDigit) return 0.0;
  if (scan.digitCount == 0) return signedZero(scan.negative);
  int digitCount = scan.digitCount;
  std::int32_t digitExponent = scan.digitExponent;
  const WideReal x = wideOfInteger(scan.digits.value(digitCount, digitExponent));

  const auto exponent = static_cast<std::int32_t>(scan.exponentValue);
  const std::int32_t p = digitExponent + (scan.exponentNegative ? -exponent : exponent);
  if (p > kScaleLimit) return signedInfinity(scan.negative);
  if (p < -kScaleLimit) return signedZero(scan.negative);
  return cutToDoubleByFiftyThreeBitRule(scaleByPowerOfTen(x, p, true), scan.negative);
}

}  // namespace

namespace detail {

Text foldFullWidth(std::string_view text) {
  Text folded;
  FoldingReader in(text);
  for (; in.peek() >= 0; in.advance()) folded.push_back(static_cast<char>(in.peek()));
  return folded;
}

DecimalScan scanDecimal(std::string_view folded) {
  PlainReader in(folded);
  return scanNumber<DecimalScan>(in);
}

double wideToDouble(const WideReal& x) { return cutToDoubleByFiftyThreeBitRule(x, x.negative()); }

}  // namespace detail

double textToNumber(std::string_view text) {
  FoldingReader in(text);
  return numberOf(scanNumber<NumberScan>(in));
}

}  // namespace zendrel
