#pragma once
// Sizes and seeds of the random comparisons. The default run compares a little over a million
// generated inputs per conversion; ZENDREL_LONG_SWEEPS (the CMake option of that name, off by
// default) multiplies every count by 100 and turns on the exhaustive sweeps. Every random test
// starts from a fixed seed and reports it with the failing input.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace zendrel::testing {

#ifdef ZENDREL_LONG_SWEEPS
inline constexpr bool kLongSweeps = true;
inline constexpr long kSweepScale = 100;
#else
inline constexpr bool kLongSweeps = false;
inline constexpr long kSweepScale = 1;
#endif

inline std::string hexOf(std::uint64_t bits) {
  char buffer[20];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(bits));
  return buffer;
}

// A text as hexadecimal bytes, cut after 64 of them, so that any bytes can be shown.
inline std::string hexBytes(std::string_view text) {
  std::string out;
  char byte[4];
  for (std::size_t i = 0; i < text.size() && i < 64; ++i) {
    std::snprintf(byte, sizeof byte, "%02x", static_cast<unsigned char>(text[i]));
    out += byte;
  }
  if (text.size() > 64) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace zendrel::testing
