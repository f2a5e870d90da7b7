#include "cli/help_audience.h"

#include <cassert>
#include <string_view>

#include "codepage/code_page_936.h"

namespace zendrel::cli {

namespace {

// A codeset name as glibc compares them: lowercase, without "-" and "_" ("UTF-8" is "utf8").
std::string normalizedCodeset(std::string_view codeset) {
  std::string name;
  for (const char c : codeset) {
    if (c == '-' || c == '_') continue;
    name += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return name;
}

bool isGbFamily(std::string_view codeset) {
  // GB 2312 (EUC-CN), GBK and GB 18030 all hold the help's characters as code page 936 does.
  for (const std::string_view name : {"gbk", "gb2312", "euccn", "gb18030", "cp936"}) {
    if (codeset == name) return true;
  }
  return false;
}

}  // namespace

HelpAudience audienceFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
  std::string_view locale;
  for (const char* variable : {lcAll, lcMessages, lang}) {
    if (variable != nullptr && *variable != '\0') {
      locale = variable;
      break;
    }
  }
  const std::size_t modifier = locale.find('@');
  if (modifier != std::string_view::npos) locale = locale.substr(0, modifier);
  const std::size_t dot = locale.find('.');
  const std::string_view name = locale.substr(0, dot);
  bool carriesChinese = false;
  HelpEncoding encoding = HelpEncoding::Utf8;  // where the codeset is unknown, the likeliest
  if (dot == std::string_view::npos) {
    // Without a codeset, zh_CN and zh_SG are GB 2312 (and zh_TW and zh_HK are Big5).
    if (name == "zh_CN" || name == "zh_SG") {
      encoding = HelpEncoding::CodePage936;
      carriesChinese = true;
    }
  } else {
    const std::string codeset = normalizedCodeset(locale.substr(dot + 1));
    if (isGbFamily(codeset)) {
      encoding = HelpEncoding::CodePage936;
      carriesChinese = true;
    } else {
      carriesChinese = codeset == "utf8";
    }
  }
  const bool chinese = name == "zh" || name.starts_with("zh_");
  return {chinese && carriesChinese ? HelpLanguage::Chinese : HelpLanguage::English, encoding};
}

HelpAudience audienceFromWindows(std::uint16_t uiLanguage, bool console, unsigned codePage) {
  constexpr std::uint16_t kPrimaryLanguageMask = 0x3FF;
  constexpr std::uint16_t kChinese = 0x04;  // LANG_CHINESE
  constexpr unsigned kCodePageGb18030 = 54936;
  constexpr unsigned kCodePageUtf8 = 65001;
  const bool chinese = (uiLanguage & kPrimaryLanguageMask) == kChinese;
  if (console) {
    return {chinese ? HelpLanguage::Chinese : HelpLanguage::English, HelpEncoding::Console};
  }
  const bool gb = codePage == 936 || codePage == kCodePageGb18030;
  const bool carriesChinese = gb || codePage == kCodePageUtf8;
  return {chinese && carriesChinese ? HelpLanguage::Chinese : HelpLanguage::English,
          gb ? HelpEncoding::CodePage936 : HelpEncoding::Utf8};
}

std::string helpBytes(HelpAudience audience, HelpPlatform platform) {
  // Precondition: the audience reads bytes.
  assert(audience.encoding != HelpEncoding::Console);
  std::string text = helpText(audience.language, platform);
  if (audience.encoding == HelpEncoding::CodePage936) return utf8ToCodePage936(text);
  return text;
}

}  // namespace zendrel::cli
