// Prints the code page 936 bytes of every BMP code point, one line each as
// "XXXX<TAB>hexbytes", so that the tables of two builds can be compared byte for byte.

#include <cstdio>
#include <string>

#include "codepage/code_page_936.h"

int main() {
  for (unsigned codePoint = 0; codePoint <= 0xFFFF; ++codePoint) {
    const std::u16string text(1, static_cast<char16_t>(codePoint));
    const zendrel::Text bytes = zendrel::toCodePage936(text);
    std::printf("%04X\t", codePoint);
    for (unsigned char byte : bytes) std::printf("%02X", byte);
    std::printf("\n");
  }
  return 0;
}
