#include "depth/fast/point_sweep.h"

#include <algorithm>
#include <cmath>

#include "depth/fast/cheap_cosine.h"
#include "depth/fast/error_bound.h"
#include "depth/fast/exact_spread.h"
#include "depth/frame.h"

namespace tolvane::fast {
namespace {

// Relative room left for the rounding of the bounds themselves.
constexpr double kRatioMargin = 1e-12;

}  // namespace

void rate_point_on_table(const PolarPoint& p, const TableView& table, std::ptrdiff_t rows,
                         double& outlyingness) {
  // The cheap projection lies within this of the exact one (the cosine's
  // error, and rounding far below it).
  const double slack = 2.0 * p.radius * (kCheapCosineError + 64.0 * kUnitRoundoff);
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

  // Directions into angular buckets over [-pi/2, pi/2] (a counting sort),
  // about four to a bucket: within one, their order does not matter, and
  // from one to the next the direction turns little.
  const std::ptrdiff_t buckets = point_sweep_buckets(n);
  const double width = 3.1415928 / static_cast<double>(buckets);
  const auto bucket_of = [&](double theta) {
    const double b = std::floor((theta + 1.5707964) / width);
    return static_cast<std::ptrdiff_t>(std::clamp(b, 0.0, static_cast<double>(buckets - 1)));
  };
  std::fill(arrays.bucket, arrays.bucket + buckets + 1, 0);
  for (std::ptrdiff_t t = 0; t < count; ++t) ++arrays.bucket[bucket_of(directions[t]) + 1];
  for (std::ptrdiff_t b = 0; b < buckets; ++b) arrays.bucket[b + 1] += arrays.bucket[b];
  for (std::ptrdiff_t t = 0; t < count; ++t)
    arrays.order[arrays.bucket[bucket_of(directions[t])]++] = static_cast<std::int32_t>(t);

  // Median and MAD turn with the direction at most as fast as the points'
  // distances from a centre allow: the median by R, each deviation and so the
  // MAD by 2R per radian, p's offset from the median by R + |p - centre|.
  double radius = 0.0, low_x = x[0], high_x = x[0], low_y = y[0], high_y = y[0];
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    radius = std::max(radius, sample.radius[i]);
    low_x = std::min(low_x, x[i]);
    high_x = std::max(high_x, x[i]);
    low_y = std::min(low_y, y[i]);
    high_y = std::max(high_y, y[i]);
  }
  const double cx = 0.5 * low_x + 0.5 * high_x, cy = 0.5 * low_y + 0.5 * high_y;
  double reach = 0.0;
  for (std::ptrdiff_t i = 0; i < n; ++i) reach = std::max(reach, std::hypot(x[i] - cx, y[i] - cy));
  reach *= 1.0 + kRatioMargin;
  const double p_reach = std::hypot(px - cx, py - cy) * (1.0 + kRatioMargin);
  const double error = projection_error(radius);
  // How far computed medians, scales and offsets may lie from the true ones.
  const double slack = 4.0 * (error + projection_error(p.radius));

  SortedSample sorted(x, y, n, arrays.sorted);
  bool anchored = false;
  double anchor = 0.0, anchor_offset = 0.0, anchor_mad = 0.0;
  for (std::ptrdiff_t k = 0; k < count; ++k) {
    const double theta = directions[arrays.order[k]];
    if (anchored) {
      const double turn = std::fabs(theta - anchor) * (1.0 + kRatioMargin);
      const double mad = anchor_mad - 2.0 * reach * turn - slack;
      const double offset = anchor_offset + (reach + p_reach) * turn + slack;
      if (mad > 0.0 && offset <= outlyingness * mad * (1.0 - kRatioMargin)) continue;
    }
    sorted.turn_to(theta);
    const auto found = exact_spread(sorted, theta, sample, ranks, error);
    const Spread spread = found ? *found : evaluate_direction(theta, sample, ranks, scratch);
    raise_point_outlyingness(p.radius, p.polar_angle, theta, spread, outlyingness);
    // A zero MAD (and so its fallback) is no anchor: nothing bounds the
    // scale near it.
    anchored = found.has_value();
    anchor = theta;
    anchor_offset = std::fabs(projection(p.radius, p.polar_angle, theta) - spread.med);
    anchor_mad = spread.mad;
  }
}

}  // namespace tolvane::fast
