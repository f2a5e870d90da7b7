#pragma once
// Who reads --help and how text reaches them: the language (Chinese where the user's language
// is Chinese, English elsewhere) and the form in which their terminal takes it. On POSIX
// systems both come from the locale variables, on Windows from the UI language and, for output
// that is not a console, from the code page it is read in: code page 936 bytes where that or a
// GB encoding is named, otherwise UTF-8. Where the form cannot carry Chinese (Big5, a Western
// code page) the help is in English.

#include <cstdint>
#include <string>

#include "cli/help.h"

namespace zendrel::cli {

enum class HelpEncoding {
  Utf8,
  CodePage936,  // also read right where GB 2312 or GB 18030 is expected
  Console,      // a Windows console, written as UTF-16 whatever its code page
};

struct HelpAudience {
  HelpLanguage language = HelpLanguage::English;
  HelpEncoding encoding = HelpEncoding::Utf8;
  bool operator==(const HelpAudience&) const = default;
};

// From the locale that LC_ALL, LC_MESSAGES and LANG name, the first of them that is set and not
// empty (a null pointer is unset): language[_territory][.codeset][@modifier].
HelpAudience audienceFromLocale(const char* lcAll, const char* lcMessages, const char* lang);

// From a Windows UI language (a LANGID: the primary language in the low 10 bits) and whether
// standard output is a console; codePage is the code page a redirected output is read in.
HelpAudience audienceFromWindows(std::uint16_t uiLanguage, bool console, unsigned codePage);

// The help as bytes in the audience's encoding, which is Utf8 or CodePage936.
std::string helpBytes(HelpAudience audience, HelpPlatform platform);

}  // namespace zendrel::cli
