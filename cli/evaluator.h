#pragma once
// Evaluator: one request of the command line, X OP Y, answered with one output line: the
// result text exactly as the window's result box would show it, then with --bits a TAB and
// the result's IEEE 754 bits as 16 lowercase hex digits, then a newline. It answers through the
// same core entry as the window's calculate (calculateFromTexts), then numberToText.

#include <array>
#include <string_view>

#include "cli/operand_encoding.h"
#include "cli/output_buffer.h"
#include "core/extended_arithmetic.h"
#include "core/text.h"

namespace zendrel::cli {

class Evaluator {
 public:
  Evaluator(OperandEncoding encoding, bool withBits) : encoding_(encoding), withBits_(withBits) {}

  void evaluate(Operator op, std::string_view first, std::string_view second, OutputBuffer& out);
  // As evaluate, for operands known to hold no byte of 0x80 or more: ASCII reads the same in
  // both encodings, so they go to the core as they are.
  void evaluateAscii(Operator op, std::string_view first, std::string_view second,
                     OutputBuffer& out);

 private:
  void answer(double result, OutputBuffer& out);
  // The operand as code page 936, converted into `converted` when it has to be.
  std::string_view operandText(std::string_view operand, Text& converted) const;

  OperandEncoding encoding_;
  bool withBits_;
  Text convertedFirst_;  // the operands in code page 936 when they had to be converted
  Text convertedSecond_;
};

// The 16 lowercase hex digits of a double's bit pattern, most significant first.
std::array<char, 16> hexBits(double value);

}  // namespace zendrel::cli
