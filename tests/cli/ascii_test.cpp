// isAscii reads eight bytes at a time: one byte of 0x80 or more is found at every place of
// every length up to three words and a bit, whatever the text's offset from an eight-byte
// boundary.

#include "cli/ascii.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace zendrel::cli {
namespace {

TEST(IsAscii, FindsAHighByteAtEveryPlaceOfEveryLength) {
  // 7 bytes before the text, so that it starts at every offset from an eight-byte boundary.
  std::string buffer(7 + 27, 'x');
  for (std::size_t offset = 0; offset < 8; ++offset) {
    for (std::size_t length = 0; length + offset <= buffer.size(); ++length) {
      const std::string_view text(buffer.data() + offset, length);
      ASSERT_TRUE(isAscii(text)) << "offset " << offset << ", length " << length;
      for (std::size_t at = 0; at < length; ++at) {
        for (const char high : {'\x80', '\xFF'}) {
          buffer[offset + at] = high;
          EXPECT_FALSE(isAscii(text)) << "offset " << offset << ", length " << length
                                      << ", byte " << at << " 0x" << std::hex
                                      << +static_cast<unsigned char>(high);
          buffer[offset + at] = 'x';
        }
      }
    }
  }
  EXPECT_TRUE(isAscii(std::string_view("\0\x7F\x01 ~", 5)));
}

}  // namespace
}  // namespace zendrel::cli
