#pragma once
// Operands from a UTF-16 command line (Windows): each is converted as the window converts
// typing. Without --gbk they become UTF-8, which the command converts to code page 936; with
// --gbk, which on Windows governs standard input only, they are converted to code page 936
// here, so that the command takes them as they are. Either way an operand reads as if typed.

#include <span>
#include <string>
#include <vector>

namespace zendrel::cli {

// The arguments, program name excluded, as runCommand takes them.
std::vector<std::string> argumentsFromWide(std::span<const std::u16string> arguments);

}  // namespace zendrel::cli
