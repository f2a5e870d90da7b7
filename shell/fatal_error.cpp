#include "shell/fatal_error.h"

#include <cstdio>
#include <cstdlib>

#include "codepage/utf.h"
#include "shell/shell.h"
#include "shell/toolkit.h"
#include "ui/control_text.h"

namespace zendrel {

namespace {

// A failure while the box is up (memory, most likely) cannot be shown any more.
bool reporting = false;

[[noreturn]] void report(std::u16string_view message) {
  if (!reporting) {
    reporting = true;
    platformToolkit().showErrorBox(kFatalErrorCaption, fatalErrorText(message));
  }
  forgetExitHook();
  std::fflush(nullptr);
  std::_Exit(-1);
}

}  // namespace

std::u16string fatalErrorText(std::u16string_view message) {
  std::u16string text = u"运行时出错!\r\n\r\n";
  if (!message.empty()) {
    text += u"错误信息：";
    text += message;
    text += u"\r\n";
  }
  return text;
}

void fatalError(const Text& message) { report(toControlText(message)); }

// The shell's own messages need no code page table: a failure may come before it can load.
void fatalError(std::string_view utf8Message) { report(utf8ToUtf16(utf8Message)); }

}  // namespace zendrel
