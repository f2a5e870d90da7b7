#pragma once
// The C++20 library parts that libc++ 13 (emscripten 3.1.6) lacks and the sources use, each
// defined only when the library does not declare it: std::bit_cast, make_unique_for_overwrite,
// and the floating-point to_chars and from_chars that the tests use to write and read decimal
// texts. Included before every source of the WebAssembly build, and nowhere else.

#ifdef __cplusplus
#include <version>

#if !defined(__cpp_lib_bit_cast)
#include <type_traits>
namespace std {
template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
           is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#if !defined(__cpp_lib_smart_ptr_for_overwrite)
#include <cstddef>
#include <memory>
namespace std {
template <class T>
  requires is_unbounded_array_v<T>
unique_ptr<T> make_unique_for_overwrite(size_t n) {
  return unique_ptr<T>(new remove_extent_t<T>[n]);
}
template <class T>
  requires(!is_array_v<T>)
unique_ptr<T> make_unique_for_overwrite() {
  return unique_ptr<T>(new T);
}
}  // namespace std
#endif

// libc++ 13 has chars_format but no floating-point conversions. WebAssembly rounds to nearest
// only and the tests run in the "C" locale, so printf and strtod give the correctly rounded
// decimal texts and doubles these need.
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
namespace std {
namespace zendrel_compat {
inline to_chars_result copyOut(char* first, char* last, const char* text, int length) {
  if (length < 0 || length > last - first) return {last, errc::value_too_large};
  memcpy(first, text, static_cast<size_t>(length));
  return {first + length, errc{}};
}
}  // namespace zendrel_compat

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
  char text[400];
  const char* pattern = format == chars_format::scientific ? "%.*e"
                        : format == chars_format::fixed    ? "%.*f"
                                                           : "%.*g";
  return zendrel_compat::copyOut(first, last, text,
                                 snprintf(text, sizeof text, pattern, precision, value));
}

// The shortest digits that read back as the same double, written in the shorter of the fixed
// and the scientific form, the fixed one on a tie.
inline to_chars_result to_chars(char* first, char* last, double value) {
  char scientific[40];
  int length = 0;
  for (int precision = 0; precision <= 17; ++precision) {
    length = snprintf(scientific, sizeof scientific, "%.*e", precision, value);
    if (value != value || strtod(scientific, nullptr) == value) break;
  }
  const char* e = strchr(scientific, 'e');
  if (e == nullptr) return zendrel_compat::copyOut(first, last, scientific, length);  // inf, nan
  const int exponent = atoi(e + 1);
  string digits;
  for (const char* c = scientific; c != e; ++c)
    if (*c >= '0' && *c <= '9') digits += *c;
  const int count = static_cast<int>(digits.size());
  string fixed = value < 0 ? "-" : "";
  if (exponent >= count - 1) {
    fixed += digits + string(static_cast<size_t>(exponent - (count - 1)), '0');
  } else if (exponent >= 0) {
    fixed += digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
             digits.substr(static_cast<size_t>(exponent + 1));
  } else {
    fixed += "0." + string(static_cast<size_t>(-exponent - 1), '0') + digits;
  }
  if (static_cast<int>(fixed.size()) <= length)
    return zendrel_compat::copyOut(first, last, fixed.data(), static_cast<int>(fixed.size()));
  return zendrel_compat::copyOut(first, last, scientific, length);
}

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  const string text(first, last);
  char* end = nullptr;
  const double read = strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  value = read;
  return {first + (end - text.c_str()), errc{}};
}
}  // namespace std
#endif
#endif
