// Code page 936 through the generated table (code_page_936_data.cpp): reading is a lookup per
// byte or pair, in the pairs' table summed up from its steps on first use; writing looks up a
// table of all BMP characters, built by inverting the reading table and applying its exceptions
// when the first text that is not all ASCII is written (ASCII is written as itself). Gives the
// ICU backend's bytes, "?" included: one for each UTF-16 unit without a mapping (so "??"
// beyond the BMP), one for each byte that starts no character, and one for a lead byte whose
// trail byte is not one (the trail byte is then read on its own).

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "codepage/code_page_936.h"
#include "codepage/table/code_page_936_table.h"
#include "codepage/utf.h"

namespace zendrel {

namespace {

namespace table = code_page_936_table;

constexpr std::uint16_t kQuestionMark = '?';

using WritingTable = std::array<std::uint16_t, 0x10000>;
using PairTable = std::array<char16_t, table::kLeadRows * table::kTrailColumns>;

const PairTable& pairTable() {
  static const std::unique_ptr<PairTable> built = [] {
    auto pairs = std::make_unique<PairTable>();
    char16_t character = 0;
    for (std::size_t i = 0; i < pairs->size(); ++i) {
      character = static_cast<char16_t>(character + table::kDoubleByteSteps[i]);
      (*pairs)[i] = character;
    }
    return pairs;
  }();
  return *built;
}

// The bytes of every BMP code unit, as one byte below 0x100 or lead * 0x100 + trail. Searches
// in the order the generator assumed: single bytes first, then pairs by lead and trail byte.
std::unique_ptr<WritingTable> buildWritingTable() {
  auto writing = std::make_unique<WritingTable>();
  std::array<bool, 0x10000> found{};
  auto offer = [&](char16_t character, std::uint16_t bytes) {
    if (found[character]) return;
    (*writing)[character] = bytes;
    found[character] = true;
  };
  for (unsigned byte = 0; byte < 256; ++byte)
    if (!table::isLead(byte)) offer(table::kSingleByte[byte], static_cast<std::uint16_t>(byte));
  for (unsigned row = 0; row < table::kLeadRows; ++row) {
    for (unsigned column = 0; column < table::kTrailColumns; ++column) {
      const unsigned trail = table::kFirstTrail + column;
      if (!table::isTrail(trail)) continue;
      offer(pairTable()[row * table::kTrailColumns + column],
            static_cast<std::uint16_t>((table::kFirstLead + row) * 0x100 + trail));
    }
  }
  for (unsigned character = 0; character < 0x10000; ++character)
    if (!found[character]) (*writing)[character] = kQuestionMark;
  for (unsigned i = 0; i < table::kExceptionCount; ++i)
    (*writing)[table::kExceptions[i].character] = table::kExceptions[i].bytes;
  return writing;
}

const WritingTable& writingTable() {
  static const std::unique_ptr<WritingTable> built = buildWritingTable();
  return *built;
}

bool isSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

}  // namespace

Text toCodePage936(std::u16string_view text) {
  // ASCII is written as itself, so a text of it alone needs no table: the window's first
  // calculation with such operands does not wait for the table to be built.
  if (std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit < 0x80; }))
    return Text(text.begin(), text.end());
  const WritingTable& writing = writingTable();
  Text bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t unit : text) {
    // A surrogate, paired or not, has no bytes of its own: one "?" per UTF-16 unit.
    const std::uint16_t written = isSurrogate(unit) ? kQuestionMark : writing[unit];
    if (written > 0xFF) bytes += static_cast<char>(written >> 8);
    bytes += static_cast<char>(written & 0xFF);
  }
  return bytes;
}

std::u16string fromCodePage936(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (!table::isLead(byte)) {
      text += table::kSingleByte[byte];
      continue;
    }
    const unsigned trail = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
    if (i + 1 < bytes.size() && table::isTrail(trail)) {
      text += pairTable()[(byte - table::kFirstLead) * table::kTrailColumns + trail -
                          table::kFirstTrail];
      ++i;
    } else {
      text += u'?';  // the next byte, if any, is read on its own
    }
  }
  return text;
}

Text utf8ToCodePage936(std::string_view utf8) { return toCodePage936(utf8ToUtf16(utf8)); }

}  // namespace zendrel
