#include "cli/wide_arguments.h"

#include <string_view>

#include "cli/options.h"
#include "codepage/code_page_936.h"
#include "codepage/utf.h"

namespace zendrel::cli {

std::vector<std::string> argumentsFromWide(std::span<const std::u16string> arguments) {
  std::vector<std::string> utf8;
  for (const std::u16string& argument : arguments) utf8.push_back(utf16ToUtf8(argument));
  // The options are ASCII, so the UTF-8 forms tell whether --gbk is in force.
  const std::vector<std::string_view> views(utf8.begin(), utf8.end());
  if (!parseCommandLine(views).rawBytes) return utf8;
  std::vector<std::string> codePage936;
  for (const std::u16string& argument : arguments) codePage936.push_back(toCodePage936(argument));
  return codePage936;
}

}  // namespace zendrel::cli
