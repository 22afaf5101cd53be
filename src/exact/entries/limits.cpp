// The limits both hosts check before their calls, from one definition each:
// the four routines' largest sample and coordinate, the exact fit's largest
// sample, and the depth below which a point is called an outlier by default.
#include <cmath>
#include <cstdint>

#include "critical/base/limits.h"
#include "exact/estimators/stahel_donoho.h"
#include "tolvane_exact.h"

extern "C" void tolvane_exact_limits(int32_t* critical_size, double* critical_coordinate,
                                     int32_t* exact_size, double* cutoff) {
  *critical_size = tolvane::kLargestSample;
  *critical_coordinate = tolvane::kLargestCoordinate;
  int32_t none = 0, rows = 0;
  tolvane_exact_room(&none, &rows, exact_size);
  // The depth at the outlyingness sqrt(qchisq(0.975, 2)) / qnorm(0.75): a
  // robust distance at the chi-square's 0.975 quantile (2 degrees of freedom,
  // an exponential of mean 2: -2 log(1 - p)), the MAD made consistent.
  const double distance = std::sqrt(-2.0 * std::log1p(-0.975));
  *cutoff = 1.0 / (1.0 + distance / tolvane::estimators::kNormalQuartile);
}
