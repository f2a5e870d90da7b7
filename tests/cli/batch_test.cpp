// The batch loop on in-memory streams: line splitting wherever the reads end, malformed lines,
// answers written before each read, and stopping when the output or the input fails.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/evaluator.h"
#include "cli/output_buffer.h"
#include "codepage/utf.h"
#include "memory_streams.h"

namespace zendrel::cli {
namespace {

using testing::ChunkedInput;
using testing::EndlessInput;
using testing::StringOutput;

struct BatchRun {
  BatchSummary summary;
  std::string output;
  std::string diagnostics;
};

BatchRun runOn(ByteInput& input, OutputBuffer& out, StringOutput& sink,
               BatchOptions options = {}) {
  StringOutput diagnostics;
  BatchRun run;
  run.summary = runBatch(input, out, diagnostics, options);
  run.output = sink.bytes;
  run.diagnostics = diagnostics.bytes;
  return run;
}

BatchRun runOn(const std::string& input, std::size_t chunkSize, BatchOptions options = {}) {
  ChunkedInput source(input, chunkSize);
  StringOutput sink;
  OutputBuffer out(sink);
  return runOn(source, out, sink, options);
}

// A line longer than a read block, so that it is carried across blocks.
std::string longLine() {
  return std::string(LineReader::kBlockSize + 1000, ' ') + "12.5\t+\t1\n";
}

const std::string kMixedBatch = "1\t+\t2\n"             // 1
                                "6\t*\t7\r\n"           // 2: CR LF
                                "\n"                    // 3: empty
                                "1\t+\t2\t3\n"          // 4: four fields
                                "5\tx\t2\n"             // 5: bad operator
                                "\t-\t5\n"              // 6: empty first operand is 0
                                "\r\n"                  // 7: empty too
                                "1\t\t2\n"             // 8: empty operator
                                "1\t\t\t2\n"           // 9: adjacent TABs, four fields
                                + longLine() +          // 10
                                "1\t/\t4";              // 11: no line end

const std::string kMixedBatchOutput = "3\n42\n-5\n13.5\n0.25\n";
const std::string kMixedBatchDiagnostics =
    "zendrel-calc: line 3: expected 3 TAB-separated fields (X, OP, Y), found 1\n"
    "zendrel-calc: line 4: expected 3 TAB-separated fields (X, OP, Y), found 4\n"
    "zendrel-calc: line 5: bad operator \"x\" (expected one of + - * /)\n"
    "zendrel-calc: line 7: expected 3 TAB-separated fields (X, OP, Y), found 1\n"
    "zendrel-calc: line 8: bad operator \"\" (expected one of + - * /)\n"
    "zendrel-calc: line 9: expected 3 TAB-separated fields (X, OP, Y), found 4\n";

TEST(Batch, AnswersWellFormedLinesAndNumbersTheOthers) {
  const BatchRun run = runOn(kMixedBatch, LineReader::kBlockSize);
  EXPECT_EQ(run.output, kMixedBatchOutput);
  EXPECT_EQ(run.diagnostics, kMixedBatchDiagnostics);
  EXPECT_EQ(run.summary.lines, 11u);
  EXPECT_EQ(run.summary.malformedLines, 6u);
  EXPECT_EQ(run.summary.readError, 0);
  EXPECT_EQ(run.summary.writeError, 0);
}

TEST(Batch, AHundredMegabyteLineWithoutALineEndIsAnswered) {
  // 100 MB of digits in the first operand, carried over some 1600 read blocks.
  std::string line = "1" + std::string(100'000'000, '0') + "\t-\t";
  line += "\xEF\xBC\x91";  // a full-width 1 as the second operand
  const BatchRun run = runOn(line, LineReader::kBlockSize);
  EXPECT_EQ(run.output, "1.#INF\n");
  EXPECT_EQ(run.diagnostics, "");
  EXPECT_EQ(run.summary.lines, 1u);
}

TEST(Batch, ResultDoesNotDependOnWhereReadsEnd) {
  for (const std::size_t chunkSize : {1, 2, 3, 5, 7, 4096}) {
    SCOPED_TRACE("chunk size " + std::to_string(chunkSize));
    const BatchRun run = runOn(kMixedBatch, chunkSize);
    EXPECT_EQ(run.output, kMixedBatchOutput);
    EXPECT_EQ(run.diagnostics, kMixedBatchDiagnostics);
  }
}

TEST(Batch, LineEndsAreNotLines) {
  struct Case {
    const char* input;
    std::uint64_t lines;
  };
  for (const Case& c : {Case{"", 0}, Case{"1\t+\t1\n", 1}, Case{"1\t+\t1", 1},
                        Case{"1\t+\t1\r\n", 1}, Case{"1\t+\t1\n\n", 2}}) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(runOn(c.input, 3).summary.lines, c.lines);
  }
}

TEST(Batch, BitsFollowTheTextAfterATab) {
  EXPECT_EQ(runOn("1\t+\t2\n-0\t*\t5\n", 64, {.withBits = true}).output,
            "3\t4008000000000000\n0\t8000000000000000\n");
}

// Reads one chunk per call and notes what had been written out by the time of each read.
class WatchingInput final : public ByteInput {
 public:
  WatchingInput(std::vector<std::string> chunks, const StringOutput& sink)
      : chunks_(std::move(chunks)), sink_(sink) {}
  std::vector<std::string> writtenAtRead;

  std::ptrdiff_t read(char* buffer, std::size_t size) override {
    writtenAtRead.push_back(sink_.bytes);
    if (next_ == chunks_.size()) return 0;
    const std::string& chunk = chunks_[next_++];
    const std::size_t count = std::min(size, chunk.size());
    std::copy_n(chunk.data(), count, buffer);
    return static_cast<std::ptrdiff_t>(count);
  }

 private:
  std::vector<std::string> chunks_;
  std::size_t next_ = 0;
  const StringOutput& sink_;
};

TEST(Batch, AnswersAreWrittenBeforeWaitingForMoreInput) {
  // As at a terminal: each read delivers what the user typed since the last one.
  StringOutput sink;
  OutputBuffer out(sink);
  WatchingInput typing({"1\t+\t1\n", "2\t+\t2\n3\t+", "\t3\n"}, sink);
  const BatchRun run = runOn(typing, out, sink);
  EXPECT_EQ(run.output, "2\n4\n6\n");
  const std::vector<std::string> expected = {"", "2\n", "2\n4\n", "2\n4\n6\n"};
  EXPECT_EQ(typing.writtenAtRead, expected);
}

TEST(Batch, FullWidthOperandsAreReadWhereverTheReadsEnd) {
  // UTF-8 lines between ASCII lines, delivered whole, one line per read (so reads of pure
  // ASCII alternate with reads that are not), and cut inside a character.
  const std::string first = "1\t+\t2\n";
  const std::string second = "１２\t*\t０．５\n";
  const std::string third = "3\t-\t1\n";
  const std::string fourth = "\xE3\x80\x80" "7\t/\t２\n";  // an ideographic space before the 7
  const std::string all = first + second + third + fourth;
  const std::vector<std::vector<std::string>> readings = {
      {all},
      {first, second, third, fourth},
      {first + "\xEF\xBC", all.substr(first.size() + 2)},
  };
  for (const std::vector<std::string>& chunks : readings) {
    SCOPED_TRACE(std::to_string(chunks.size()) + " reads");
    StringOutput sink;
    OutputBuffer out(sink);
    WatchingInput input(chunks, sink);
    EXPECT_EQ(runOn(input, out, sink).output, "3\n6\n2\n3.5\n");
  }
}

TEST(Batch, FileInputIsWrittenInLargeBlocks) {
  std::string input;
  for (int i = 0; i < 20000; ++i) input += "1\t+\t2\n";
  ChunkedInput source(input, input.size());
  StringOutput sink;
  OutputBuffer out(sink);
  const BatchRun run = runOn(source, out, sink);
  EXPECT_EQ(run.output.size(), 20000u * 2);
  EXPECT_LE(sink.writes, 2);
}

TEST(Batch, StopsReadingWhenTheReaderHasGone) {
  EndlessInput endless("1\t+\t2\n", 100);
  StringOutput sink;
  sink.failAfter(1, EPIPE);
  OutputBuffer out(sink);
  const BatchRun run = runOn(endless, out, sink);
  EXPECT_EQ(run.summary.writeError, EPIPE);
  EXPECT_EQ(run.diagnostics, "");
  EXPECT_EQ(run.output.substr(0, 4), "3\n3\n");
  EXPECT_LE(endless.reads(), 3);
}

TEST(Batch, ReadErrorEndsTheBatchWithoutTheBrokenLine) {
  ChunkedInput source("1\t+\t2\n3\t+\t4\n5\t+", 4);
  source.failAtEndWith(EIO);
  StringOutput sink;
  OutputBuffer out(sink);
  const BatchRun run = runOn(source, out, sink);
  EXPECT_EQ(run.output, "3\n7\n");
  EXPECT_EQ(run.summary.readError, EIO);
  EXPECT_EQ(run.summary.lines, 2u);
}

TEST(Batch, MalformedLineMessagesKeepLineOrderWithTheAnswers) {
  // Both streams go to one place (2>&1): the message comes after the answers before it.
  ChunkedInput source("1\t+\t2\nbad\n3\t+\t4\n", 1 << 16);
  StringOutput both;
  OutputBuffer out(both);
  runBatch(source, out, both, {});
  EXPECT_EQ(both.bytes,
            "3\nzendrel-calc: line 2: expected 3 TAB-separated fields (X, OP, Y), found 1\n7\n");
}

TEST(Batch, MarkedInputIsAnsweredAsItsUtf8TextWhateverGbkSays) {
  // The mixed batch with full-width lines; its long line is carried over blocks in every form.
  const std::string text = kMixedBatch + "\n１２\t＊\t０．５\r\n";
  const BatchRun plain = runOn(text, LineReader::kBlockSize);
  ASSERT_EQ(plain.output, kMixedBatchOutput + "6\n");
  const struct {
    const char* label;
    std::string bytes;
  } forms[] = {
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + text},
      {"UTF-16, little end first", testing::utf16WithMark(utf8ToUtf16(text), false)},
      {"UTF-16, big end first", testing::utf16WithMark(utf8ToUtf16(text), true)},
  };
  for (const auto& form : forms) {
    for (const bool gbk : {false, true}) {
      for (const std::size_t chunkSize : {std::size_t{3}, LineReader::kBlockSize}) {
        SCOPED_TRACE(std::string(form.label) + (gbk ? ", --gbk" : "") + ", chunks of " +
                     std::to_string(chunkSize));
        const BatchRun run = runOn(form.bytes, chunkSize, {.codePage936 = gbk});
        EXPECT_EQ(run.output, plain.output);
        EXPECT_EQ(run.diagnostics, plain.diagnostics);
        EXPECT_EQ(run.summary.lines, plain.summary.lines);
      }
    }
  }
}

TEST(Batch, ALineThatIsNotInItsEncodingIsMalformed) {
  const struct {
    const char* label;
    std::string input;
    BatchOptions options;
    std::string output;
    std::string diagnostics;
  } cases[] = {
      {"code page 936 without --gbk", "\xA3\xB1\xA3\xB2\t*\t\xA3\xB2\n3\t+\t4\n", {}, "7\n",
       "zendrel-calc: line 1: not valid UTF-8 (--gbk reads code page 936)\n"},
      {"the same with --gbk", "\xA3\xB1\xA3\xB2\t*\t\xA3\xB2\n3\t+\t4\n", {.codePage936 = true},
       "24\n7\n", ""},
      {"a bad byte in the second operand, CR LF", "1\t+\t2\r\n5\t-\t\xFF" "1\r\n", {}, "3\n",
       "zendrel-calc: line 2: not valid UTF-8 (--gbk reads code page 936)\n"},
      {"overlong, surrogate and cut sequences",
       "\xC0\xB1\t+\t1\n\xED\xA0\x80\t+\t1\n1\t+\t\xE4\xB8\n", {}, "",
       "zendrel-calc: line 1: not valid UTF-8 (--gbk reads code page 936)\n"
       "zendrel-calc: line 2: not valid UTF-8 (--gbk reads code page 936)\n"
       "zendrel-calc: line 3: not valid UTF-8 (--gbk reads code page 936)\n"},
      {"the encoding is named before the fields", "\xA3\xB1 + 2\n", {},
       "", "zendrel-calc: line 1: not valid UTF-8 (--gbk reads code page 936)\n"},
      {"after a UTF-8 mark, --gbk does not help", "\xEF\xBB\xBF" "1\t+\t1\n\xA3\xB1\t+\t1\n",
       {.codePage936 = true}, "2\n",
       "zendrel-calc: line 2: not valid UTF-8 (the input is marked as UTF-8)\n"},
      {"an unpaired surrogate in UTF-16",
       std::string("\xFF\xFE" "1\0\t\0+\0\t\0" "1\0\n\0" "\x3D\xD8" "2\0\t\0+\0\t\0" "2\0", 26),
       {}, "2\n", "zendrel-calc: line 2: not valid UTF-16\n"},
  };
  for (const auto& c : cases) {
    for (const std::size_t chunkSize : {std::size_t{1}, LineReader::kBlockSize}) {
      SCOPED_TRACE(std::string(c.label) + ", chunks of " + std::to_string(chunkSize));
      const BatchRun run = runOn(c.input, chunkSize, c.options);
      EXPECT_EQ(run.output, c.output);
      EXPECT_EQ(run.diagnostics, c.diagnostics);
      EXPECT_EQ(run.summary.malformedLines,
                static_cast<std::uint64_t>(std::count(c.diagnostics.begin(),
                                                      c.diagnostics.end(), '\n')));
    }
  }
}

TEST(Batch, FullWidthOperatorsAreReadInTheLinesEncoding) {
  // ＋ － ＊ ／ in UTF-8, and in code page 936 with --gbk; each form is foreign to the other.
  const std::string utf8Lines = "6\t＋\t3\n6\t－\t3\n6\t＊\t3\n6\t／\t3\n";
  const std::string gbkLines = "6\t\xA3\xAB\t3\n6\t\xA3\xAD\t3\n6\t\xA3\xAA\t3\n6\t\xA3\xAF\t3\n";
  EXPECT_EQ(runOn(utf8Lines, 5).output, "9\n3\n18\n2\n");
  EXPECT_EQ(runOn(gbkLines, 5, {.codePage936 = true}).output, "9\n3\n18\n2\n");
  const BatchRun utf8AsGbk = runOn("6\t＋\t3\n", 5, {.codePage936 = true});
  EXPECT_EQ(utf8AsGbk.output, "");
  EXPECT_EQ(utf8AsGbk.diagnostics,
            "zendrel-calc: line 1: bad operator \"\\xEF\\xBC\\x8B\" (expected one of + - * /)\n");
}

}  // namespace
}  // namespace zendrel::cli
