// Code page 936 through the Windows API itself: WideCharToMultiByte with its best-fit mappings
// (no WC_NO_BEST_FIT_CHARS) and the code page's default character "?" for anything without a
// mapping, a lone surrogate included; MultiByteToWideChar for the way back. UTF-16 units are
// the API's WCHARs, so texts pass without copying.

#include "codepage/code_page_936.h"

#include <windows.h>

#include <climits>
#include <cstdlib>

#include "codepage/utf.h"

namespace zendrel {

namespace {

constexpr UINT kCodePage936 = 936;

static_assert(sizeof(wchar_t) == sizeof(char16_t), "a WCHAR is one UTF-16 unit");

const wchar_t* wide(const char16_t* units) { return reinterpret_cast<const wchar_t*>(units); }

// The API counts in int; no text the calculator sees comes near that.
int apiLength(std::size_t size) {
  if (size > static_cast<std::size_t>(INT_MAX)) std::abort();
  return static_cast<int>(size);
}

}  // namespace

Text toCodePage936(std::u16string_view text) {
  if (text.empty()) return {};
  const int units = apiLength(text.size());
  // At most two bytes for each UTF-16 unit.
  Text bytes(text.size() * 2, '\0');
  const int length = WideCharToMultiByte(kCodePage936, 0, wide(text.data()), units, bytes.data(),
                                         apiLength(bytes.size()), nullptr, nullptr);
  // Fails only when the code page is not installed, and without it nothing could be read.
  if (length <= 0) std::abort();
  bytes.resize(static_cast<std::size_t>(length));
  return bytes;
}

std::u16string fromCodePage936(std::string_view bytes) {
  if (bytes.empty()) return {};
  // Never more UTF-16 units than bytes.
  std::u16string text(bytes.size(), u'\0');
  const int length =
      MultiByteToWideChar(kCodePage936, 0, bytes.data(), apiLength(bytes.size()),
                          reinterpret_cast<wchar_t*>(text.data()), apiLength(text.size()));
  if (length <= 0) std::abort();
  text.resize(static_cast<std::size_t>(length));
  return text;
}

Text utf8ToCodePage936(std::string_view utf8) { return toCodePage936(utf8ToUtf16(utf8)); }

}  // namespace zendrel
