#pragma once
// Sizes and seeds of the random comparisons. The default run compares a little over a million
// generated inputs per conversion; ZENDREL_LONG_SWEEPS (the CMake option of that name, off by
// default) multiplies every count by 100 and turns on the exhaustive sweeps. Every random test
// starts from a fixed seed and reports it with the failing input.

namespace zendrel::testing {

#ifdef ZENDREL_LONG_SWEEPS
inline constexpr bool kLongSweeps = true;
inline constexpr long kSweepScale = 100;
#else
inline constexpr bool kLongSweeps = false;
inline constexpr long kSweepScale = 1;
#endif

}  // namespace zendrel::testing
