// isValidUtf8 against the definition of UTF-8 written out plainly, and UTF-16 converted in
// pieces as it is in one.

#include "codepage/utf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace zendrel {
namespace {

// The definition, sequence by sequence: the lead byte's high bits give the length, the rest
// are 10xxxxxx, and the value must need that length, be no surrogate and be at most U+10FFFF.
// It shares nothing with the checker's table of second-byte ranges.
bool isUtf8ByDefinition(std::string_view bytes) {
  constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};  // by length
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length = 0;
    while (length < 8 && (lead & (0x80u >> length)) != 0) ++length;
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
    if (value < kLeast[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
      return false;
    }
    i += length;
  }
  return true;
}

TEST(IsValidUtf8, AgreesWithTheDefinitionOnEveryStringOfUpToThreeBytes) {
  std::string bytes;
  for (int length = 1; length <= 3; ++length) {
    bytes.assign(static_cast<std::size_t>(length), '\0');
    const std::uint32_t count = 1u << (8 * length);
    for (std::uint32_t n = 0; n < count; ++n) {
      for (int k = 0; k < length; ++k) bytes[k] = static_cast<char>(n >> (8 * k));
      ASSERT_EQ(isValidUtf8(bytes), isUtf8ByDefinition(bytes))
          << std::hex << "bytes, lowest first: " << n << ", length " << length;
    }
  }
}

TEST(IsValidUtf8, AgreesWithTheDefinitionOnFourByteSequences) {
  // Every lead from 0xE0 and every second byte, with the third and fourth at the edges of the
  // continuation range.
  const unsigned char edges[] = {0x7F, 0x80, 0xBF, 0xC0};
  std::string bytes(4, '\0');
  for (unsigned lead = 0xE0; lead <= 0xFF; ++lead) {
    for (unsigned second = 0; second <= 0xFF; ++second) {
      for (const unsigned char third : edges) {
        for (const unsigned char fourth : edges) {
          bytes = {static_cast<char>(lead), static_cast<char>(second), static_cast<char>(third),
                   static_cast<char>(fourth)};
          ASSERT_EQ(isValidUtf8(bytes), isUtf8ByDefinition(bytes))
              << std::hex << lead << " " << second << " " << +third << " " << +fourth;
        }
      }
    }
  }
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
