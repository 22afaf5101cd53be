#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>

#include "boundary/work_array.h"
#include "depth/critical_directions.h"
#include "depth/depth.h"
#include "depth/direction.h"
#include "depth/frame.h"

namespace tolvane {
namespace {

// The work arrays of one call, obtained in this order before any argument is
// touched and released in reverse.
struct PointWork {
  explicit PointWork(std::int64_t n)
      : directions(2 * n * n), polar_angles(n), index(n), medians_through_p(n),
        pair_medians(n * (n - 1) / 2), fallback_index(n * (n - 1) / 2),
        scales_through_p(n), pair_scales(n * (n - 1) / 2), radii(n), selection(n),
        sample_order(n), pair_difference(n * (n - 1) / 2) {}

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
};

// The normal of the line through p and sample point (x, y).  A p on the
// sample point has no such line and takes the first axis.
double normal_through_point(double x, double y, double px, double py) {
  if (y == py && x == px) return 0.0;
  return pair_normal(x, y, px, py);
}

}  // namespace

void point_depth(double* p, double* x, const double* y, std::int32_t size, double& dep,
                 const TableView& table) {
  const std::ptrdiff_t n = std::max<std::int32_t>(size, 0);
  PointWork work(n);
  const Ranks ranks(n);

  // The new point takes part in the frame bound.
  const double bound = frame_bound(lower_bound(1.0, p[0]), x, n);
  std::iota(work.index.data(), work.index.data() + n, 1);
  const bool shifted = frame_shifts(bound);
  if (shifted) {
    p[0] = shift(bound, p[0]);
    shift_all(bound, x, n);
  }
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    work.polar_angles[i] = polar_angle(x[i], y[i]);
    work.radii[i] = radius(x[i], y[i]);
  }
  const double px = p[0];
  const double py = p[1];
  const double p_angle = polar_angle(px, py);
  const double p_radius = radius(px, py);
  dep = 0.0;

  const std::ptrdiff_t pairs = ranks.pairs;
  double* const sample_normals = work.directions.data();
  double* const normals_through_p = sample_normals + pairs;
  write_pair_normals(x, y, n, sample_normals);
  for (std::ptrdiff_t i = 0; i < n; ++i)
    normals_through_p[i] = normal_through_point(x[i], y[i], px, py);

  const PolarSample sample{work.polar_angles.data(), work.radii.data(), n};
  const DirectionScratch scratch{work.selection.data(), work.sample_order.data(),
                                 work.index.data(), work.pair_difference.data(),
                                 work.fallback_index.data()};
  double outlyingness = 0.0;
  // Passes 1 and 2 evaluate their directions afresh on the sample, in this
  // routine's frame, and keep each median and scale for its own update.
  const auto rate_afresh = [&](const double* thetas, std::ptrdiff_t count, double* meds,
                               double* mads) {
    for (std::ptrdiff_t t = 0; t < count; ++t) {
      const Spread spread = evaluate_direction(thetas[t], sample, ranks, scratch);
      meds[t] = spread.med;
      mads[t] = spread.mad;
      raise_point_outlyingness(p_radius, p_angle, thetas[t], {meds[t], mads[t]}, outlyingness);
    }
  };
  rate_afresh(sample_normals, pairs, work.pair_medians.data(), work.pair_scales.data());
  rate_afresh(normals_through_p, n, work.medians_through_p.data(),
              work.scales_through_p.data());

  // Pass 3 takes median and scale from the table as they stand, in the
  // table's own frame, which differs from this one only when p alone lowered
  // the frame bound.
  const std::ptrdiff_t rows = 2 * n * n;
  for (std::ptrdiff_t r = 0; r < rows; ++r)
    raise_point_outlyingness(p_radius, p_angle, table.angle[r], {table.med[r], table.mad[r]},
                             outlyingness);

  dep = 1.0 / (outlyingness + 1.0);
  if (shifted) {
    p[0] = restore(bound, p[0]);
    restore_all(bound, x, n);
  }
}

}  // namespace tolvane
