// Rounding to 0.01 half-up on the exact binary value of a double, as the
// contests round legs and scores (JavaScript's toFixed(2): 0.125 gives 0.13,
// where printf's "%.2f" gives 0.12). Values are kept as whole hundredths so
// that sums of legs are exact.
#ifndef SCOREPATH_ROUNDING_H
#define SCOREPATH_ROUNDING_H

#include <cmath>
#include <cstdint>

namespace scorepath {

// x (0 or more, finite) rounded to hundredths, as a whole number of them.
// fma gives the exact sign of x * 100 - y, so ties are decided on the exact
// value and not on the rounded product.
inline int64_t Hundredths(double x) {
  double k = std::floor(x * 100.0);
  if (std::fma(x, 100.0, -k) < 0.0) k -= 1.0;
  if (std::fma(x, 100.0, -(k + 1.0)) >= 0.0) k += 1.0;
  if (std::fma(x, 100.0, -(k + 0.5)) >= 0.0) k += 1.0;
  return static_cast<int64_t>(k);
}

// Whole hundredths as the double a contest prints (the nearest to k / 100).
inline double FromHundredths(int64_t k) {
  return static_cast<double>(k) / 100.0;
}

}  // namespace scorepath

#endif
