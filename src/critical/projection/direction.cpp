#include "critical/projection/direction.h"

#include <cmath>

#include "critical/order/select.h"
#include "critical/projection/frame.h"

namespace tolvane {
namespace {

// The median of the pairwise differences of the deviations, for a direction
// along which more than half of the projections coincide.  The pair order
// does not matter: any arrangement of the deviations has the same differences.
double zero_mad_fallback(const double* deviations, const Ranks& ranks, std::ptrdiff_t n,
                         const DirectionScratch& scratch) {
  std::ptrdiff_t next = 0;
  for (std::ptrdiff_t a = 0; a + 1 < n; ++a)
    for (std::ptrdiff_t b = a + 1; b < n; ++b)
      scratch.pair_difference[next++] = std::fabs(deviations[a] - deviations[b]);
  return median(ranks.pair_low, ranks.pair_high, ranks.pairs, scratch.pair_difference,
                scratch.fallback_index);
}

}  // namespace

double median(std::ptrdiff_t low, std::ptrdiff_t high, std::ptrdiff_t count, double* values,
              std::int32_t* index) {
  const double s1 = select_kth(low, count, values, index);
  const double s2 = select_kth(high, count, values, index);
  return 0.5 * s1 + 0.5 * s2;
}

double scale_about(double med, const Ranks& ranks, std::ptrdiff_t n,
                   const DirectionScratch& scratch) {
  double* const selection = scratch.selection;
  double* const sample_order = scratch.sample_order;
  for (std::ptrdiff_t j = 0; j < n; ++j) {
    const double d = std::fabs(sample_order[j] - med);
    selection[j] = d;
    sample_order[j] = d;
  }
  const double mad = median(ranks.low, ranks.high, n, selection, scratch.index);
  // Only an exact zero takes the fallback (not a NaN); a one-point sample has
  // no pairs to take it from and keeps its zero.
  if (mad == 0.0 && ranks.pairs > 0) return zero_mad_fallback(selection, ranks, n, scratch);
  return mad;
}

Spread evaluate_direction(double theta, const PolarSample& sample, const Ranks& ranks,
                          const DirectionScratch& scratch) {
  const std::ptrdiff_t n = sample.n;
  for (std::ptrdiff_t j = 0; j < n; ++j) {
    const double q = projection(sample.radius[j], sample.polar_angle[j], theta);
    scratch.selection[j] = q;
    scratch.sample_order[j] = q;
  }
  const double med = median(ranks.low, ranks.high, n, scratch.selection, scratch.index);
  return {med, scale_about(med, ranks, n, scratch)};
}

void raise_sample_outlyingness(double mad, const double* deviations, double* outlyingness,
                               std::ptrdiff_t n) {
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    const double r = deviations[i] / mad;
    if (r > outlyingness[i]) outlyingness[i] = r;
  }
}

void raise_point_outlyingness(double radius, double polar_angle, double theta,
                              const Spread& spread, double& outlyingness) {
  const double r = std::fabs(projection(radius, polar_angle, theta) - spread.med) / spread.mad;
  if (r > outlyingness) outlyingness = r;
}

}  // namespace tolvane
