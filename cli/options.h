#pragma once
// The command line of zendrel-calc. Only four arguments are options: --bits, --gbk, --help and
// --version, and only before the first operand; "--" ends the options. Any other argument
// that begins with "--" in that place is an unknown option. Every other argument, "-5" and "-"
// included, is an operand, and so is every argument after the first operand or after "--".
// Without --gbk the operands are UTF-8, and one that is not is never read as something else.

#include <span>
#include <string>
#include <string_view>

#include "core/extended_arithmetic.h"

namespace zendrel::cli {

enum class Action {
  Calculate,  // X OP Y from the command line
  Batch,      // no operands: one request per line of standard input
  Help,
  Version,
  Misuse,     // the command line is wrong; problem says how
  Malformed,  // an operand is not UTF-8 (without --gbk); problem says which
};

// withBits and rawBytes hold the options read before a misuse too.
struct CommandLine {
  Action action = Action::Batch;
  bool withBits = false;  // --bits
  bool rawBytes = false;  // --gbk: operands are code page 936 bytes as they are
  std::string_view first;
  Operator op = Operator::Add;
  std::string_view second;
  std::string problem;  // one line naming what is wrong, for Action::Misuse
};

// arguments excludes the program name. --help and --version act as soon as they are met.
CommandLine parseCommandLine(std::span<const std::string_view> arguments);

// "Usage: ..." lines for a misuse message.
std::string_view usageText();

}  // namespace zendrel::cli
