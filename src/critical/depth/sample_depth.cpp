#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "critical/base/work_array.h"
#include "critical/depth/call_frame.h"
#include "critical/depth/depth.h"
#include "critical/depth/fast/error_bound.h"
#include "critical/depth/fast/halving.h"
#include "critical/depth/fast/sample_sweep.h"
#include "critical/projection/critical_directions.h"
#include "critical/projection/direction.h"

namespace tolvane {
namespace {

// The work arrays of one call, obtained in this order before any argument is
// touched and released in reverse: those of the straightforward evaluation,
// those of the fast one (about 11n^2 bytes more), and the caller's x.
struct SampleWork {
  explicit SampleWork(std::int64_t n)
      : radii(n), halving_index(n - 1), pair_normals(n * (n - 1) / 2), polar_angles(n),
        index(n), fallback_index((n - 1) * (n - 1)), outlyingness(n), sample_order(n),
        selection(n), pair_difference((n - 1) * (n - 1)), halving_input(n - 1),
        reflected_x(n), reflected_y(n), halving_key(n), halving_point(n), halving_x(n), halving_y(n),
        mirrored_key(n), halving_candidates(n), halving_extras(n),
        sorted_x(n), sorted_y(n), sorted_cheap(n), sorted_point(n),
        direction_order(2 * n * n + n * (n - 1) / 2),
        direction_bucket(fast::sample_sweep_buckets(n) + 1), next_due(n), point_reach(n),
        saved_x(n) {}

  WorkArray<double> radii;
  WorkArray<std::int32_t> halving_index;
  WorkArray<double> pair_normals;
  WorkArray<double> polar_angles;
  WorkArray<std::int32_t> index;
  WorkArray<std::int32_t> fallback_index;
  WorkArray<double> outlyingness;
  WorkArray<double> sample_order;
  WorkArray<double> selection;
  WorkArray<double> pair_difference;
  WorkArray<double> halving_input;
  WorkArray<double> reflected_x;
  WorkArray<double> reflected_y;
  WorkArray<float> halving_key;
  WorkArray<std::int32_t> halving_point;
  WorkArray<double> halving_x;
  WorkArray<double> halving_y;
  WorkArray<float> mirrored_key;
  WorkArray<std::uint64_t> halving_candidates;
  WorkArray<std::uint64_t> halving_extras;
  WorkArray<double> sorted_x;
  WorkArray<double> sorted_y;
  WorkArray<double> sorted_cheap;
  WorkArray<std::int32_t> sorted_point;
  WorkArray<std::int32_t> direction_order;
  WorkArray<std::int32_t> direction_bucket;
  WorkArray<std::int32_t> next_due;
  WorkArray<double> point_reach;
  WorkArray<double> saved_x;  // the caller's x, given back bit for bit
};

// Rows 1..2n: the halving directions through each point; rows 2n+1..2n^2:
// those of every ordered pair (centre c, apex a) in its reflected
// configuration, centres in the outer loop.
void write_halving_directions(const double* x, const double* y, std::ptrdiff_t n,
                              SampleWork& work, double* angle) {
  const HalvingRanks ranks(n);
  double* row = angle;
  for (std::ptrdiff_t apex = 0; apex < n; ++apex, row += 2)
    halving_directions(x, y, n, apex, ranks, work.halving_input.data(),
                       work.halving_index.data(), row);
  for (std::ptrdiff_t centre = 0; centre < n; ++centre) {
    for (std::ptrdiff_t apex = 0; apex < n; ++apex) {
      if (apex == centre) continue;
      pair_halving_directions(x, y, n, centre, apex, ranks, work.reflected_x.data(),
                              work.reflected_y.data(), work.halving_input.data(),
                              work.halving_index.data(), row);
      row += 2;
    }
  }
}

// A one-point sample has no rays: its two rows take the two axes, along
// which its own projection is the median and the scale is 0.
void write_one_point_directions(double* angle) {
  angle[0] = 0.0;
  angle[1] = 1.5707963267948966;  // pi/2
}

// Every table row, then every pair normal, each evaluated afresh with four
// selections on the n projections.
void rate_sample_in_table_order(const PolarSample& sample, const Ranks& ranks,
                                const DirectionScratch& scratch, const DirectionTable& table,
                                const double* pair_normals, double* outlyingness) {
  const std::ptrdiff_t n = sample.n;
  const auto rate = [&](double theta) {
    const Spread spread = evaluate_direction(theta, sample, ranks, scratch);
    raise_sample_outlyingness(spread.mad, scratch.sample_order, outlyingness, n);
    return spread;
  };
  const std::ptrdiff_t rows = 2 * n * n;
  for (std::ptrdiff_t r = 0; r < rows; ++r) {
    const Spread spread = rate(table.angle[r]);
    table.med[r] = spread.med;
    table.mad[r] = spread.mad;
  }
  for (std::ptrdiff_t t = 0; t < ranks.pairs; ++t) rate(pair_normals[t]);
}

}  // namespace

void sample_depth(double* x, const double* y, std::int32_t size, double* dep,
                  const DirectionTable& table, Path path) {
  const std::ptrdiff_t n = std::max<std::int32_t>(size, 0);
  SampleWork work(n);
  const Ranks ranks(n);

  const CallFrame frame(x, y, n, nullptr,
                        {work.polar_angles.data(), work.radii.data(), work.index.data(),
                         work.saved_x.data()});
  std::fill(work.outlyingness.data(), work.outlyingness.data() + n, 0.0);
  std::fill(dep, dep + n, 0.0);
  // The fast path's error bounds need finite, moderate coordinates.
  if (n < 2 || !fast::bounds_hold(x, y, n)) path = Path::straightforward;

  if (n >= 2 && path == Path::fast)
    fast::write_halving_directions(
        x, y, n,
        {work.halving_key.data(), work.halving_point.data(), work.halving_x.data(),
         work.halving_y.data(), work.mirrored_key.data(), work.halving_candidates.data(),
         work.halving_extras.data(), work.halving_input.data(),
         work.halving_index.data(), work.reflected_x.data(), work.reflected_y.data()},
        table.angle);
  else if (n >= 2)
    write_halving_directions(x, y, n, work, table.angle);
  else if (n == 1)
    write_one_point_directions(table.angle);
  write_pair_normals(x, y, n, work.pair_normals.data());

  const PolarSample sample{work.polar_angles.data(), work.radii.data(), n};
  const DirectionScratch scratch{work.selection.data(), work.sample_order.data(),
                                 work.index.data(), work.pair_difference.data(),
                                 work.fallback_index.data()};
  if (path == Path::fast)
    fast::rate_sample_in_angular_order(
        x, y, sample, ranks, scratch, table, work.pair_normals.data(), work.outlyingness.data(),
        {{work.sorted_x.data(), work.sorted_y.data(), work.sorted_cheap.data(),
          work.sorted_point.data()},
         work.direction_order.data(), work.direction_bucket.data(), work.next_due.data(),
         work.point_reach.data()});
  else
    rate_sample_in_table_order(sample, ranks, scratch, table, work.pair_normals.data(),
                               work.outlyingness.data());

  for (std::ptrdiff_t i = 0; i < n; ++i) dep[i] = 1.0 / (work.outlyingness[i] + 1.0);
  frame.give_back();
}

}  // namespace tolvane
