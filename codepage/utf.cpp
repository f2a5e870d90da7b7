#include "codepage/utf.h"

#include <cstdint>

namespace zendrel {

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The range the second byte of a sequence must fall in, by its lead byte: this rules out
// overlong forms, surrogates and values beyond U+10FFFF.
struct Lead {
  int length;  // 0: not a lead byte
  unsigned char secondLow;
  unsigned char secondHigh;
};

Lead leadOf(unsigned char byte) {
  if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF};
  if (byte == 0xE0) return {3, 0xA0, 0xBF};
  if (byte == 0xED) return {3, 0x80, 0x9F};
  if (byte >= 0xE1 && byte <= 0xEF) return {3, 0x80, 0xBF};
  if (byte == 0xF0) return {4, 0x90, 0xBF};
  if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF};
  if (byte == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

void appendCodePoint(std::u16string& out, std::uint32_t codePoint) {
  if (codePoint < 0x10000) {
    out += static_cast<char16_t>(codePoint);
    return;
  }
  codePoint -= 0x10000;
  out += static_cast<char16_t>(0xD800 + (codePoint >> 10));
  out += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
}

}  // namespace

std::u16string utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte < 0x80) {
      out += static_cast<char16_t>(byte);
      ++i;
      continue;
    }
    const Lead lead = leadOf(byte);
    if (lead.length == 0) {
      out += kReplacementCharacter;
      ++i;
      continue;
    }
    std::uint32_t codePoint = byte & (0x7Fu >> lead.length);
    std::size_t taken = 1;
    for (; taken < static_cast<std::size_t>(lead.length) && i + taken < utf8.size(); ++taken) {
      const auto next = static_cast<unsigned char>(utf8[i + taken]);
      const bool fits = taken == 1 ? next >= lead.secondLow && next <= lead.secondHigh
                                   : isContinuation(next);
      if (!fits) break;
      codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    if (taken == static_cast<std::size_t>(lead.length)) {
      appendCodePoint(out, codePoint);
    } else {
      out += kReplacementCharacter;  // the maximal subpart that was taken
    }
    i += taken;
  }
  return out;
}

bool isValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x80) {
      ++i;
      continue;
    }
    const Lead lead = leadOf(byte);
    const auto length = static_cast<std::size_t>(lead.length);
    if (length == 0 || bytes.size() - i < length) return false;
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    if (second < lead.secondLow || second > lead.secondHigh) return false;
    for (std::size_t k = 2; k < length; ++k) {
      if (!isContinuation(static_cast<unsigned char>(bytes[i + k]))) return false;
    }
    i += length;
  }
  return true;
}

namespace {

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void appendUtf8(std::string& out, std::uint32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

}  // namespace

void Utf16ToUtf8::convert(std::u16string_view units, std::string& out) {
  for (const char16_t unit : units) {
    if (waitingHigh_ != 0) {
      const char16_t high = waitingHigh_;
      waitingHigh_ = 0;
      if (isLowSurrogate(unit)) {
        appendUtf8(out, 0x10000 + ((high - 0xD800u) << 10) + (unit - 0xDC00u));
        continue;
      }
      out += unpaired_;
    }
    if (isHighSurrogate(unit)) {
      waitingHigh_ = unit;
    } else if (isLowSurrogate(unit)) {
      out += unpaired_;
    } else {
      appendUtf8(out, unit);
    }
  }
}

void Utf16ToUtf8::finish(std::string& out) {
  if (waitingHigh_ != 0) out += unpaired_;
  waitingHigh_ = 0;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
  static constexpr char kReplacementUtf8[] = "\xEF\xBF\xBD";  // U+FFFD
  std::string out;
  out.reserve(utf16.size() * 3);
  Utf16ToUtf8 converter(kReplacementUtf8);
  converter.convert(utf16, out);
  converter.finish(out);
  return out;
}

}  // namespace zendrel
