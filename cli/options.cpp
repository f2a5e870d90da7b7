#include "cli/options.h"

#include <optional>

#include "cli/diagnostics.h"
#include "cli/operator_symbol.h"
#include "codepage/utf.h"

namespace zendrel::cli {

namespace {

constexpr std::size_t kOperandCount = 3;  // X OP Y

// The options read so far stay, so that a caller can still tell whether --gbk was given.
CommandLine misuse(CommandLine line, std::string problem) {
  line.action = Action::Misuse;
  line.problem = std::move(problem);
  return line;
}

bool beginsWithTwoDashes(std::string_view argument) { return argument.starts_with("--"); }

}  // namespace

CommandLine parseCommandLine(std::span<const std::string_view> arguments) {
  CommandLine line;
  std::size_t next = 0;
  for (; next < arguments.size(); ++next) {
    const std::string_view argument = arguments[next];
    if (argument == "--") {
      ++next;
      break;
    }
    if (argument == "--help") {
      line.action = Action::Help;
      return line;
    }
    if (argument == "--version") {
      line.action = Action::Version;
      return line;
    }
    if (argument == "--bits") {
      line.withBits = true;
    } else if (argument == "--gbk") {
      line.rawBytes = true;
    } else if (beginsWithTwoDashes(argument)) {
      return misuse(line, "unknown option " + quoteBytes(argument));
    } else {
      break;  // the first operand
    }
  }

  const std::span<const std::string_view> operands = arguments.subspan(next);
  if (operands.empty()) {
    line.action = Action::Batch;
    return line;
  }
  if (operands.size() != kOperandCount) {
    return misuse(line, "expected 3 operands X OP Y (or none, to read standard input), got " +
                  std::to_string(operands.size()));
  }
  if (!line.rawBytes) {
    for (const std::string_view operand : operands) {
      if (!isValidUtf8(operand)) {
        line.action = Action::Malformed;
        line.problem = "operand " + quoteBytes(operand) + ": " + std::string(kNotUtf8);
        return line;
      }
    }
  }
  const OperandEncoding encoding =
      line.rawBytes ? OperandEncoding::CodePage936 : OperandEncoding::Utf8;
  const std::optional<Operator> op = parseOperatorSymbol(operands[1], encoding);
  if (!op) {
    return misuse(line, "bad operator " + quoteBytes(operands[1]) + " (expected one of + - * /)");
  }
  line.action = Action::Calculate;
  line.first = operands[0];
  line.op = *op;
  line.second = operands[2];
  return line;
}

std::string_view usageText() {
  return "Usage: zendrel-calc [--bits] [--gbk] [--] X OP Y\n"
         "       zendrel-calc [--bits] [--gbk] < requests\n"
         "       zendrel-calc --help | --version\n";
}

}  // namespace zendrel::cli
