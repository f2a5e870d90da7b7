#pragma once
// The operator symbols of the command line and of batch lines: "+", "-", "*" and "/", in the
// order of the window's operator list, and their full-width forms "＋", "－", "＊" and "／",
// which a Chinese input method gives in full-width mode, written in the operands' encoding.
// Nothing else (no spaces, no other look-alikes) names an operator.

#include <iterator>
#include <optional>
#include <string_view>

#include "cli/operand_encoding.h"
#include "core/extended_arithmetic.h"

namespace zendrel::cli {

// The operator an ASCII symbol names. Looked up rather than switched on: in a batch the
// operator changes from line to line at random, and a switch would mispredict.
inline std::optional<Operator> operatorForAscii(unsigned symbol) {
  // The symbols lie in '*' (0x2A) .. '/' (0x2F): "*+,-./".
  constexpr std::optional<Operator> kBySymbol[] = {
      Operator::Multiply, Operator::Add, std::nullopt, Operator::Subtract, std::nullopt,
      Operator::Divide};
  const unsigned offset = symbol - unsigned{'*'};
  return offset < std::size(kBySymbol) ? kBySymbol[offset] : std::nullopt;
}

// The operator a full-width symbol names. The full-width form of an ASCII symbol c is
// U+FEE0 + c; for "*" .. "/" that is U+FF0A .. U+FF0F, in UTF-8 "\xEF\xBC" and then
// 0x80 + (c - 0x20), and in code page 936, whose row 0xA3 holds U+FF01 .. U+FF5E in order from
// 0xA1, "\xA3" and then c + 0x80.
inline std::optional<Operator> operatorForFullWidth(std::string_view symbol,
                                                    OperandEncoding encoding) {
  constexpr unsigned kUtf8Offset = 0x80 - 0x20;
  constexpr unsigned kCodePage936Offset = 0x80;
  const bool utf8 = encoding == OperandEncoding::Utf8;
  const std::string_view lead = utf8 ? "\xEF\xBC" : "\xA3";
  if (symbol.size() != lead.size() + 1 || !symbol.starts_with(lead)) return std::nullopt;
  const auto last = static_cast<unsigned char>(symbol.back());
  return operatorForAscii(last - (utf8 ? kUtf8Offset : kCodePage936Offset));
}

// The operator a symbol in the given encoding names, if any.
inline std::optional<Operator> parseOperatorSymbol(std::string_view symbol,
                                                   OperandEncoding encoding) {
  if (symbol.size() == 1) return operatorForAscii(static_cast<unsigned char>(symbol[0]));
  return operatorForFullWidth(symbol, encoding);
}

// The entry of the window's operator list that shows the operator.
inline int operatorListIndex(Operator op) { return static_cast<int>(op); }

}  // namespace zendrel::cli
