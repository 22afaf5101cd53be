#include "critical/depth/fast/point_sweep.h"

#include <algorithm>
#include <cmath>

#include "critical/depth/fast/angular_buckets.h"
#include "critical/depth/fast/cheap_cosine.h"
#include "critical/depth/fast/error_bound.h"
#include "critical/depth/fast/exact_spread.h"
#include "critical/depth/fast/turn_bound.h"
#include "critical/projection/frame.h"

namespace tolvane::fast {

void rate_point_on_table(const PolarPoint& p, const DirectionTableView& table, std::ptrdiff_t rows,
                         double& outlyingness) {
  // The cheap projection lies within this of the exact one (the cosine's
  // error, and rounding far below it).
  const double slack = 2.0 * p.radius * (kCheapCosineError + kProjectionErrorFactor);
  for (std::ptrdiff_t r = 0; r < rows; ++r) {
    const double d = p.polar_angle - table.angle[r];
    // A NaN anywhere, a zero or negative scale, or a direction outside the
    // cosine's reach fails the test and gets the exact ratio.
    if (std::fabs(d) <= kCheapCosineReach &&
        std::fabs(p.radius * cheap_cosine(d) - table.med[r]) + slack <=
            outlyingness * table.mad[r] * (1.0 - kRatioMargin))
      continue;
    raise_point_outlyingness(p.radius, p.polar_angle, table.angle[r],
                             {table.med[r], table.mad[r]}, outlyingness);
  }
}

void rate_point_afresh(const double* x, const double* y, double px, double py,
                       const PolarSample& sample, const PolarPoint& p, const Ranks& ranks,
                       const DirectionScratch& scratch, const double* directions,
                       std::ptrdiff_t count, double& outlyingness, const PointSweepArrays& arrays) {
  const std::ptrdiff_t n = sample.n;

  // Within one bucket the order of the directions does not matter: the safe
  // turn holds on both sides of its anchor.
  group_by_bucket(
      AngularBuckets(point_sweep_buckets(n)), count, [&](std::ptrdiff_t t) { return directions[t]; },
      [](std::ptrdiff_t) { return true; }, arrays.bucket, arrays.order);

  const double error = projection_error(sample.radius, n);
  const TurnBound bound(x, y, n, error);
  const double p_reach = bound.reach_of(px, py);
  const double p_error = projection_error(p.radius);

  SortedSample sorted(x, y, n, arrays.sorted);
  // Directions within the safe turn of the last one evaluated, the anchor,
  // cannot raise p's outlyingness.
  bool anchored = false;
  double anchor = 0.0, safe_turn = 0.0;
  for (std::ptrdiff_t k = 0; k < count; ++k) {
    const double theta = directions[arrays.order[k]];
    if (anchored && std::fabs(theta - anchor) <= safe_turn) continue;
    sorted.turn_to(theta);
    const auto found = exact_spread(sorted, theta, sample, ranks, error);
    const Spread spread = found ? *found : evaluate_direction(theta, sample, ranks, scratch);
    raise_point_outlyingness(p.radius, p.polar_angle, theta, spread, outlyingness);
    // A zero MAD (and so its fallback) is no anchor: nothing bounds the
    // scale near it.
    anchored = found.has_value();
    anchor = theta;
    if (anchored)
      safe_turn = bound.safe_turn(
          p_reach, p_error, std::fabs(projection(p.radius, p.polar_angle, theta) - spread.med),
          spread.mad, outlyingness);
  }
}

}  // namespace tolvane::fast
