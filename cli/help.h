#pragma once
// The text of --help, in English and in Chinese, for the platform it runs on: on Windows its
// examples are for cmd and PowerShell (no quotes around "*", no printf), elsewhere for a POSIX
// shell. Every text is UTF-8 and every line fits an 80-column terminal, a character of East
// Asian width taking two columns.

#include <string>

namespace zendrel::cli {

enum class HelpLanguage { English, Chinese };
enum class HelpPlatform { Posix, Windows };

#ifdef _WIN32
inline constexpr HelpPlatform kThisPlatform = HelpPlatform::Windows;
#else
inline constexpr HelpPlatform kThisPlatform = HelpPlatform::Posix;
#endif

std::string helpText(HelpLanguage language, HelpPlatform platform);

}  // namespace zendrel::cli
