// Which arguments are options, which are operands, which symbols are operators, what each
// misuse reports and how it shows the bytes it names.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cli/diagnostics.h"
#include "cli/operator_symbol.h"
#include "cli/options.h"
#include "cli/wide_arguments.h"

namespace zendrel::cli {
namespace {

struct AcceptedCase {
  const char* label;
  std::vector<std::string_view> arguments;
  Action action;
  bool withBits;
  bool rawBytes;
  std::string_view first;
  Operator op;
  std::string_view second;
};

class AcceptedCommandLine : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedCommandLine, ParsesAsExpected) {
  const AcceptedCase& c = GetParam();
  const CommandLine line = parseCommandLine(c.arguments);
  EXPECT_EQ(line.action, c.action) << line.problem;
  EXPECT_EQ(line.withBits, c.withBits);
  EXPECT_EQ(line.rawBytes, c.rawBytes);
  if (c.action == Action::Calculate) {
    EXPECT_EQ(line.first, c.first);
    EXPECT_EQ(line.op, c.op);
    EXPECT_EQ(line.second, c.second);
  }
}

constexpr auto kCalc = Action::Calculate;
constexpr auto kBatch = Action::Batch;
constexpr auto kAdd = Operator::Add;

INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptedCommandLine,
    ::testing::Values(
        AcceptedCase{"NoArgumentsReadsInput", {}, kBatch, false, false, "", kAdd, ""},
        AcceptedCase{"OptionsOnlyReadInput", {"--gbk", "--bits"}, kBatch, true, true, "", kAdd, ""},
        AcceptedCase{"PlainRequest", {"1", "+", "2"}, kCalc, false, false, "1", kAdd, "2"},
        AcceptedCase{"Subtract", {"1", "-", "2"}, kCalc, false, false, "1",
                     Operator::Subtract, "2"},
        AcceptedCase{"Multiply", {"1", "*", "2"}, kCalc, false, false, "1", Operator::Multiply,
                     "2"},
        AcceptedCase{"Divide", {"1", "/", "2"}, kCalc, false, false, "1", Operator::Divide, "2"},
        AcceptedCase{"NegativeFirstOperand", {"-5", "*", "3"}, kCalc, false, false, "-5",
                     Operator::Multiply, "3"},
        AcceptedCase{"LoneDashIsAnOperand", {"-", "-", "-"}, kCalc, false, false, "-",
                     Operator::Subtract, "-"},
        AcceptedCase{"SingleDashWordIsAnOperand", {"-x", "+", "1"}, kCalc, false, false, "-x",
                     kAdd, "1"},
        AcceptedCase{"OptionsBeforeOperands", {"--bits", "--gbk", "1", "/", "0"}, kCalc, true,
                     true, "1", Operator::Divide, "0"},
        AcceptedCase{"DoubleDashEndsOptions", {"--bits", "--", "--gbk", "+", "--"}, kCalc, true,
                     false, "--gbk", kAdd, "--"},
        AcceptedCase{"NoOptionAfterFirstOperand", {"1", "+", "--bits"}, kCalc, false, false, "1",
                     kAdd, "--bits"},
        AcceptedCase{"EmptyOperands", {"", "+", ""}, kCalc, false, false, "", kAdd, ""},
        AcceptedCase{"FullWidthOperator", {"６", "＊", "3"}, kCalc, false, false, "６",
                     Operator::Multiply, "3"},
        AcceptedCase{"FullWidthOperatorInCodePage936", {"--gbk", "\xA3\xB6", "\xA3\xAF", "3"},
                     kCalc, false, true, "\xA3\xB6", Operator::Divide, "3"},
        AcceptedCase{"HelpActsAtOnce", {"--help", "--no-such", "1"}, Action::Help, false, false,
                     "", kAdd, ""},
        AcceptedCase{"VersionActsAtOnce", {"--bits", "--version", "x"}, Action::Version, true,
                     false, "", kAdd, ""}),
    [](const auto& info) { return std::string(info.param.label); });

struct MisuseCase {
  const char* label;
  std::vector<std::string_view> arguments;
  const char* problem;
};

class MisusedCommandLine : public ::testing::TestWithParam<MisuseCase> {};

TEST_P(MisusedCommandLine, NamesTheProblem) {
  const MisuseCase& c = GetParam();
  const CommandLine line = parseCommandLine(c.arguments);
  EXPECT_EQ(line.action, Action::Misuse);
  EXPECT_EQ(line.problem, c.problem);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MisusedCommandLine,
    ::testing::Values(
        MisuseCase{"UnknownOption", {"--bit", "1", "+", "2"}, "unknown option \"--bit\""},
        MisuseCase{"OptionWithValue", {"--bits=1"}, "unknown option \"--bits=1\""},
        MisuseCase{"UnknownOptionAfterKnownOne", {"--gbk", "--hex"}, "unknown option \"--hex\""},
        MisuseCase{"OneOperand", {"5"},
                   "expected 3 operands X OP Y (or none, to read standard input), got 1"},
        MisuseCase{"TwoOperands", {"--", "-5", "+"},
                   "expected 3 operands X OP Y (or none, to read standard input), got 2"},
        MisuseCase{"FourOperands", {"1", "+", "2", "--bits"},
                   "expected 3 operands X OP Y (or none, to read standard input), got 4"},
        MisuseCase{"WordOperator", {"1", "plus", "2"},
                   "bad operator \"plus\" (expected one of + - * /)"},
        MisuseCase{"OperatorWithSpace", {"1", " +", "2"},
                   "bad operator \" +\" (expected one of + - * /)"},
        MisuseCase{"EmptyOperator", {"1", "", "2"}, "bad operator \"\" (expected one of + - * /)"},
        MisuseCase{"UnknownOptionBeforeOperandsThatAreNotUtf8", {"--hex", "\xA3\xB1", "+", "1"},
                   "unknown option \"--hex\""},
        MisuseCase{"FullWidthOperatorInUtf8WithGbk", {"--gbk", "1", "＋", "2"},
                   "bad operator \"\\xEF\\xBC\\x8B\" (expected one of + - * /)"}),
    [](const auto& info) { return std::string(info.param.label); });

// Without --gbk the operands are UTF-8: bytes that are not (code page 936 typed in a GBK
// terminal, say) are reported, never read as something else.
TEST(MalformedCommandLine, NamesTheOperandThatIsNotUtf8) {
  const struct {
    const char* label;
    std::vector<std::string_view> arguments;
    const char* problem;
  } cases[] = {
      {"first operand", {"\xA3\xB1\xA3\xB2", "*", "2"},
       "operand \"\\xA3\\xB1\\xA3\\xB2\": not valid UTF-8 (--gbk reads code page 936)"},
      {"operator", {"1", "\xA3\xAB", "2"},
       "operand \"\\xA3\\xAB\": not valid UTF-8 (--gbk reads code page 936)"},
      {"second operand after --", {"--bits", "--", "1", "+", "5\xFF"},
       "operand \"5\\xFF\": not valid UTF-8 (--gbk reads code page 936)"},
      {"cut sequence", {"1", "+", "\xEF\xBC"},
       "operand \"\\xEF\\xBC\": not valid UTF-8 (--gbk reads code page 936)"},
  };
  for (const auto& c : cases) {
    const CommandLine line = parseCommandLine(c.arguments);
    EXPECT_EQ(line.action, Action::Malformed) << c.label;
    EXPECT_EQ(line.problem, c.problem) << c.label;
    std::vector<std::string_view> withGbk = {"--gbk"};
    withGbk.insert(withGbk.end(), c.arguments.begin(), c.arguments.end());
    EXPECT_NE(parseCommandLine(withGbk).action, Action::Malformed) << c.label;
  }
}

TEST(OperatorSymbol, FullWidthFormsNameTheirOperatorsInTheirOwnEncoding) {
  const struct {
    Operator op;
    const char* ascii;
    const char* utf8;
    const char* codePage936;
  } forms[] = {
      {Operator::Add, "+", "＋", "\xA3\xAB"},
      {Operator::Subtract, "-", "－", "\xA3\xAD"},
      {Operator::Multiply, "*", "＊", "\xA3\xAA"},
      {Operator::Divide, "/", "／", "\xA3\xAF"},
  };
  constexpr OperandEncoding kUtf8 = OperandEncoding::Utf8;
  constexpr OperandEncoding kGbk = OperandEncoding::CodePage936;
  for (const auto& f : forms) {
    SCOPED_TRACE(f.ascii);
    EXPECT_EQ(parseOperatorSymbol(f.ascii, kUtf8), f.op);
    EXPECT_EQ(parseOperatorSymbol(f.ascii, kGbk), f.op);
    EXPECT_EQ(parseOperatorSymbol(f.utf8, kUtf8), f.op);
    EXPECT_EQ(parseOperatorSymbol(f.codePage936, kGbk), f.op);
    EXPECT_EQ(parseOperatorSymbol(f.utf8, kGbk), std::nullopt);
    EXPECT_EQ(parseOperatorSymbol(f.codePage936, kUtf8), std::nullopt);
  }
  // Neighbours in both tables, look-alikes, and forms cut short or run on.
  for (const char* symbol :
       {"，", "．", "\xEF\xBC\x89", "\xEF\xBC\x90", "\xEF\xBD\x8B", "\xEF\xBC", "＋＋", "＋ ",
        "\xC3\x97", "\xC3\xB7", "\xE2\x88\x92", "\xA3\xAC", "\xA3\xAE", "\xA3\xA9",
        "\xA3\xB0", "\xA3", "\xA3\xAB\xA3\xAB", "\xA3\x2B", "\xA4\xAB", ",", "."}) {
    EXPECT_EQ(parseOperatorSymbol(symbol, kUtf8), std::nullopt) << symbol;
    EXPECT_EQ(parseOperatorSymbol(symbol, kGbk), std::nullopt) << symbol;
  }
}

// What a message shows of the user's bytes stays one readable line.
TEST(QuoteBytes, ShowsPrintableAsciiAndEscapesTheRestCutAfter32Bytes) {
  const std::string thirtyTwo(32, 'a');
  const struct {
    const char* label;
    std::string bytes;
    std::string quoted;
  } cases[] = {
      {"empty", "", "\"\""},
      {"printable ASCII from the space to the tilde", " 1+~", "\" 1+~\""},
      {"control bytes, DEL and bytes from 0x80",
       std::string("\0\t\x1F\x7F\x80\xFF", 6), "\"\\x00\\x09\\x1F\\x7F\\x80\\xFF\""},
      {"the quote and the backslash", "\"\\", "\"\\x22\\x5C\""},
      {"32 bytes in full", thirtyTwo, "\"" + thirtyTwo + "\""},
      {"33 bytes cut after 32", thirtyTwo + "b", "\"" + thirtyTwo + "\"..."},
      {"a cut inside a character", std::string(31, 'a') + "＋",
       "\"" + std::string(31, 'a') + "\\xEF\"..."},
  };
  for (const auto& c : cases) EXPECT_EQ(quoteBytes(c.bytes), c.quoted) << c.label;
}

// A wide (UTF-16) command line, as Windows gives it: every operand reads as if typed, with or
// without --gbk.
TEST(WideCommandLine, OperandsAreConvertedAsTyping) {
  const struct {
    const char* label;
    std::vector<std::u16string> arguments;
    std::vector<std::string> expected;
  } cases[] = {
      {"UTF-8 for the command to convert", {u"１２", u"+", u"\u00B2"},
       {"\xEF\xBC\x91\xEF\xBC\x92", "+", "\xC2\xB2"}},
      {"--gbk: code page 936 bytes, best fit included",
       {u"--bits", u"--gbk", u"１２", u"*", u"\u00B2"},
       {"--bits", "--gbk", "\xA3\xB1\xA3\xB2", "*", "2"}},
      {"a lone surrogate reads as \"?\" either way",
       {u"--gbk", std::u16string(1, char16_t(0xD800)), u"-", u"1"}, {"--gbk", "?", "-", "1"}},
      {"--gbk: a full-width operator in code page 936", {u"--gbk", u"6", u"／", u"3"},
       {"--gbk", "6", "\xA3\xAF", "3"}},
      {"--gbk with an operator that names none", {u"--gbk", u"6", u"÷", u"3"},
       {"--gbk", "6", "\xA1\xC2", "3"}},
      {"--gbk after the first operand is an operand", {u"1", u"--gbk", u"１"},
       {"1", "--gbk", "\xEF\xBC\x91"}},
      {"none", {}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(argumentsFromWide(c.arguments), c.expected) << c.label;
}

}  // namespace
}  // namespace zendrel::cli
