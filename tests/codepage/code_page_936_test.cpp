// Code page 936 conversion: the bytes of the Windows table, its best-fit mappings and its "?",
// and the UTF-8 reading that typed text and command-line operands go through.

#include "codepage/code_page_936.h"

#include <gtest/gtest.h>

#include <string>

#include "codepage/utf.h"
#include "tests/support/hex.h"

namespace zendrel {
namespace {

using testing::hexBytes;

struct EncodeCase {
  const char* label;
  std::u16string text;
  const char* bytesHex;
};

TEST(ToCodePage936, GivesTheWindowsTablesBytes) {
  const EncodeCase cases[] = {
      {"ASCII", u"1.5e3 x", "312E3565332078"},
      {"full-width digits and signs", u"１２．－＋", "A3B1A3B2A3AEA3ADA3AB"},
      {"ideographic space", u"\u3000", "A1A1"},
      {"Chinese", u"吴结果", "CEE2BDE1B9FB"},
      {"euro sign", u"\u20AC", "80"},
      {"best fit: superscript two", u"\u00B2", "32"},
      {"best fit: yen sign", u"\u00A5", "A3A4"},
      {"best fit: soft hyphen", u"\u00AD", "2D"},
      {"best fit: cent sign", u"\u00A2", "A1E9"},
      {"no mapping: Thai", u"\u0E01", "3F"},
      {"default-ignorable: zero-width space", u"\u200B", "3F"},
      {"default-ignorable: byte order mark", u"\uFEFF", "3F"},
      {"default-ignorable: variation selector", u"\uFE0F", "3F"},
      {"half-width arrows, first and last", u"\uFFE9\uFFEC", "3F3F"},
      {"half-width white circle", u"\uFFEE", "3F"},
      {"lone high surrogate", std::u16string(1, char16_t(0xD800)) + u"1", "3F31"},
      {"lone low surrogate", std::u16string(1, char16_t(0xDC00)), "3F"},
      {"outside the BMP: one \"?\" per UTF-16 unit", u"\U0001F600", "3F3F"},
      {"empty", u"", ""},
  };
  for (const EncodeCase& c : cases) {
    EXPECT_EQ(hexBytes(toCodePage936(c.text)), c.bytesHex) << c.label;
  }
}

TEST(FromCodePage936, ReadsBackWhatWasWritten) {
  for (const std::u16string text : {u"1.5e3 x", u"１２．－＋吴结果", u"\u20AC\u3000", u""}) {
    EXPECT_EQ(fromCodePage936(toCodePage936(text)), text);
  }
  // A lead byte without its trail byte is no character.
  EXPECT_EQ(fromCodePage936("1\xB9"), u"1?");
}

TEST(Utf8ToCodePage936, ConvertsAsTypedTextIsConverted) {
  EXPECT_EQ(hexBytes(utf8ToCodePage936("１２abc")), "A3B1A3B2616263");
  EXPECT_EQ(hexBytes(utf8ToCodePage936("\xC2\xB2")), "32");  // "²"
  // Malformed UTF-8: each maximal ill-formed part becomes one "?".
  EXPECT_EQ(hexBytes(utf8ToCodePage936("1\xFF" "2")), "313F32");
  EXPECT_EQ(hexBytes(utf8ToCodePage936("\xE4\xB8" "5")), "3F35");
}

TEST(Utf8ToUtf16, DecodesWellFormedTextAndReplacesEachIllFormedPart) {
  struct DecodeCase {
    const char* label;
    std::string utf8;
    std::u16string utf16;
  };
  const DecodeCase cases[] = {
      {"ASCII", "a1", u"a1"},
      {"two, three and four bytes", "\xC2\xB2\xE4\xB8\xAD\xF0\x9F\x98\x80", u"\u00B2\u4E2D\U0001F600"},
      {"lone continuation byte", "\x80", u"\uFFFD"},
      {"overlong form", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"truncated at the end", "1\xE4\xB8", u"1\uFFFD"},
      {"truncated before ASCII", "\xF0\x9F\x98x", u"\uFFFDx"},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << c.label;
  }
}

TEST(Utf16ToUtf8, RoundTripsEveryScalarValueAndReplacesLoneSurrogates) {
  for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) continue;
    std::u16string text;
    if (codePoint < 0x10000) {
      text += static_cast<char16_t>(codePoint);
    } else {
      text += static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
      text += static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
    }
    ASSERT_EQ(utf8ToUtf16(utf16ToUtf8(text)), text) << std::hex << static_cast<unsigned>(codePoint);
  }
  EXPECT_EQ(utf16ToUtf8(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace zendrel
