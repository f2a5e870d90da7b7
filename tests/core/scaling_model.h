#pragma once
// The plain model of scaling by a power of ten: w × 10^n as a chain of wideMultiply by the
// table entries, one product per non-zero octal digit of |n|, lowest digit first, with no fast
// path. wideMultiply itself is checked against an exact big-integer model in
// wide_real_test.cpp, and every table entry is recomputed there.

#include <cassert>

#include "core/powers_of_ten.h"
#include "core/wide_real.h"

namespace zendrel::model {

// Precondition: |n| <= 8191, the reach of the tables (octal 17777).
inline WideReal scaleByPowerOfTen(WideReal w, int n, bool clearLowWord) {
  assert(n >= -8191 && n <= 8191);
  if (n == 0) return w;  // the low word stays, whatever clearLowWord says
  const auto& table = n > 0 ? kPowersOfTen : kNegativePowersOfTen;
  int m = n > 0 ? n : -n;
  if (clearLowWord) w.low = 0;
  for (int group = 0; group < 5 && m > 0; ++group) {
    const int digit = m % 8;
    m /= 8;
    if (digit != 0) w = wideMultiply(w, table[static_cast<std::size_t>(group * 7 + digit - 1)]);
  }
  return w;
}

}  // namespace zendrel::model
