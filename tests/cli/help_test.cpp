// The four texts of --help (English and Chinese, POSIX and Windows) and the choice of text and
// encoding from the locale variables or the Windows UI language and code page.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "cli/help.h"
#include "cli/help_audience.h"
#include "codepage/code_page_936.h"
#include "codepage/utf.h"

namespace zendrel::cli {
namespace {

struct TextCase {
  const char* label;
  HelpLanguage language;
  HelpPlatform platform;
};

constexpr TextCase kAllTexts[] = {
    {"English, POSIX", HelpLanguage::English, HelpPlatform::Posix},
    {"English, Windows", HelpLanguage::English, HelpPlatform::Windows},
    {"Chinese, POSIX", HelpLanguage::Chinese, HelpPlatform::Posix},
    {"Chinese, Windows", HelpLanguage::Chinese, HelpPlatform::Windows},
};

// Terminal columns: a character beyond ASCII counts two, as every Chinese character and
// full-width form does (and as ambiguous ones such as "“" do on a Chinese console).
std::size_t columns(std::string_view utf8Line) {
  std::size_t count = 0;
  for (const char16_t unit : utf8ToUtf16(utf8Line)) count += unit < 0x80 ? 1 : 2;
  return count;
}

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

TEST(HelpText, EveryLineFitsAnEightyColumnConsole) {
  // A line of 80 columns would already move a Windows console's cursor to the next line, and
  // its newline would then leave an empty one.
  constexpr std::size_t kMostColumns = 79;
  for (const TextCase& c : kAllTexts) {
    const std::string text = helpText(c.language, c.platform);
    ASSERT_TRUE(isValidUtf8(text)) << c.label;
    ASSERT_TRUE(text.ends_with('\n')) << c.label;
    std::string_view rest = text;
    while (!rest.empty()) {
      const std::string_view line = rest.substr(0, rest.find('\n'));
      EXPECT_LE(columns(line), kMostColumns) << c.label << ": " << line;
      rest.remove_prefix(line.size() + 1);
    }
  }
}

TEST(HelpText, EveryTextNamesTheOptionsTheOperatorsAndTheExitStatuses) {
  for (const TextCase& c : kAllTexts) {
    const std::string text = helpText(c.language, c.platform);
    for (const char* part : {"zendrel-calc [--bits] [--gbk] [--] X OP Y", "--bits", "--gbk",
                             "--help", "--version", "\"--\"", "+ - * /", "＋ － ＊ ／",
                             "X<TAB>OP<TAB>Y", "UTF-16", "1.#INF<TAB>7ff0000000000000"}) {
      EXPECT_TRUE(contains(text, part)) << c.label << ": " << part;
    }
    const bool chinese = c.language == HelpLanguage::Chinese;
    EXPECT_EQ(text.starts_with("用法: "), chinese) << c.label;
    EXPECT_EQ(text.starts_with("Usage: "), !chinese) << c.label;
  }
}

TEST(HelpText, WindowsExamplesAreForCmdAndPowerShell) {
  for (const TextCase& c : kAllTexts) {
    const std::string text = helpText(c.language, c.platform);
    const bool windows = c.platform == HelpPlatform::Windows;
    // cmd and PowerShell pass "*" on as it is, and neither has printf.
    EXPECT_EQ(contains(text, "'*'"), !windows) << c.label;
    EXPECT_FALSE(contains(text, "\"*\"")) << c.label;
    EXPECT_EQ(contains(text, "printf"), !windows) << c.label;
    EXPECT_EQ(contains(text, "zendrel-calc -5 * 3"), windows) << c.label;
    // PowerShell 5 passes ASCII only into a pipe unless told otherwise.
    EXPECT_EQ(contains(text, "$OutputEncoding = [Text.Encoding]::UTF8"), windows) << c.label;
  }
}

TEST(HelpText, EveryCharacterIsInCodePage936) {
  // Written as code page 936 where the locale or code page says so: nothing may become "?".
  for (const TextCase& c : kAllTexts) {
    const std::string text = helpText(c.language, c.platform);
    const std::string bytes = helpBytes({c.language, HelpEncoding::CodePage936}, c.platform);
    EXPECT_EQ(fromCodePage936(bytes), utf8ToUtf16(text)) << c.label;
    EXPECT_EQ(helpBytes({c.language, HelpEncoding::Utf8}, c.platform), text) << c.label;
  }
}

constexpr HelpAudience kEnglishUtf8{HelpLanguage::English, HelpEncoding::Utf8};
constexpr HelpAudience kChineseUtf8{HelpLanguage::Chinese, HelpEncoding::Utf8};
constexpr HelpAudience kChineseGbk{HelpLanguage::Chinese, HelpEncoding::CodePage936};

TEST(HelpAudience, FollowsTheFirstLocaleVariableThatIsSet) {
  const struct {
    const char* label;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    HelpAudience expected;
  } cases[] = {
      {"nothing set", nullptr, nullptr, nullptr, kEnglishUtf8},
      {"C", nullptr, nullptr, "C", kEnglishUtf8},
      {"English", nullptr, nullptr, "en_US.UTF-8", kEnglishUtf8},
      {"Chinese in UTF-8", nullptr, nullptr, "zh_CN.UTF-8", kChineseUtf8},
      {"codeset spelled utf8", nullptr, nullptr, "zh_CN.utf8", kChineseUtf8},
      {"Singapore, with a modifier", nullptr, nullptr, "zh_SG.UTF-8@stroke", kChineseUtf8},
      {"Taiwan in UTF-8", nullptr, nullptr, "zh_TW.UTF-8", kChineseUtf8},
      {"GB 18030", nullptr, nullptr, "zh_CN.GB18030", kChineseGbk},
      {"GBK", nullptr, nullptr, "zh_CN.gbk", kChineseGbk},
      {"GB 2312 by name", nullptr, nullptr, "zh_CN.GB2312", kChineseGbk},
      {"zh_CN without a codeset is GB 2312", nullptr, nullptr, "zh_CN", kChineseGbk},
      {"zh_SG without a codeset is GB 2312 too", nullptr, nullptr, "zh_SG", kChineseGbk},
      {"zh_TW without a codeset is Big5", nullptr, nullptr, "zh_TW", kEnglishUtf8},
      {"Big5 cannot carry the text", nullptr, nullptr, "zh_HK.Big5-HKSCS", kEnglishUtf8},
      {"English in GB 18030", nullptr, nullptr, "en_US.GB18030",
       {HelpLanguage::English, HelpEncoding::CodePage936}},
      {"LC_ALL before everything", "C", "zh_CN.UTF-8", "zh_CN.UTF-8", kEnglishUtf8},
      {"LC_MESSAGES before LANG", nullptr, "zh_CN.UTF-8", "en_US.UTF-8", kChineseUtf8},
      {"English messages in a Chinese locale", nullptr, "en_US.UTF-8", "zh_CN.UTF-8",
       kEnglishUtf8},
      {"an empty variable is unset", "", "", "zh_CN.UTF-8", kChineseUtf8},
      {"another language beginning with zh", nullptr, nullptr, "zhx_CN.UTF-8", kEnglishUtf8},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(audienceFromLocale(c.lcAll, c.lcMessages, c.lang), c.expected) << c.label;
  }
}

TEST(HelpAudience, FollowsTheWindowsUiLanguageAndCodePage) {
  constexpr std::uint16_t kChineseChina = 0x0804;
  constexpr std::uint16_t kChineseTaiwan = 0x0404;
  constexpr std::uint16_t kEnglishUnitedStates = 0x0409;
  const struct {
    const char* label;
    std::uint16_t uiLanguage;
    bool console;
    unsigned codePage;
    HelpAudience expected;
  } cases[] = {
      {"Chinese console, whatever its code page", kChineseChina, true, 437,
       {HelpLanguage::Chinese, HelpEncoding::Console}},
      {"Chinese (Taiwan) console", kChineseTaiwan, true, 950,
       {HelpLanguage::Chinese, HelpEncoding::Console}},
      {"English console", kEnglishUnitedStates, true, 936,
       {HelpLanguage::English, HelpEncoding::Console}},
      {"Chinese, redirected, code page 936", kChineseChina, false, 936, kChineseGbk},
      {"Chinese, redirected, GB 18030", kChineseChina, false, 54936, kChineseGbk},
      {"Chinese, redirected, UTF-8", kChineseChina, false, 65001, kChineseUtf8},
      {"Chinese, redirected, Big5", kChineseTaiwan, false, 950, kEnglishUtf8},
      {"English, redirected, code page 936", kEnglishUnitedStates, false, 936,
       {HelpLanguage::English, HelpEncoding::CodePage936}},
      {"English, redirected, code page 1252", kEnglishUnitedStates, false, 1252, kEnglishUtf8},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(audienceFromWindows(c.uiLanguage, c.console, c.codePage), c.expected) << c.label;
  }
}

}  // namespace
}  // namespace zendrel::cli
