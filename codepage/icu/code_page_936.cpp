// Code page 936 through ICU's table of the Windows code page ("windows-936-2000") with its
// best-fit fallbacks switched on, which gives the bytes of the Windows API. Where ICU would
// leave a character out (the default-ignorable ones), substitute its own bytes, or fall back
// to a control byte (the half-width arrows and the white square), the Windows API writes "?",
// and so does this converter. The converter is opened on first use, so a program that never
// converts never loads the table.

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "codepage/code_page_936.h"
#include "codepage/utf.h"

namespace zendrel {

namespace {

constexpr char kQuestionMark = '?';

// One "?" for each UTF-16 unit, as the Windows API writes them: a character beyond the BMP
// becomes "??".
void writeQuestionMark(const void*, UConverterFromUnicodeArgs* args, const UChar*,
                       int32_t length, UChar32, UConverterCallbackReason reason,
                       UErrorCode* error) {
  if (reason > UCNV_IRREGULAR) return;  // reset, close or clone: nothing to write
  *error = U_ZERO_ERROR;
  for (int32_t unit = 0; unit < length && U_SUCCESS(*error); ++unit) {
    ucnv_cbFromUWriteBytes(args, &kQuestionMark, 1, 0, error);
  }
}

void readQuestionMark(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                      UConverterCallbackReason reason, UErrorCode* error) {
  if (reason > UCNV_IRREGULAR) return;
  *error = U_ZERO_ERROR;
  const UChar questionMark = u'?';
  ucnv_cbToUWriteUChars(args, &questionMark, 1, 0, error);
}

// U+FFE9..FFEC (half-width arrows) and U+FFEE (half-width white circle): ICU falls back to the
// control bytes 0x1B, 0x18, 0x1A, 0x19 and 0x09, the Windows table has no mapping.
bool fallsBackToAControlByte(char16_t unit) {
  return (unit >= 0xFFE9 && unit <= 0xFFEC) || unit == 0xFFEE;
}

// The text with those characters already made "?".
std::u16string_view withoutControlFallbacks(std::u16string_view text, std::u16string& storage) {
  const auto first = std::find_if(text.begin(), text.end(), fallsBackToAControlByte);
  if (first == text.end()) return text;
  storage.assign(text);
  std::replace_if(storage.begin(), storage.end(), fallsBackToAControlByte, u'?');
  return storage;
}

struct ConverterClose {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};

// The one converter of the thread that does all conversions.
UConverter& converter() {
  static const std::unique_ptr<UConverter, ConverterClose> shared = [] {
    UErrorCode error = U_ZERO_ERROR;
    UConverter* opened = ucnv_open("windows-936-2000", &error);
    // ICU's data is part of the library; without it no text could be converted at all.
    if (U_FAILURE(error) || opened == nullptr) std::abort();
    ucnv_setFallback(opened, true);
    ucnv_setFromUCallBack(opened, &writeQuestionMark, nullptr, nullptr, nullptr, &error);
    ucnv_setToUCallBack(opened, &readQuestionMark, nullptr, nullptr, nullptr, &error);
    return std::unique_ptr<UConverter, ConverterClose>(opened);
  }();
  return *shared;
}

}  // namespace

Text toCodePage936(std::u16string_view original) {
  std::u16string storage;
  const std::u16string_view text = withoutControlFallbacks(original, storage);
  UConverter& cp936 = converter();
  ucnv_resetFromUnicode(&cp936);
  // At most two bytes for each UTF-16 unit.
  Text bytes(text.size() * 2, '\0');
  UErrorCode error = U_ZERO_ERROR;
  const int32_t length =
      ucnv_fromUChars(&cp936, bytes.data(), static_cast<int32_t>(bytes.size()), text.data(),
                      static_cast<int32_t>(text.size()), &error);
  if (U_FAILURE(error) && error != U_STRING_NOT_TERMINATED_WARNING) std::abort();
  bytes.resize(static_cast<std::size_t>(length));
  return bytes;
}

std::u16string fromCodePage936(std::string_view bytes) {
  UConverter& cp936 = converter();
  ucnv_resetToUnicode(&cp936);
  // Never more UTF-16 units than bytes.
  std::u16string text(bytes.size(), u'\0');
  UErrorCode error = U_ZERO_ERROR;
  const int32_t length = ucnv_toUChars(&cp936, text.data(), static_cast<int32_t>(text.size()),
                                       bytes.data(), static_cast<int32_t>(bytes.size()), &error);
  if (U_FAILURE(error) && error != U_STRING_NOT_TERMINATED_WARNING) std::abort();
  text.resize(static_cast<std::size_t>(length));
  return text;
}

Text utf8ToCodePage936(std::string_view utf8) { return toCodePage936(utf8ToUtf16(utf8)); }

}  // namespace zendrel
