#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "critical/base/work_array.h"
#include "critical/depth/call_frame.h"
#include "critical/depth/depth.h"
#include "critical/depth/fast/error_bound.h"
#include "critical/depth/fast/point_sweep.h"
#include "critical/projection/critical_directions.h"
#include "critical/projection/direction.h"
#include "critical/projection/frame.h"

namespace tolvane {
namespace {

// The work arrays of one call, obtained in this order before any argument is
// touched and released in reverse: those of the straightforward evaluation,
// those of the fast one (about 2.5n^2 bytes more), and the caller's x and p_x.
struct PointWork {
  explicit PointWork(std::int64_t n)
      : directions(2 * n * n), polar_angles(n), index(n), medians_through_p(n),
        pair_medians(n * (n - 1) / 2), fallback_index(n * (n - 1) / 2),
        scales_through_p(n), pair_scales(n * (n - 1) / 2), radii(n), selection(n),
        sample_order(n), pair_difference(n * (n - 1) / 2), sorted_x(n), sorted_y(n),
        sorted_cheap(n), sorted_point(n), direction_order(n * (n - 1) / 2 + n),
        direction_bucket(fast::point_sweep_buckets(n) + 1), saved(n + 1) {}

  WorkArray<double> directions;  // pair normals of the sample, then those through p
  WorkArray<double> polar_angles;
  WorkArray<std::int32_t> index;
  WorkArray<double> medians_through_p;
  WorkArray<double> pair_medians;
  WorkArray<std::int32_t> fallback_index;
  WorkArray<double> scales_through_p;
  WorkArray<double> pair_scales;
  WorkArray<double> radii;
  WorkArray<double> selection;
  WorkArray<double> sample_order;
  WorkArray<double> pair_difference;
  WorkArray<double> sorted_x;
  WorkArray<double> sorted_y;
  WorkArray<double> sorted_cheap;
  WorkArray<std::int32_t> sorted_point;
  WorkArray<std::int32_t> direction_order;
  WorkArray<std::int32_t> direction_bucket;
  WorkArray<double> saved;  // the caller's x, then p_x, given back bit for bit
};

// The normal of the line through p and sample point (x, y).  A p on the
// sample point has no such line and takes the first axis.
double normal_through_point(double x, double y, double px, double py) {
  if (y == py && x == px) return 0.0;
  return pair_normal(x, y, px, py);
}

// The directions evaluated afresh: the sample's pair normals, then the
// normals through p.
void write_directions(const double* x, const double* y, std::ptrdiff_t n, double px, double py,
                      std::ptrdiff_t pairs, double* directions) {
  write_pair_normals(x, y, n, directions);
  for (std::ptrdiff_t i = 0; i < n; ++i)
    directions[pairs + i] = normal_through_point(x[i], y[i], px, py);
}

// The table rows take median and scale as they stand, so p is rated against
// them in the table's frame.  That differs from this routine's frame only
// when p alone lowered the bound, and p's first coordinate there may be 0 or
// negative.
fast::PolarPoint in_table_frame(const CallFrame& frame, double table_bound, double caller_px,
                                const fast::PolarPoint& p, double py) {
  if (frame.shifted() && frame.bound() < table_bound) {
    const double x_t = frame_shifts(table_bound) ? shift(table_bound, caller_px) : caller_px;
    return {radius(x_t, py), polar_angle_anywhere(x_t, py)};
  }
  return p;
}

// The fast path's error bounds need finite, moderate coordinates.
bool fast_bounds_hold(const double* x, const double* y, std::ptrdiff_t n, double px, double py,
                      const fast::PolarPoint& in_table) {
  return n >= 2 && fast::bounds_hold(x, y, n) && fast::bounds_hold(&px, &py, 1) &&
         fast::bounds_hold(&in_table.radius, &py, 1);
}

// The directions afresh evaluated in angular order, and the table rows
// rated with the cheap cosine first.
void rate_point_fast(const double* x, const double* y, double px, double py,
                     const PointWork& work, const PolarSample& sample, const Ranks& ranks,
                     const DirectionScratch& scratch, const fast::PolarPoint& p,
                     const fast::PolarPoint& in_table, const DirectionTableView& table,
                     double& outlyingness) {
  fast::rate_point_on_table(in_table, table, 2 * sample.n * sample.n, outlyingness);
  fast::rate_point_afresh(x, y, px, py, sample, p, ranks, scratch, work.directions.data(),
                          ranks.pairs + sample.n, outlyingness,
                          {{work.sorted_x.data(), work.sorted_y.data(), work.sorted_cheap.data(),
                            work.sorted_point.data()},
                           work.direction_order.data(), work.direction_bucket.data()});
}

// The sample's pair normals and the normals through p evaluated afresh in
// this routine's frame, each median and scale kept for its own update; then
// the table rows.
void rate_point_straightforward(const PointWork& work, const PolarSample& sample,
                                const Ranks& ranks, const DirectionScratch& scratch,
                                const fast::PolarPoint& p, const fast::PolarPoint& in_table,
                                const DirectionTableView& table, double& outlyingness) {
  const auto rate_afresh = [&](const double* thetas, std::ptrdiff_t count, double* meds,
                               double* mads) {
    for (std::ptrdiff_t t = 0; t < count; ++t) {
      const Spread spread = evaluate_direction(thetas[t], sample, ranks, scratch);
      meds[t] = spread.med;
      mads[t] = spread.mad;
      raise_point_outlyingness(p.radius, p.polar_angle, thetas[t], {meds[t], mads[t]},
                               outlyingness);
    }
  };
  const double* const sample_normals = work.directions.data();
  rate_afresh(sample_normals, ranks.pairs, work.pair_medians.data(), work.pair_scales.data());
  rate_afresh(sample_normals + ranks.pairs, sample.n, work.medians_through_p.data(),
              work.scales_through_p.data());
  const std::ptrdiff_t rows = 2 * sample.n * sample.n;
  for (std::ptrdiff_t r = 0; r < rows; ++r)
    raise_point_outlyingness(in_table.radius, in_table.polar_angle, table.angle[r],
                             {table.med[r], table.mad[r]}, outlyingness);
}

}  // namespace

void point_depth(double* p, double* x, const double* y, std::int32_t size, double& dep,
                 const DirectionTableView& table, Path path) {
  const std::ptrdiff_t n = std::max<std::int32_t>(size, 0);
  PointWork work(n);
  const Ranks ranks(n);

  const double caller_px = p[0];
  const double table_bound = frame_bound(1.0, x, n);  // the bound pdsample_ had
  const CallFrame frame(x, y, n, p,
                        {work.polar_angles.data(), work.radii.data(), work.index.data(),
                         work.saved.data()});
  const double px = p[0];
  const double py = p[1];
  const fast::PolarPoint in_call_frame{radius(px, py), polar_angle(px, py)};
  dep = 0.0;

  write_directions(x, y, n, px, py, ranks.pairs, work.directions.data());
  const PolarSample sample{work.polar_angles.data(), work.radii.data(), n};
  const DirectionScratch scratch{work.selection.data(), work.sample_order.data(),
                                 work.index.data(), work.pair_difference.data(),
                                 work.fallback_index.data()};
  const fast::PolarPoint in_table =
      in_table_frame(frame, table_bound, caller_px, in_call_frame, py);
  if (!fast_bounds_hold(x, y, n, px, py, in_table)) path = Path::straightforward;

  // The outlyingness is a maximum, so the order of the passes is free.
  double outlyingness = 0.0;
  if (path == Path::fast)
    rate_point_fast(x, y, px, py, work, sample, ranks, scratch, in_call_frame, in_table, table,
                    outlyingness);
  else
    rate_point_straightforward(work, sample, ranks, scratch, in_call_frame, in_table, table,
                               outlyingness);

  dep = 1.0 / (outlyingness + 1.0);
  frame.give_back();
}

}  // namespace tolvane
