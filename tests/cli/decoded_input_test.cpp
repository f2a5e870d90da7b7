// What the batch reader is given: a byte-order mark recognised and dropped wherever the reads
// end, UTF-16 of either byte order turned into UTF-8, and what is not UTF-16 marked as such.

#include "cli/decoded_input.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "memory_streams.h"

namespace zendrel::cli {
namespace {

using testing::ChunkedInput;

const std::string kLittleEndianMark = "\xFF\xFE";
std::string littleEndian(std::u16string_view units) { return testing::utf16WithMark(units, false); }
std::string bigEndian(std::u16string_view units) { return testing::utf16WithMark(units, true); }

struct Reading {
  InputEncoding encoding;
  std::string bytes;
  int error = 0;  // the errno of the read that failed, 0 if the input ended
};

Reading readAll(ByteInput& raw, std::size_t readSize) {
  DecodedInput input(raw);
  Reading reading{input.encoding(), {}};
  std::string buffer(readSize, '\0');
  for (;;) {
    const std::ptrdiff_t count = input.read(buffer.data(), buffer.size());
    if (count < 0) reading.error = errno;
    if (count <= 0) return reading;
    reading.bytes.append(buffer.data(), static_cast<std::size_t>(count));
  }
}

constexpr char16_t kHighSmiley = 0xD83D;  // U+1F600 is D83D DE00
constexpr char16_t kLowSmiley = 0xDE00;

TEST(DecodedInput, DropsTheMarkAndDeliversUtf8WhereverTheReadsEnd) {
  const struct {
    const char* label;
    std::string bytes;
    InputEncoding encoding;
    std::string delivered;
  } cases[] = {
      {"no mark", "1\t+\t2\n", InputEncoding::Unmarked, "1\t+\t2\n"},
      {"empty", "", InputEncoding::Unmarked, ""},
      {"a mark later is text", "1\xEF\xBB\xBF", InputEncoding::Unmarked, "1\xEF\xBB\xBF"},
      {"the start of a UTF-8 mark", "\xEF\xBB" "1", InputEncoding::Unmarked, "\xEF\xBB" "1"},
      {"the start of a UTF-8 mark, then the end", "\xEF\xBB", InputEncoding::Unmarked,
       "\xEF\xBB"},
      {"the first byte of a UTF-16 mark", "\xFE", InputEncoding::Unmarked, "\xFE"},
      {"code page 936", "\xA3\xB1\t*\t2\n", InputEncoding::Unmarked, "\xA3\xB1\t*\t2\n"},
      {"UTF-8 mark", "\xEF\xBB\xBF" "1\t+\t2\n", InputEncoding::MarkedUtf8, "1\t+\t2\n"},
      {"UTF-8 mark alone", "\xEF\xBB\xBF", InputEncoding::MarkedUtf8, ""},
      {"a second UTF-8 mark is text", "\xEF\xBB\xBF\xEF\xBB\xBF", InputEncoding::MarkedUtf8,
       "\xEF\xBB\xBF"},
      {"UTF-16 little end first", littleEndian(u"1\t＋\t２\r\n"), InputEncoding::MarkedUtf16,
       "1\t＋\t２\r\n"},
      {"UTF-16 big end first", bigEndian(u"1\t＋\t２\r\n"), InputEncoding::MarkedUtf16,
       "1\t＋\t２\r\n"},
      {"UTF-16 mark alone", kLittleEndianMark, InputEncoding::MarkedUtf16, ""},
      {"surrogate pair", littleEndian(std::u16string{kHighSmiley, kLowSmiley, u'5'}),
       InputEncoding::MarkedUtf16, "\xF0\x9F\x98\x80" "5"},
      {"unpaired high surrogate before a line end",
       bigEndian(std::u16string{u'1', kHighSmiley, u'\n', u'2'}), InputEncoding::MarkedUtf16,
       "1\xFF\n2"},
      {"unpaired low surrogate", littleEndian(std::u16string{kLowSmiley, u'3'}),
       InputEncoding::MarkedUtf16, "\xFF" "3"},
      {"high surrogate at the end", littleEndian(std::u16string{u'4', kHighSmiley}),
       InputEncoding::MarkedUtf16, "4\xFF"},
      {"a last byte without its partner", littleEndian(u"12") + "3",
       InputEncoding::MarkedUtf16, "12\xFF"},
      {"a UTF-16 mark in the text is U+FEFF", littleEndian(u"\uFEFF1"),
       InputEncoding::MarkedUtf16, "\xEF\xBB\xBF" "1"},
  };
  for (const auto& c : cases) {
    for (const std::size_t chunkSize : {std::size_t{1}, std::size_t{2}, std::size_t{3},
                                        std::size_t{5}, DecodedInput::kBlockSize}) {
      for (const std::size_t readSize : {std::size_t{1}, std::size_t{4}, std::size_t{65536}}) {
        SCOPED_TRACE(std::string(c.label) + ", chunks of " + std::to_string(chunkSize) +
                     ", reads of " + std::to_string(readSize));
        ChunkedInput raw(c.bytes, chunkSize);
        const Reading reading = readAll(raw, readSize);
        EXPECT_EQ(reading.encoding, c.encoding);
        EXPECT_EQ(reading.bytes, c.delivered);
        EXPECT_EQ(reading.error, 0);
      }
    }
  }
}

TEST(DecodedInput, UnitsAreJoinedAcrossBlocks) {
  // Over three blocks, so that block ends fall inside surrogate pairs and, with odd chunk
  // sizes, inside units.
  std::u16string text;
  std::string expected;
  while (text.size() * 2 < 3 * DecodedInput::kBlockSize) {
    text += u"1\t＊\t";
    text += std::u16string{kHighSmiley, kLowSmiley};
    text += u"\r\n";
    expected += "1\t＊\t\xF0\x9F\x98\x80\r\n";
  }
  for (const std::size_t chunkSize : {DecodedInput::kBlockSize - 1, DecodedInput::kBlockSize + 3}) {
    SCOPED_TRACE(chunkSize);
    ChunkedInput raw(bigEndian(text), chunkSize);
    EXPECT_EQ(readAll(raw, 4096).bytes, expected);
  }
}

TEST(DecodedInput, AFailedReadIsPassedOnAfterWhatCameBefore) {
  const struct {
    const char* label;
    std::string bytes;
    std::string delivered;
  } cases[] = {
      {"no mark", "1\t+\t2\n", "1\t+\t2\n"},
      {"while telling the encoding", "\xEF\xBB", "\xEF\xBB"},
      {"UTF-8", "\xEF\xBB\xBF" "1\n", "1\n"},
      {"UTF-16", littleEndian(u"1\n"), "1\n"},
  };
  for (const auto& c : cases) {
    for (const std::size_t chunkSize : {1, 64}) {
      SCOPED_TRACE(std::string(c.label) + ", chunks of " + std::to_string(chunkSize));
      ChunkedInput raw(c.bytes, chunkSize);
      raw.failAtEndWith(EIO);
      const Reading reading = readAll(raw, 16);
      EXPECT_EQ(reading.bytes, c.delivered);
      EXPECT_EQ(reading.error, EIO);
    }
  }
}

}  // namespace
}  // namespace zendrel::cli
