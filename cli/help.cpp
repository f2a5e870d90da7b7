#include "cli/help.h"

#include <span>
#include <string_view>

namespace zendrel::cli {

namespace {

// A part of the text as a POSIX shell user reads it, and as a cmd or PowerShell user does where
// that differs (empty: the same).
struct Part {
  std::string_view posix;
  std::string_view windows = {};
};

constexpr Part kEnglish[] = {
    {"Usage: zendrel-calc [--bits] [--gbk] [--] X OP Y\n"
     "       zendrel-calc [--bits] [--gbk] < requests\n"
     "       zendrel-calc --help | --version\n"
     "\n"
     "Calculates X OP Y exactly as the Zendrel window does and prints the text its\n"
     "result box would show, then a newline. OP is one of + - * /"},
    {" (quote * for the\n"
     "shell) or their full-width forms ＋ － ＊ ／. X and Y are whole operand texts,\n",
     " or their full-width\n"
     "forms ＋ － ＊ ／. X and Y are whole operand texts,\n"},
    {"anything an operand box could hold: leading white space is skipped, full-width\n"
     "digits and signs are read, text after the number is ignored, and a text without\n"
     "a number counts as 0.\n"
     "\n"
     "With no operands, each line of standard input is a request X<TAB>OP<TAB>Y (LF\n"
     "or CR LF line ends) and gives one output line, in order. A malformed line gives\n"
     "\"zendrel-calc: line N: ...\" on standard error and no output line; all other\n"
     "lines are still answered. Answers are written before each read of the input, so\n"
     "a terminal or a co-process sees every answer at once.\n"
     "\n"},
    {"Text is UTF-8 unless --gbk is given, and a line or operand that is not valid\n"
     "UTF-8 is malformed: it is never read as something else. Input that begins with\n"
     "a byte-order mark is read in the encoding the mark names, UTF-8 or UTF-16,\n"
     "whatever --gbk says.\n",
     "Lines of standard input are UTF-8 unless --gbk is given, and a line that is not\n"
     "valid UTF-8 is malformed: it is never read as something else. cmd writes the\n"
     "ANSI code page into pipes, 936 on Chinese Windows: use --gbk there. Input that\n"
     "begins with a byte-order mark (Notepad's UTF-8 with BOM, PowerShell's UTF-16)\n"
     "is read in the encoding the mark names, whatever --gbk says.\n"},
    {"\n"
     "Options (only before the first operand; \"--\" ends them):\n"
     "  --bits     after the text, a TAB and the result's IEEE 754 bits as 16 hex\n"
     "             digits\n"},
    {"  --gbk      operands are code page 936 (GBK) bytes as they are; without it\n"
     "             they are UTF-8 and converted to code page 936 as the window\n"
     "             converts typing, a character that code page 936 lacks becoming\n"
     "             \"?\"\n",
     // Windows hands the program its operands as UTF-16, which are always converted.
     "  --gbk      lines of standard input are code page 936 (GBK) bytes as they\n"
     "             are; without it they are UTF-8, converted to code page 936 as the\n"
     "             window converts typing. Operands on the command line are always\n"
     "             converted so; a character that code page 936 lacks becomes \"?\"\n"},
    {"  --help     show this text and exit\n"
     "  --version  show the version and exit\n"
     "Other arguments beginning with \"--\" before the operands are unknown options.\n"},
    {"An argument beginning with a single \"-\" is an operand: zendrel-calc -5 '*' 3.\n",
     "An argument beginning with a single \"-\" is an operand: zendrel-calc -5 * 3.\n"},
    {"\n"
     "Exit status: 0 when every request was answered; 1 when a request was malformed\n"
     "(a line of standard input, or operands that are not UTF-8) or the input could\n"
     "not be read or the output written; 2 for a wrong command line (unknown option,\n"
     "not three operands, bad operator).\n"
     "\n"},
    {"Examples:\n"
     "  zendrel-calc 0.1 + 0.2                    prints 0.3\n"
     "  zendrel-calc --bits 1 / 0                 prints 1.#INF<TAB>7ff0000000000000\n"
     "  printf '70\\t/\\t2041\\n' | zendrel-calc    prints 0.03429691327781\n",
     "Examples for cmd:\n"
     "  zendrel-calc 0.1 + 0.2                    prints 0.3\n"
     "  zendrel-calc -5 * 3                       prints -15\n"
     "  zendrel-calc --bits 1 / 0                 prints 1.#INF<TAB>7ff0000000000000\n"
     "  zendrel-calc < requests.txt > answers.txt\n"
     "Examples for PowerShell (the first line lets text other than ASCII through):\n"
     "  $OutputEncoding = [Text.Encoding]::UTF8\n"
     "  \"70`t/`t2041\" | zendrel-calc              prints 0.03429691327781\n"
     "  Get-Content requests.txt | zendrel-calc\n"},
};

constexpr Part kChinese[] = {
    {"用法: zendrel-calc [--bits] [--gbk] [--] X OP Y\n"
     "      zendrel-calc [--bits] [--gbk] < requests\n"
     "      zendrel-calc --help | --version\n"
     "\n"
     "按 Zendrel 窗口的算法精确计算 X OP Y，输出其结果框会显示的文字，再换行。\n"},
    {"OP 为 + - * / 之一（在 shell 中请给 * 加引号），或其全角形式 ＋ － ＊ ／。\n",
     "OP 为 + - * / 之一，或其全角形式 ＋ － ＊ ／。\n"},
    {"X 和 Y 是完整的操作数文字，即操作数框中能放的任何内容：开头的空白被跳过，\n"
     "全角数字和正负号照常读取，数字之后的文字被忽略，不含数字的文字按 0 计。\n"
     "\n"
     "没有操作数时，标准输入的每一行是一个请求 X<TAB>OP<TAB>Y（行尾为 LF 或\n"
     "CR LF），按顺序各得一行输出。格式错误的行在标准错误上给出\n"
     "\"zendrel-calc: line N: ...\"，不产生输出行；其余各行照常回答。每次读取输入\n"
     "之前先写出已有的回答，因此终端或协同进程能立即看到每个回答。\n"
     "\n"},
    {"不加 --gbk 时文字为 UTF-8；不是有效 UTF-8 的行或操作数视为格式错误，绝不会\n"
     "被当作别的内容读取。以字节顺序标记（BOM）开头的输入按标记所示的编码读取\n"
     "（UTF-8 或 UTF-16），不论是否加了 --gbk。\n",
     "不加 --gbk 时标准输入的各行为 UTF-8；不是有效 UTF-8 的行视为格式错误，绝不会\n"
     "被当作别的内容读取。cmd 向管道写入 ANSI 代码页（中文 Windows 上为 936），\n"
     "此时请加 --gbk。以字节顺序标记（BOM）开头的输入（记事本的“带有 BOM 的\n"
     "UTF-8”、PowerShell 的 UTF-16）按标记所示的编码读取，不论是否加了 --gbk。\n"},
    {"\n"
     "选项（只能放在第一个操作数之前；\"--\" 表示选项结束）：\n"
     "  --bits     在结果文字之后输出一个 TAB 和结果的 IEEE 754 位模式（16 位\n"
     "             十六进制数字）\n"},
    {"  --gbk      操作数是原样的代码页 936（GBK）字节；不加时操作数为 UTF-8，\n"
     "             按窗口转换键入文字的方式转换为代码页 936，代码页 936 中没有的\n"
     "             字符变为 \"?\"\n",
     "  --gbk      标准输入的各行是原样的代码页 936（GBK）字节；不加时为 UTF-8，\n"
     "             按窗口转换键入文字的方式转换为代码页 936。命令行上的操作数总是\n"
     "             这样转换；代码页 936 中没有的字符变为 \"?\"\n"},
    {"  --help     显示本说明并退出\n"
     "  --version  显示版本并退出\n"
     "操作数之前以 \"--\" 开头的其他参数是未知选项。以单个 \"-\" 开头的参数是操作数：\n"},
    {"zendrel-calc -5 '*' 3。\n", "zendrel-calc -5 * 3。\n"},
    {"\n"
     "退出状态：每个请求都得到回答时为 0；有格式错误的请求（标准输入的行，或不是\n"
     "UTF-8 的操作数）、无法读取输入或无法写出输出时为 1；命令行有误（未知选项、\n"
     "操作数不是三个、运算符错误）时为 2。\n"
     "\n"},
    {"示例：\n"
     "  zendrel-calc 0.1 + 0.2                    输出 0.3\n"
     "  zendrel-calc --bits 1 / 0                 输出 1.#INF<TAB>7ff0000000000000\n"
     "  printf '70\\t/\\t2041\\n' | zendrel-calc    输出 0.03429691327781\n",
     "cmd 中的示例：\n"
     "  zendrel-calc 0.1 + 0.2                    输出 0.3\n"
     "  zendrel-calc -5 * 3                       输出 -15\n"
     "  zendrel-calc --bits 1 / 0                 输出 1.#INF<TAB>7ff0000000000000\n"
     "  zendrel-calc < requests.txt > answers.txt\n"
     "PowerShell 中的示例（第一行让 ASCII 以外的文字也能传入）：\n"
     "  $OutputEncoding = [Text.Encoding]::UTF8\n"
     "  \"70`t/`t2041\" | zendrel-calc              输出 0.03429691327781\n"
     "  Get-Content requests.txt | zendrel-calc\n"},
};

}  // namespace

std::string helpText(HelpLanguage language, HelpPlatform platform) {
  const std::span<const Part> parts =
      language == HelpLanguage::Chinese ? std::span<const Part>(kChinese) : kEnglish;
  std::string text;
  for (const Part& part : parts) {
    text += platform == HelpPlatform::Windows && !part.windows.empty() ? part.windows : part.posix;
  }
  return text;
}

}  // namespace zendrel::cli
