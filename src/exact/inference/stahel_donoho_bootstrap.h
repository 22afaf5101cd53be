// The bootstrap of the Stahel-Donoho estimate: each resample fitted
// exactly, duplicated points and all, its estimate made from its own
// outlyingness and depths, and percentile intervals of the scatter's
// entries over the resamples.
#ifndef TOLVANE_EXACT_INFERENCE_STAHEL_DONOHO_BOOTSTRAP_H
#define TOLVANE_EXACT_INFERENCE_STAHEL_DONOHO_BOOTSTRAP_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "exact/estimators/stahel_donoho.h"

namespace tolvane::inference {

struct WeightChoice {
  estimators::Weight weight;
  double tune, k;
  sweep::Mad mad;  // of each resample's fit and of its estimate's scale
};

// The estimate of each of `resamples` resamples of `size` indices (from 1,
// resample by resample in `indices`) on up to `threads` threads, which
// change no bit: its location at center[2 r], its scatter's entries
// (var x, cov, var y) at scatter[3 r], the bits of the estimate of a fit of
// the resample's points.  NaN location and scatter where no point has
// positive weight, NaN scatter where it is singular.  Returns the first
// status of a resample's fit that is not TOLVANE_EXACT_OK, in resample
// order.  Throws std::bad_alloc.
std::int32_t stahel_donoho_resamples(const double* x, const double* y,
                                     const std::int32_t* indices, std::int32_t size,
                                     std::int32_t resamples, const WeightChoice& choice,
                                     int threads, double* center, double* scatter);

// The percentile interval holding `level` of the values that are not NaN:
// their quantiles (1 - level) / 2 and (1 + level) / 2, interpolated
// linearly between order statistics (R's quantile() type 7, NumPy's
// default); NaN where every value is.  Throws std::bad_alloc.
void percentile_interval(std::vector<double> values, double level, double* lower,
                         double* upper);

}  // namespace tolvane::inference

#endif
