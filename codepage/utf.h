#pragma once
// UTF-8 and UTF-16 in plain C++. A malformed UTF-8 sequence becomes one U+FFFD for each maximal
// ill-formed subpart, as the usual decoders do; a lone surrogate in UTF-16 becomes U+FFFD in
// UTF-8. isValidUtf8 tells well-formed UTF-8 from the rest, and Utf16ToUtf8 converts UTF-16
// that arrives in pieces.

#include <string>
#include <string_view>

namespace zendrel {

inline constexpr char16_t kReplacementCharacter = u'\uFFFD';

std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

// Whether bytes are well-formed UTF-8: every sequence complete, no overlong form, no encoded
// surrogate, nothing beyond U+10FFFF.
bool isValidUtf8(std::string_view bytes);

// UTF-16 turned into UTF-8 piece by piece: a surrogate pair split between two pieces is joined,
// and every unpaired surrogate becomes the bytes given for it.
class Utf16ToUtf8 {
 public:
  // unpaired must outlive the converter.
  explicit Utf16ToUtf8(std::string_view unpaired) : unpaired_(unpaired) {}

  // Appends the UTF-8 form of units to out. A high surrogate at the end of units waits for the
  // next piece.
  void convert(std::u16string_view units, std::string& out);
  // Ends the text: a high surrogate still waiting is unpaired.
  void finish(std::string& out);

 private:
  std::string_view unpaired_;
  char16_t waitingHigh_ = 0;  // 0: none waits
};

}  // namespace zendrel
