// Prints code page 936 conversions one per line, so that the tables of two builds can be
// compared byte for byte:
//   (no argument)  every BMP code point written, as "XXXX<TAB>hexbytes";
//   reading        every lone byte and every byte pair read, as "hexbytes<TAB>utf16 units";
//   beyond-bmp     every code point beyond the BMP written, as "XXXXXX<TAB>hexbytes", then
//                  texts that mix surrogates, paired and lone, with characters.

#include <cstdio>
#include <cstring>
#include <string>

#include "codepage/code_page_936.h"

namespace {

void printBytes(const std::string& bytes) {
  for (unsigned char byte : bytes) std::printf("%02X", byte);
}

void printUnits(const std::u16string& text) {
  for (char16_t unit : text) std::printf(" %04X", static_cast<unsigned>(unit));
}

void writeBmp() {
  for (unsigned codePoint = 0; codePoint <= 0xFFFF; ++codePoint) {
    std::printf("%04X\t", codePoint);
    printBytes(zendrel::toCodePage936(std::u16string(1, static_cast<char16_t>(codePoint))));
    std::printf("\n");
  }
}

void readBytes() {
  for (unsigned first = 0; first <= 0xFF; ++first) {
    for (int second = -1; second <= 0xFF; ++second) {
      std::string bytes(1, static_cast<char>(first));
      if (second >= 0) bytes += static_cast<char>(second);
      printBytes(bytes);
      std::printf("\t");
      printUnits(zendrel::fromCodePage936(bytes));
      std::printf("\n");
    }
  }
}

void writeBeyondBmp() {
  for (char32_t codePoint = 0x10000; codePoint <= 0x10FFFF; ++codePoint) {
    const std::u16string pair{static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10)),
                              static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF))};
    std::printf("%06X\t", static_cast<unsigned>(codePoint));
    printBytes(zendrel::toCodePage936(pair));
    std::printf("\n");
  }
  const std::u16string texts[] = {
      u"1\U0001F600" u"2", u"\U00020000吴\U0010FFFF",
      std::u16string{0xD83D, u'1'},           // a high surrogate before a digit
      std::u16string{0xDE00, 0xD83D},         // a pair in the wrong order
      std::u16string{0xD83D, 0xD83D, 0xDE00}, // a lone high surrogate, then a pair
      std::u16string{u'１', 0xDC00, u'²'},
  };
  for (const std::u16string& text : texts) {
    printUnits(text);
    std::printf("\t");
    printBytes(zendrel::toCodePage936(text));
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    writeBmp();
  } else if (std::strcmp(argv[1], "reading") == 0) {
    readBytes();
  } else if (std::strcmp(argv[1], "beyond-bmp") == 0) {
    writeBeyondBmp();
  } else {
    std::fprintf(stderr, "usage: dump_code_page_table [reading|beyond-bmp]\n");
    return 2;
  }
  return 0;
}
