// The shifted polar frame: every first coordinate positive, every point as
// polar angle and radius, every projection from those two numbers.
#ifndef TOLVANE_CRITICAL_PROJECTION_FRAME_H
#define TOLVANE_CRITICAL_PROJECTION_FRAME_H

#include <cmath>
#include <cstddef>

namespace tolvane {

// One step of the frame bound: the bound falls to v when it is not below it.
// A NaN v never becomes the bound.
inline double lower_bound(double bound, double v) { return bound >= v ? v : bound; }

// min(start, x[0..n-1]) by the rule above, in sample order.
inline double frame_bound(double start, const double* x, std::ptrdiff_t n) {
  double bound = start;
  for (std::ptrdiff_t i = 0; i < n; ++i) bound = lower_bound(bound, x[i]);
  return bound;
}

// A bound of 0 shifts too: the frame needs first coordinates above 0.
inline bool frame_shifts(double bound) { return bound <= 0.0; }

// The smallest first coordinate lands on exactly 1.
inline double shift(double bound, double v) { return (v - bound) + 1.0; }

inline void shift_all(double bound, double* x, std::ptrdiff_t n) {
  for (std::ptrdiff_t i = 0; i < n; ++i) x[i] = shift(bound, x[i]);
}

// The polar form of a point whose first coordinate may be 0 or negative:
// a further point seen from a frame it did not take part in.
inline double polar_angle_anywhere(double x, double y) { return std::atan2(y, x); }

// With x > 0 in the frame, atan(y / x) is the true polar angle: no quadrant
// correction.
inline double polar_angle(double x, double y) { return std::atan(y / x); }

inline double radius(double x, double y) { return std::sqrt(x * x + y * y); }

// The projection of a point onto the direction theta.
inline double projection(double radius, double polar_angle, double theta) {
  return radius * std::cos(polar_angle - theta);
}

}  // namespace tolvane

#endif
