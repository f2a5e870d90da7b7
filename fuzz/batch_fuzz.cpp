// zendrel-calc's batch input on any bytes, in both encodings: no crash, and every input line
// gives exactly one output line or exactly one error line. A byte-order mark is no text, and
// after a UTF-16 one the lines are those of the UTF-16 text.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cli/batch.h"
#include "tests/cli/memory_streams.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

std::size_t linesIn(const std::string& bytes) {
  const auto ends = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
  return ends + (!bytes.empty() && bytes.back() != '\n' ? 1 : 0);
}

// The lines of a UTF-16 text after its mark, counted on its units; a last odd byte is text.
std::size_t utf16LinesIn(const std::string& bytes) {
  const bool bigEndian = bytes[0] == '\xFE';
  std::size_t ends = 0;
  std::size_t sinceEnd = 0;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    const unsigned unit = bigEndian ? first << 8 | second : second << 8 | first;
    if (unit == '\n') {
      ++ends;
      sinceEnd = 0;
    } else {
      ++sinceEnd;
    }
  }
  if (bytes.size() % 2 != 0) ++sinceEnd;
  return ends + (sinceEnd != 0 ? 1 : 0);
}

// The lines of a batch input: a byte-order mark is no text.
std::size_t requestLinesIn(const std::string& input) {
  if (input.starts_with("\xFF\xFE") || input.starts_with("\xFE\xFF")) return utf16LinesIn(input);
  if (input.starts_with("\xEF\xBB\xBF")) return linesIn(input.substr(3));
  return linesIn(input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zendrel::cli;
  const std::string input(reinterpret_cast<const char*>(data), size);
  for (const bool codePage936 : {false, true}) {
    testing::ChunkedInput in(input, 1 + size % 7);  // line ends fall anywhere within reads
    testing::StringOutput sink, diagnostics;
    OutputBuffer out(sink);
    const BatchSummary summary =
        runBatch(in, out, diagnostics, {.withBits = size % 2 == 0, .codePage936 = codePage936});
    check(summary.readError == 0 && summary.writeError == 0);
    const std::size_t answered = linesIn(sink.bytes);
    const std::size_t reported = linesIn(diagnostics.bytes);
    check(answered + reported == requestLinesIn(input));
    check(summary.malformedLines == reported);
  }
  return 0;
}
