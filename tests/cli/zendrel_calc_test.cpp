// The zendrel-calc executable end to end: arguments, standard input, output, messages and
// exit statuses, as a script sees them.

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#ifndef _WIN32
extern char** environ;
#endif

namespace {

constexpr const char* kCalcPath = ZENDREL_CALC_PATH;

struct Outcome {
  int status = -1;  // the exit status, or 128 + the signal that ended the process
  std::string out;
  std::string err;
};

class TempFile {
 public:
  explicit TempFile(const std::string& content = "") {
    static std::atomic<int> count{0};
    path_ = ::testing::TempDir() + "zendrel-calc-" + std::to_string(processId()) + "-" +
            std::to_string(count++);
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out << content;
    EXPECT_TRUE(out.good()) << path_;
  }
  ~TempFile() { std::remove(path_.c_str()); }
  const char* path() const { return path_.c_str(); }
  std::string content() const {
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  static unsigned long processId() {
#ifdef _WIN32
    return GetCurrentProcessId();
#else
    return static_cast<unsigned long>(getpid());
#endif
  }

  std::string path_;
};

#ifdef _WIN32

// A cross build run under Wine names the program by its Unix path; Wine's drive Z: is the Unix
// root.
std::wstring windowsPath(const std::string& path) {
  std::wstring wide = path.empty() || path[0] != '/' ? L"" : L"Z:";
  for (char c : path) {
    wide += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
  }
  return wide;
}

std::wstring fromUtf8(const std::string& utf8) {
  if (utf8.empty()) return {};
  std::wstring wide(utf8.size(), L'\0');
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                         wide.data(), static_cast<int>(wide.size()));
  wide.resize(static_cast<std::size_t>(length));
  return wide;
}

// One argument quoted so that the program's CommandLineToArgvW gives it back unchanged.
std::wstring quoted(const std::wstring& argument) {
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(2 * backslashes, L'\\');
  return out + L"\"";
}

HANDLE openInherited(const char* path, bool forWriting) {
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  return CreateFileW(windowsPath(path).c_str(), forWriting ? GENERIC_WRITE : GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                     forWriting ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Starts zendrel-calc with the arguments (UTF-8, given to it as its wide command line) on the
// three handles and waits for its exit status.
int runWithHandles(const std::vector<std::string>& arguments, HANDLE in, HANDLE out, HANDLE err,
                   HANDLE afterStart = nullptr) {
  std::wstring commandLine = quoted(windowsPath(kCalcPath));
  for (const std::string& argument : arguments) commandLine += L" " + quoted(fromUtf8(argument));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                      nullptr, nullptr, &startup, &process);
  EXPECT_TRUE(started) << kCalcPath;
  if (!started) return -1;
  if (afterStart != nullptr) CloseHandle(afterStart);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return static_cast<int>(status);
}

Outcome runCalcOn(std::vector<std::string> arguments, const char* inputPath,
                  const char* outputPath) {
  TempFile err;
  HANDLE in = openInherited(inputPath, false);
  HANDLE out = openInherited(outputPath, true);
  HANDLE errors = openInherited(err.path(), true);
  Outcome outcome;
  outcome.status = runWithHandles(arguments, in, out, errors);
  for (HANDLE handle : {in, out, errors}) CloseHandle(handle);
  outcome.err = err.content();
  return outcome;
}

#else

int statusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return -1;
}

std::vector<char*> argvFor(std::vector<std::string>& arguments) {
  std::vector<char*> argv{const_cast<char*>(kCalcPath)};
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  return argv;
}

// This process's environment with the locale variables replaced by the given ones
// ("LANG=zh_CN.UTF-8"), so that no test depends on the locale it is run in.
std::vector<std::string> environmentWith(const std::vector<std::string>& localeVariables) {
  std::vector<std::string> environment;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string_view entry(*variable);
    const bool locale = entry.starts_with("LC_ALL=") || entry.starts_with("LC_MESSAGES=") ||
                        entry.starts_with("LANG=") || entry.starts_with("LANGUAGE=");
    if (!locale) environment.emplace_back(entry);
  }
  environment.insert(environment.end(), localeVariables.begin(), localeVariables.end());
  return environment;
}

// Runs zendrel-calc with standard input and output opened on the given paths; gives its
// status and standard error.
Outcome runCalcOn(std::vector<std::string> arguments, const char* inputPath,
                  const char* outputPath, const std::vector<std::string>& localeVariables = {}) {
  TempFile err;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inputPath, O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outputPath, O_WRONLY | O_TRUNC, 0);
  posix_spawn_file_actions_addopen(&actions, 2, err.path(), O_WRONLY | O_TRUNC, 0);
  std::vector<char*> argv = argvFor(arguments);
  std::vector<std::string> environment = environmentWith(localeVariables);
  std::vector<char*> envp;
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  Outcome outcome;
  const int spawned = posix_spawn(&pid, kCalcPath, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(spawned, 0) << kCalcPath;
  if (spawned != 0) return outcome;
  int waitStatus = 0;
  waitpid(pid, &waitStatus, 0);
  outcome.status = statusOf(waitStatus);
  outcome.err = err.content();
  return outcome;
}

#endif

// Runs zendrel-calc with the arguments and input as standard input, capturing both outputs.
Outcome runCalc(std::vector<std::string> arguments, const std::string& input = "") {
  TempFile in(input), out;
  Outcome outcome = runCalcOn(std::move(arguments), in.path(), out.path());
  outcome.out = out.content();
  return outcome;
}

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

struct RequestCase {
  const char* label;
  std::vector<std::string> arguments;
  std::string input;
  std::string out;
};

void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.label; }

class AnsweredRequest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(AnsweredRequest, PrintsTheResultBoxText) {
  const RequestCase& c = GetParam();
  const Outcome outcome = runCalc(c.arguments, c.input);
  EXPECT_EQ(outcome.out, c.out);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, AnsweredRequest,
    ::testing::Values(
        RequestCase{"Sum", {"1", "+", "2"}, "", "3\n"},
        RequestCase{"NegativeFirstOperand", {"-5", "*", "3"}, "", "-15\n"},
        RequestCase{"WholeBoxTexts", {"  12abc", "+", "０．５"}, "", "12.5\n"},
        RequestCase{"EmptyOperandIsZero", {"", "-", "5"}, "", "-5\n"},
        RequestCase{"DoubleDashThenNegatives", {"--", "-0.5", "-", "-0.5"}, "", "0\n"},
        RequestCase{"Bits", {"--bits", "1", "+", "2"}, "", "3\t4008000000000000\n"},
        RequestCase{"BitsShowTheSignOfZero", {"--bits", "-0", "*", "5"}, "",
                    "0\t8000000000000000\n"},
        RequestCase{"BitsOfMinusInfinity", {"--bits", "1", "/", "-0"}, "",
                    "-1.#INF\tfff0000000000000\n"},
        RequestCase{"DoubleRoundingLandsBelowNearest", {"--bits", "0.043", "*", "6.9"}, "",
                    "0.2967\t3fd2fd21ff2e48e8\n"},
        RequestCase{"OverflowIsInfinity", {"1e308", "*", "10"}, "", "1.#INF\n"},
        // UTF-8 operands are converted to code page 936 as the window converts typing.
        RequestCase{"FullWidthDigits", {"１２", "+", "0"}, "", "12\n"},
        RequestCase{"IdeographicSpaceIsWhiteSpace", {"\xE3\x80\x80" "7", "+", "0"}, "", "7\n"},
        RequestCase{"CharacterMissingFromCodePageIsQuestionMark",
                    {"\xF0\x9F\x98\x80" "5", "+", "1"}, "", "1\n"},
        // The platform's best-fit mapping: superscript two reads as 2.
        RequestCase{"BestFitSuperscriptTwo", {"\xC2\xB2", "+", "0"}, "", "2\n"},
        // As a Chinese input method in full-width mode gives them.
        RequestCase{"FullWidthOperators", {"６", "＊", "３"}, "", "18\n"},
        RequestCase{"FullWidthMinus", {"--", "-6", "－", "３"}, "", "-9\n"}),
    [](const auto& info) { return std::string(info.param.label); });

#ifdef _WIN32
// The operands come from the wide command line, converted as typing is, and --gbk governs
// standard input only.
INSTANTIATE_TEST_SUITE_P(
    WideArguments, AnsweredRequest,
    ::testing::Values(
        RequestCase{"GbkStillReadsTheWideOperands", {"--gbk", "１２", "+", "0"}, "", "12\n"},
        RequestCase{"GbkReadsTheWideFullWidthOperator", {"--gbk", "6", "／", "３"}, "", "2\n"}),
    [](const auto& info) { return std::string(info.param.label); });
#else
// Arguments are bytes: UTF-8 unless --gbk says they are code page 936 already.
INSTANTIATE_TEST_SUITE_P(
    ArgumentBytes, AnsweredRequest,
    ::testing::Values(
        RequestCase{"GbkFullWidthDigits", {"--gbk", "\xA3\xB1\xA3\xB2", "+", "0"}, "", "12\n"},
        RequestCase{"GbkFullWidthOperator", {"--gbk", "6", "\xA3\xAB", "\xA3\xB3"}, "", "9\n"},
        RequestCase{"GbkDoesNotReadUtf8", {"--gbk", "１２", "+", "0"}, "", "0\n"}),
    [](const auto& info) { return std::string(info.param.label); });
#endif

INSTANTIATE_TEST_SUITE_P(
    StandardInput, AnsweredRequest,
    ::testing::Values(
        RequestCase{"DoneWhenExample", {"--bits"}, "0.043\t*\t6.9\n1\t/\t0\n0\t/\t0\n",
                    "0.2967\t3fd2fd21ff2e48e8\n1.#INF\t7ff0000000000000\n"
                    "-1.#IND\tfff8000000000000\n"},
        RequestCase{"OneLinePerLineInOrder", {}, "1\t+\t2\n70\t/\t2041\n-5\t*\t3\n",
                    "3\n0.03429691327781\n-15\n"},
        RequestCase{"CrLfLines", {}, "1\t+\t2\r\n9\t-\t10\r\n", "3\n-1\n"},
        RequestCase{"LastLineWithoutNewline", {}, "1\t+\t2\n2\t+\t2", "3\n4\n"},
        RequestCase{"EmptyInput", {}, "", ""},
        RequestCase{"Utf8Line", {}, "  12abc\t+\t０．５\n", "12.5\n"},
        RequestCase{"GbkLine", {"--gbk"}, "\xA3\xB5\t*\t2\n", "10\n"},
        RequestCase{"OptionsThenDoubleDash", {"--bits", "--"}, "1\t+\t2\n",
                    "3\t4008000000000000\n"},
        // Notepad's "UTF-8 with BOM", PowerShell 5's Out-File -Encoding utf8.
        RequestCase{"Utf8WithByteOrderMark", {}, "\xEF\xBB\xBF" "1\t+\t2\n", "3\n"},
        // PowerShell 5's ">": UTF-16, low byte first, with a byte-order mark and CR LF.
        RequestCase{"Utf16LittleEndian", {},
                    std::string("\xFF\xFE" "1\0\t\0+\0\t\0" "2\0\r\0\n\0"
                                "\x11\xFF\x12\xFF\t\0\x0A\xFF\t\0\x12\xFF\r\0\n\0", 32),
                    "3\n24\n"},
        RequestCase{"Utf16BigEndianWithGbk", {"--gbk"},
                    std::string("\xFE\xFF" "\0" "6\0\t\xFF\x0F\0\t\0" "3", 12), "2\n"},
        RequestCase{"FullWidthOperatorLines", {}, "6\t＋\t3\n6\t－\t3\n6\t＊\t3\n6\t／\t3\n",
                    "9\n3\n18\n2\n"},
        RequestCase{"GbkFullWidthOperatorLine", {"--gbk"}, "\xA3\xB6\t\xA3\xAA\t3\r\n",
                    "18\n"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Batch, MalformedLineInTheMiddleIsReportedAndTheRestAnswered) {
  const Outcome outcome =
      runCalc({}, "1\t+\t2\n3 + 4\n5\t%\t6\n7\t*\t8\n");
  EXPECT_EQ(outcome.out, "3\n56\n");
  EXPECT_EQ(outcome.err,
            "zendrel-calc: line 2: expected 3 TAB-separated fields (X, OP, Y), found 1\n"
            "zendrel-calc: line 3: bad operator \"%\" (expected one of + - * /)\n");
  EXPECT_EQ(outcome.status, 1);
}

// cmd writes the ANSI code page, 936 on Chinese Windows, into pipes
// (echo １２<TAB>*<TAB>２| zendrel-calc): without --gbk such a line is reported, not misread.
TEST(Batch, CodePage936LineWithoutGbkIsReportedWithAHint) {
  const Outcome outcome = runCalc({}, "\xA3\xB1\xA3\xB2\t*\t\xA3\xB2\r\n3\t+\t4\r\n");
  EXPECT_EQ(outcome.out, "7\n");
  EXPECT_EQ(outcome.err, "zendrel-calc: line 1: not valid UTF-8 (--gbk reads code page 936)\n");
  EXPECT_EQ(outcome.status, 1);
}

#ifndef _WIN32
// Operands typed in a terminal that writes code page 936 (on Windows they come as UTF-16).
TEST(Arguments, OperandsThatAreNotUtf8AreReportedWithAHint) {
  const Outcome outcome = runCalc({"\xA3\xB1\xA3\xB2", "*", "2"});
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err,
            "zendrel-calc: operand \"\\xA3\\xB1\\xA3\\xB2\": not valid UTF-8 (--gbk reads code "
            "page 936)\n");
  EXPECT_EQ(outcome.status, 1);
}

// A directory as standard input and a full device exist as such only on POSIX systems.
TEST(StreamFailure, UnreadableInputIsReported) {
  // A directory opens as standard input but cannot be read.
  TempFile out;
  const Outcome outcome = runCalcOn({}, "/", out.path());
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "zendrel-calc: cannot read standard input: Is a directory\n");
}

TEST(StreamFailure, UnwritableOutputIsReported) {
  TempFile in("1\t+\t2\n");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"1", "+", "2"}, std::vector<std::string>{},
        std::vector<std::string>{"--help"}, std::vector<std::string>{"--version"}}) {
    SCOPED_TRACE(arguments.empty() ? "standard input" : arguments[0]);
    const Outcome outcome = runCalcOn(arguments, in.path(), "/dev/full");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "zendrel-calc: cannot write standard output: No space left on device\n");
  }
}
#endif

struct MisuseCase {
  const char* label;
  std::vector<std::string> arguments;
  std::string message;
};

void PrintTo(const MisuseCase& c, std::ostream* os) { *os << c.label; }

class Misuse : public ::testing::TestWithParam<MisuseCase> {};

TEST_P(Misuse, NamesTheProblemThenShowsUsageAndExitsWithTwo) {
  const MisuseCase& c = GetParam();
  const Outcome outcome = runCalc(c.arguments, "1\t+\t2\n");
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(firstLine(outcome.err), c.message);
  EXPECT_EQ(firstLine(outcome.err.substr(outcome.err.find('\n') + 1)),
            "Usage: zendrel-calc [--bits] [--gbk] [--] X OP Y");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Misuse,
    ::testing::Values(
        MisuseCase{"UnknownOption", {"--hex", "1", "+", "2"},
                   "zendrel-calc: unknown option \"--hex\""},
        MisuseCase{"TooFewOperands", {"1", "+"},
                   "zendrel-calc: expected 3 operands X OP Y (or none, to read standard input), "
                   "got 2"},
        MisuseCase{"TooManyOperands", {"1", "+", "2", "+", "3"},
                   "zendrel-calc: expected 3 operands X OP Y (or none, to read standard input), "
                   "got 5"},
        MisuseCase{"BadOperator", {"2", "^", "3"},
                   "zendrel-calc: bad operator \"^\" (expected one of + - * /)"}),
    [](const auto& info) { return std::string(info.param.label); });

const std::string kEnglishUsage = "Usage: zendrel-calc [--bits] [--gbk] [--] X OP Y";
const std::string kChineseUsage = "用法: zendrel-calc [--bits] [--gbk] [--] X OP Y";
const std::string kChineseUsageInCodePage936 =
    "\xD3\xC3\xB7\xA8: zendrel-calc [--bits] [--gbk] [--] X OP Y";

#ifdef _WIN32
bool uiLanguageIsChinese() { return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE; }
#endif

// The first line of --help as a file receives it here: English, except on a Chinese Windows
// system (a Wine prefix run with LANG=zh_CN.UTF-8 is one), whose code page is 936. On POSIX
// systems the tests run the program without locale variables.
std::string usageLineHere() {
#ifdef _WIN32
  if (uiLanguageIsChinese()) return kChineseUsageInCodePage936;
#endif
  return kEnglishUsage;
}

TEST(Information, HelpDescribesTheOptionsAndSucceeds) {
  const Outcome outcome = runCalc({"--help"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(firstLine(outcome.out), usageLineHere());
  for (const char* word : {"--bits", "--gbk", "--version", "\"--\"", "UTF-16"}) {
    EXPECT_NE(outcome.out.find(word), std::string::npos) << word;
  }
  EXPECT_EQ(outcome.err, "");
}

TEST(Information, HelpExamplesAreForThePlatformsShells) {
  const std::string help = runCalc({"--help"}).out;
#ifdef _WIN32
  // cmd and PowerShell pass "*" on as it is, and neither has printf.
  EXPECT_EQ(help.find("printf"), std::string::npos);
  EXPECT_EQ(help.find("'*'"), std::string::npos);
  EXPECT_NE(help.find("zendrel-calc -5 * 3"), std::string::npos);
#else
  EXPECT_NE(help.find("printf '70\\t/\\t2041\\n' | zendrel-calc"), std::string::npos);
  EXPECT_NE(help.find("zendrel-calc -5 '*' 3"), std::string::npos);
#endif
}

#ifndef _WIN32
TEST(Information, HelpIsInTheLanguageAndEncodingOfTheLocale) {
  const struct {
    const char* label;
    std::vector<std::string> localeVariables;
    std::string usage;
  } cases[] = {
      {"no locale", {}, kEnglishUsage},
      {"Chinese in UTF-8", {"LANG=zh_CN.UTF-8"}, kChineseUsage},
      {"Chinese in GB 18030", {"LANG=zh_CN.GB18030"}, kChineseUsageInCodePage936},
      {"LC_ALL before LANG", {"LC_ALL=C", "LANG=zh_CN.UTF-8"}, kEnglishUsage},
      {"LC_MESSAGES before LANG", {"LC_MESSAGES=zh_CN.UTF-8", "LANG=en_US.UTF-8"},
       kChineseUsage},
  };
  for (const auto& c : cases) {
    TempFile in, out;
    const Outcome outcome = runCalcOn({"--help"}, in.path(), out.path(), c.localeVariables);
    EXPECT_EQ(outcome.status, 0) << c.label;
    EXPECT_EQ(firstLine(out.content()), c.usage) << c.label;
  }
}
#endif

TEST(Information, VersionNamesTheProgram) {
  const Outcome outcome = runCalc({"--version"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "zendrel-calc 1.0\n");
}

#ifdef _WIN32

// The rows a console shows, without their trailing blanks, up to its cursor.
std::vector<std::wstring> consoleRows(HANDLE screen) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  EXPECT_TRUE(GetConsoleScreenBufferInfo(screen, &info));
  std::vector<std::wstring> rows;
  for (SHORT y = 0; y < info.dwCursorPosition.Y; ++y) {
    std::wstring row(static_cast<std::size_t>(info.dwSize.X), L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(screen, row.data(), static_cast<DWORD>(row.size()), COORD{0, y},
                                &read);
    row.resize(row.find_last_not_of(L' ') + 1);
    rows.push_back(row);
  }
  return rows;
}

// On a console whose code page has no Chinese and no full-width forms (437), the help reads
// right: it is written as Unicode, not as bytes in some code page.
TEST(Information, HelpOnAConsoleIsUnicodeWhateverItsCodePage) {
  // A console of the test's own; the test's output keeps going where it went.
  const HANDLE saved[] = {GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE),
                          GetStdHandle(STD_ERROR_HANDLE)};
  FreeConsole();
  ASSERT_TRUE(AllocConsole());
  SetStdHandle(STD_INPUT_HANDLE, saved[0]);
  SetStdHandle(STD_OUTPUT_HANDLE, saved[1]);
  SetStdHandle(STD_ERROR_HANDLE, saved[2]);
  ASSERT_TRUE(SetConsoleOutputCP(437));
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  const HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING,
                                    0, nullptr);
  ASSERT_NE(screen, INVALID_HANDLE_VALUE);
  TempFile in, err;
  const HANDLE input = openInherited(in.path(), false);
  const HANDLE errors = openInherited(err.path(), true);
  const int status = runWithHandles({"--help"}, input, screen, errors);
  const std::vector<std::wstring> rows = consoleRows(screen);
  for (HANDLE handle : {input, errors, screen}) CloseHandle(handle);
  FreeConsole();

  EXPECT_EQ(status, 0);
  EXPECT_EQ(err.content(), "");
  ASSERT_FALSE(rows.empty());
  const std::wstring usage = uiLanguageIsChinese() ? L"用法: zendrel-calc" : L"Usage: zendrel-calc";
  EXPECT_EQ(rows[0].substr(0, usage.size()), usage);
  const auto shows = [&rows](std::wstring_view text) {
    for (const std::wstring& row : rows) {
      if (row.find(text) != std::wstring::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(shows(L"＋ － ＊ ／"));
  EXPECT_TRUE(shows(L"zendrel-calc -5 * 3"));
  EXPECT_FALSE(shows(L"printf"));
}

// Feeds many lines, reads the first answer from a pipe and closes it, as `| head -1` does: the
// next write fails and the program ends with status 1 and no message.
TEST(ClosedPipe, EndsQuietly) {
  std::string input;
  for (int i = 0; i < 200000; ++i) input += "1\t+\t2\n";
  TempFile in(input), err;
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, &inherited, 0));
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  HANDLE inFile = openInherited(in.path(), false);
  HANDLE errFile = openInherited(err.path(), true);
  // The reader takes two bytes and closes its end while the program still writes.
  std::string first(2, '\0');
  Outcome outcome;
  HANDLE reader = nullptr;
  struct ReadFirst {
    HANDLE pipe;
    std::string* bytes;
  } job{readEnd, &first};
  reader = CreateThread(
      nullptr, 0,
      [](void* argument) -> DWORD {
        auto* read = static_cast<ReadFirst*>(argument);
        DWORD got = 0;
        ReadFile(read->pipe, read->bytes->data(), 2, &got, nullptr);
        read->bytes->resize(got);
        CloseHandle(read->pipe);
        return 0;
      },
      &job, 0, nullptr);
  outcome.status = runWithHandles({}, inFile, writeEnd, errFile, writeEnd);
  WaitForSingleObject(reader, INFINITE);
  CloseHandle(reader);
  CloseHandle(inFile);
  CloseHandle(errFile);
  EXPECT_EQ(first, "3\n");
  EXPECT_EQ(err.content(), "");
  EXPECT_EQ(outcome.status, 1);
}

#else

// Feeds many lines, reads the first answer from a pipe and closes it, as `| head -1` does.
Outcome readFirstLineThenClose(bool ignoreBrokenPipe) {
  std::string input;
  for (int i = 0; i < 200000; ++i) input += "1\t+\t2\n";
  TempFile in(input), err;
  int pipeFds[2];
  EXPECT_EQ(pipe(pipeFds), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.path(), O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  posix_spawn_file_actions_addopen(&actions, 2, err.path(), O_WRONLY, 0);
  std::vector<std::string> none;
  std::vector<char*> argv = argvFor(none);
  // An ignored signal stays ignored in the spawned program.
  struct sigaction previous {};
  struct sigaction brokenPipe {};
  brokenPipe.sa_handler = ignoreBrokenPipe ? SIG_IGN : SIG_DFL;
  sigaction(SIGPIPE, &brokenPipe, &previous);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, kCalcPath, &actions, nullptr, argv.data(), environ);
  sigaction(SIGPIPE, &previous, nullptr);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  Outcome outcome;
  EXPECT_EQ(spawned, 0);
  char first[2] = {};
  EXPECT_EQ(read(pipeFds[0], first, sizeof first), 2);
  outcome.out.assign(first, sizeof first);
  close(pipeFds[0]);
  int waitStatus = 0;
  waitpid(pid, &waitStatus, 0);
  outcome.status = statusOf(waitStatus);
  outcome.err = err.content();
  return outcome;
}

TEST(ClosedPipe, EndsQuietlyByTheSignal) {
  const Outcome outcome = readFirstLineThenClose(false);
  EXPECT_EQ(outcome.out, "3\n");
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.status, 128 + SIGPIPE);
}

TEST(ClosedPipe, EndsQuietlyWhenTheSignalIsIgnored) {
  const Outcome outcome = readFirstLineThenClose(true);
  EXPECT_EQ(outcome.out, "3\n");
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.status, 1);
}

#endif

}  // namespace
