// The depth-trimmed mean: the mean of the sample points at or above a
// depth level.
#ifndef TOLVANE_EXACT_ESTIMATORS_TRIMMED_MEAN_H
#define TOLVANE_EXACT_ESTIMATORS_TRIMMED_MEAN_H

#include <cstddef>

namespace tolvane::estimators {

struct TrimmedMean {
  double x, y;          // NaN when no point is held
  std::ptrdiff_t held;  // the points averaged
};

TrimmedMean trimmed_mean(const double* x, const double* y, const double* depth,
                         std::ptrdiff_t n, double level);

}  // namespace tolvane::estimators

#endif
