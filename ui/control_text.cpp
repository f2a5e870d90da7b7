#include "ui/control_text.h"

#include "codepage/code_page_936.h"

namespace zendrel {

std::u16string toControlText(const Text& text) {
  return fromCodePage936(std::string_view(text.c_str()));
}

Text fromControlText(std::u16string_view content) { return toCodePage936(content); }

}  // namespace zendrel
