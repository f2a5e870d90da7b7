// utf8ToUtf16 and isValidUtf8 against the definition of UTF-8 written out plainly, and UTF-16
// converted in pieces as it is in one.

#include "codepage/utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "tests/support/hex.h"

namespace zendrel {
namespace {

// The definition of UTF-8, written out plainly: a lead byte's run of high 1 bits gives the
// length of its sequence (ASCII has none), the other bytes are 10xxxxxx, and the value must
// need that length, be no surrogate and be at most U+10FFFF. It shares nothing with the code's
// table of second-byte ranges.
constexpr std::uint32_t kLeastByLength[] = {0, 0, 0x80, 0x800, 0x10000};

std::size_t lengthAnnouncedBy(unsigned char lead) {
  std::size_t length = 0;
  while (length < 8 && (lead & (0x80u >> length)) != 0) ++length;
  return length;
}

bool isUtf8ByDefinition(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const std::size_t length = lengthAnnouncedBy(lead);
    if (length == 0) {
      ++i;
      continue;
    }
    if (length == 1 || length > 4 || bytes.size() - i < length) return false;
    std::uint32_t value = lead & (0xFFu >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      value = value << 6 | (next & 0x3F);
    }
    if (value < kLeastByLength[length] || (value >= 0xD800 && value <= 0xDFFF) ||
        value > 0x10FFFF) {
      return false;
    }
    i += length;
  }
  return true;
}

// Whether a sequence of `length` bytes whose first `taken` bytes give `prefix` can still end in
// a value that needs that length, is no surrogate and is at most U+10FFFF: the values it can
// end in are those from prefix followed by 0 bits to prefix followed by 1 bits.
bool canStillBeWellFormed(std::uint32_t prefix, std::size_t taken, std::size_t length) {
  const std::size_t openBits = 6 * (length - taken);
  const std::uint32_t low = std::max(prefix << openBits, kLeastByLength[length]);
  const std::uint32_t high = std::min(prefix << openBits | ((1u << openBits) - 1), 0x10FFFFu);
  return low <= high && !(low >= 0xD800 && high <= 0xDFFF);
}

// The decoding by the definition: at each byte the longest run that can still begin a
// well-formed sequence is taken; a whole sequence gives its value, a shorter run (at least the
// byte itself) one U+FFFD.
std::u16string utf16ByDefinition(std::string_view bytes) {
  std::u16string out;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const std::size_t length = lengthAnnouncedBy(lead);
    if (length == 0) {
      out += static_cast<char16_t>(lead);
      ++i;
      continue;
    }
    std::uint32_t value = lead & (0xFFu >> (length + 1));
    std::size_t taken = 0;
    if (length >= 2 && length <= 4 && canStillBeWellFormed(value, 1, length)) {
      for (taken = 1; taken < length && i + taken < bytes.size(); ++taken) {
        const auto next = static_cast<unsigned char>(bytes[i + taken]);
        const std::uint32_t longer = value << 6 | (next & 0x3F);
        if ((next & 0xC0) != 0x80 || !canStillBeWellFormed(longer, taken + 1, length)) break;
        value = longer;
      }
    }
    if (taken == length) {
      if (value < 0x10000) {
        out += static_cast<char16_t>(value);
      } else {
        out += static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10));
        out += static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF));
      }
    } else {
      out += kReplacementCharacter;
    }
    i += std::max<std::size_t>(taken, 1);
  }
  return out;
}

// The first input for which `agrees` is false, of: every string of one to three bytes; and
// every lead from 0xE0 with every second byte, the third and fourth at the edges of the
// continuation range and of the values of four-byte sequences, and a fifth byte after.
template <typename Agrees>
std::optional<std::string> firstDisagreement(Agrees agrees) {
  std::string bytes;
  for (int length = 1; length <= 3; ++length) {
    bytes.assign(static_cast<std::size_t>(length), '\0');
    const std::uint32_t count = 1u << (8 * length);
    for (std::uint32_t n = 0; n < count; ++n) {
      for (int k = 0; k < length; ++k) bytes[k] = static_cast<char>(n >> (8 * k));
      if (!agrees(bytes)) return bytes;
    }
  }
  const unsigned char edges[] = {0x7F, 0x80, 0x8F, 0x90, 0xBF, 0xC0};
  for (unsigned lead = 0xE0; lead <= 0xFF; ++lead) {
    for (unsigned second = 0; second <= 0xFF; ++second) {
      for (const unsigned char third : edges) {
        for (const unsigned char fourth : edges) {
          bytes = {static_cast<char>(lead), static_cast<char>(second), static_cast<char>(third),
                   static_cast<char>(fourth), '5'};
          if (!agrees(bytes)) return bytes;
        }
      }
    }
  }
  return std::nullopt;
}

TEST(Utf8ToUtf16, AgreesWithTheDefinition) {
  const std::optional<std::string> bad = firstDisagreement(
      [](std::string_view bytes) { return utf8ToUtf16(bytes) == utf16ByDefinition(bytes); });
  EXPECT_FALSE(bad.has_value()) << "bytes " << testing::hexBytes(*bad);
}

TEST(IsValidUtf8, AgreesWithTheDefinition) {
  const std::optional<std::string> bad = firstDisagreement(
      [](std::string_view bytes) { return isValidUtf8(bytes) == isUtf8ByDefinition(bytes); });
  EXPECT_FALSE(bad.has_value()) << "bytes " << testing::hexBytes(*bad);
}

TEST(IsValidUtf8, AFaultAnywhereInALongLineIsFound) {
  const std::string good = "１２\t＊\t０．５ \xF0\x9F\x98\x80 abc";
  ASSERT_TRUE(isValidUtf8(good));
  for (std::size_t at = 0; at <= good.size(); ++at) {
    std::string bad = good;
    bad.insert(at, "\xA3");
    EXPECT_FALSE(isValidUtf8(bad)) << at;
  }
}

TEST(Utf16ToUtf8, PiecesGiveWhatTheWholeGives) {
  const std::u16string whole = u"1＋\U0001F600\u00B2" + std::u16string(1, char16_t(0xDC00)) +
                               u"x" + std::u16string(1, char16_t(0xD800)) + u"y\U0001F600";
  const std::string expected = "1＋\xF0\x9F\x98\x80\xC2\xB2" "!x!y\xF0\x9F\x98\x80";
  for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
    Utf16ToUtf8 converter("!");
    std::string out;
    converter.convert(std::u16string_view(whole).substr(0, cut), out);
    converter.convert(std::u16string_view(whole).substr(cut), out);
    converter.finish(out);
    EXPECT_EQ(out, expected) << "cut at " << cut;
  }
  EXPECT_EQ(utf16ToUtf8(whole), "1＋\xF0\x9F\x98\x80\xC2\xB2\xEF\xBF\xBDx\xEF\xBF\xBDy\xF0\x9F\x98\x80");
}

TEST(Utf16ToUtf8, AHighSurrogateLeftAtTheEndIsUnpaired) {
  Utf16ToUtf8 converter("!");
  std::string out;
  converter.convert(u"1" + std::u16string(1, char16_t(0xD83D)), out);
  EXPECT_EQ(out, "1");
  converter.finish(out);
  EXPECT_EQ(out, "1!");
}

}  // namespace
}  // namespace zendrel
