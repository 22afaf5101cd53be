// A cosine without a call into the C library, for deciding which table rows
// need the exact one: within 1e-13 of cos(d) for |d| <= 3pi/2 + 0.01.
#ifndef TOLVANE_CRITICAL_DEPTH_FAST_CHEAP_COSINE_H
#define TOLVANE_CRITICAL_DEPTH_FAST_CHEAP_COSINE_H

#include <cmath>

namespace tolvane::fast {

constexpr double kCheapCosineError = 1e-13;
constexpr double kCheapCosineReach = 4.72;  // 3pi/2 + 0.0076

// cos(d) = -cos(pi - |d|) brings the argument within pi/2 + 0.0076, where the
// Taylor series to t^22 leaves less than 1e-16.
inline double cheap_cosine(double d) {
  double t = std::fabs(d);
  const bool far = t > 1.5707963267948966;
  t = far ? 3.141592653589793 - t : t;
  const double s = t * t;
  double c = -1.0 / 1124000727777607680000.0;                 // -1/22!
  c = c * s + 1.0 / 2432902008176640000.0;                     // 1/20!
  c = c * s - 1.0 / 6402373705728000.0;                        // -1/18!
  c = c * s + 1.0 / 20922789888000.0;                          // 1/16!
  c = c * s - 1.0 / 87178291200.0;                             // -1/14!
  c = c * s + 1.0 / 479001600.0;                               // 1/12!
  c = c * s - 1.0 / 3628800.0;                                 // -1/10!
  c = c * s + 1.0 / 40320.0;                                   // 1/8!
  c = c * s - 1.0 / 720.0;                                     // -1/6!
  c = c * s + 1.0 / 24.0;                                      // 1/4!
  c = c * s - 0.5;
  c = c * s + 1.0;
  return far ? -c : c;
}

}  // namespace tolvane::fast

#endif
