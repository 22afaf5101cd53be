// How far a cheap projection x cos(theta) + y sin(theta) may lie from the
// exact rho * cos(phi - theta) of the same point, a priori.
//
// With u = 2^-53 and |z| the point's radius in the frame: rho carries at most
// 2.5u|z| of rounding, phi at most 2.1u (atan of a rounded quotient), phi -
// theta at most pi*u, the cosine one ulp and the product one more rounding:
// about 11u|z|.  The cheap form adds at most 3u(|x| + |y|) <= 4.3u|z|.  The
// bound below takes four times their sum, plus an absolute floor for
// coordinates whose squares underflow.
#ifndef TOLVANE_CRITICAL_DEPTH_FAST_ERROR_BOUND_H
#define TOLVANE_CRITICAL_DEPTH_FAST_ERROR_BOUND_H

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "critical/base/limits.h"
#include "kernel/rounding.h"

namespace tolvane::fast {

constexpr double kProjectionErrorFactor = 64.0 * kUnitRoundoff;
constexpr double kProjectionErrorFloor = 1e-140;

// Relative room left in a ratio test that skips an exact evaluation, for the
// rounding of the test itself.
constexpr double kRatioMargin = 1e-12;

// Coordinates up to the routines' largest (kLargestCoordinate) keep every
// square and product finite, so the bound holds; larger ones (or non-finite
// ones) take the straightforward path.

inline double projection_error(double radius) {
  return kProjectionErrorFactor * radius + kProjectionErrorFloor;
}

// The bound for every point of a sample, from the largest of its n radii.
inline double projection_error(const double* radius, std::ptrdiff_t n) {
  double largest = 0.0;
  for (std::ptrdiff_t i = 0; i < n; ++i) largest = std::max(largest, radius[i]);
  return projection_error(largest);
}

// True when every coordinate is finite and within kLargestCoordinate.
inline bool bounds_hold(const double* x, const double* y, std::ptrdiff_t n) {
  for (std::ptrdiff_t i = 0; i < n; ++i)
    if (!(std::fabs(x[i]) <= kLargestCoordinate && std::fabs(y[i]) <= kLargestCoordinate))
      return false;
  return true;
}

}  // namespace tolvane::fast

#endif
