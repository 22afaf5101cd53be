// The exact median and scale along a direction, found from the cheap sorted
// order: only points whose cheap projection or deviation lies within the
// error band of a selected rank get their exact projection, and the order
// statistics among them are the ones the selections would return.
#ifndef TOLVANE_CRITICAL_DEPTH_FAST_EXACT_SPREAD_H
#define TOLVANE_CRITICAL_DEPTH_FAST_EXACT_SPREAD_H

#include <cmath>
#include <optional>

#include "critical/depth/fast/sorted_sample.h"
#include "critical/projection/direction.h"
#include "critical/projection/frame.h"

namespace tolvane::fast {

// Median and scale of the exact projections onto theta, with sorted turned to
// theta and error the projection error bound of the sample.  Declines when a
// band is too wide, when a selected order statistic is zero (equal zeros may
// differ in sign, and which one a selection returns depends on its order) or
// when the MAD is zero (the zero-MAD fallback needs every pair).
std::optional<Spread> exact_spread(const SortedSample& sorted, double theta,
                                   const PolarSample& sample, const Ranks& ranks, double error);

// The exact deviation of sample point i from med along theta, as the
// straightforward evaluation forms it.
inline double exact_deviation(const PolarSample& sample, std::ptrdiff_t i, double theta,
                              double med) {
  return std::fabs(projection(sample.radius[i], sample.polar_angle[i], theta) - med);
}

}  // namespace tolvane::fast

#endif
