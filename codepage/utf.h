#pragma once
// UTF-8 and UTF-16 in plain C++. A malformed UTF-8 sequence becomes one U+FFFD for each maximal
// ill-formed subpart, as the usual decoders do; a lone surrogate in UTF-16 becomes U+FFFD in
// UTF-8.

#include <string>
#include <string_view>

namespace zendrel {

inline constexpr char16_t kReplacementCharacter = u'\uFFFD';

std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

}  // namespace zendrel
