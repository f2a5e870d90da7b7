#pragma once
// The Windows code page 936 table as data, for platforms without ICU or the Windows API (the
// WebAssembly build). It is generated from the ICU backend by generate_table.cpp beside it, and
// gives the same bytes for every text: CI compares both over every BMP code point, every one-
// and two-byte sequence and text beyond the BMP.
//
// Bytes 0x81 to 0xFE lead a two-byte character whose trail byte is 0x40 to 0x7E or 0x80 to
// 0xFE; every such pair has a character. Any other byte stands alone.

#include <cstdint>

namespace zendrel::code_page_936_table {

inline constexpr unsigned kFirstLead = 0x81;
inline constexpr unsigned kLastLead = 0xFE;
inline constexpr unsigned kFirstTrail = 0x40;
inline constexpr unsigned kLastTrail = 0xFE;
inline constexpr unsigned kNotTrail = 0x7F;  // inside the trail range, yet no trail byte
inline constexpr unsigned kTrailColumns = kLastTrail - kFirstTrail + 1;   // 191, 0x7F's unused
inline constexpr unsigned kLeadRows = kLastLead - kFirstLead + 1;         // 126

inline constexpr bool isLead(unsigned byte) { return byte >= kFirstLead && byte <= kLastLead; }
inline constexpr bool isTrail(unsigned byte) {
  return byte >= kFirstTrail && byte <= kLastTrail && byte != kNotTrail;
}

// The character of each byte on its own; a lead byte without its trail reads as "?".
extern const char16_t kSingleByte[256];
// The character of each lead and trail pair, row by lead byte, column by trail byte, stored as
// the step from the entry before it (modulo 0x10000; the first entry's from 0): long runs of
// pairs name consecutive characters, so the steps compress to a third of the characters.
extern const char16_t kDoubleByteSteps[kLeadRows * kTrailColumns];

// Writing a character gives the bytes that read back as it (the first such, single bytes
// before pairs, pairs in byte order), except for these: the best-fit mappings of characters
// the code page lacks ("²" is written "2"), and the characters written "?" although some bytes
// read as them. Sorted by character.
struct Exception {
  char16_t character;
  std::uint16_t bytes;  // one byte below 0x100, else lead byte * 0x100 + trail byte
};
extern const Exception kExceptions[];
extern const unsigned kExceptionCount;

}  // namespace zendrel::code_page_936_table
