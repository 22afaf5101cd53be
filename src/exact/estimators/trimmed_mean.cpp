/*
 * Averages in one pass the points whose depth reaches the level, those exactly at it included, and
 * returns their count with the mean.
 */
#include "exact/estimators/trimmed_mean.h"

#include <limits>

namespace tolvane::estimators {

TrimmedMean trimmed_mean(const double* x, const double* y, const double* depth,
                         std::ptrdiff_t n, double level) {
  double sx = 0.0, sy = 0.0;
  std::ptrdiff_t held = 0;
  for (std::ptrdiff_t i = 0; i < n; ++i)
    if (depth[i] >= level) {
      sx += x[i];
      sy += y[i];
      ++held;
    }
  // Returns before the division by a zero count.
  if (held == 0) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {nan, nan, 0};
  }
  const double count = static_cast<double>(held);
  return {sx / count, sy / count, held};
}

}  // namespace tolvane::estimators
