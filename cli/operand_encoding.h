#pragma once
// The two encodings in which zendrel-calc takes operand bytes.

namespace zendrel::cli {

enum class OperandEncoding {
  Utf8,         // the locale's text, converted to code page 936 as the window converts typing
  CodePage936,  // taken byte for byte (--gbk)
};

}  // namespace zendrel::cli
