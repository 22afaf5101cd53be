#include "depth/fast/sample_sweep.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "depth/fast/error_bound.h"
#include "depth/fast/exact_spread.h"

namespace tolvane::fast {
namespace {

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Relative room left for the rounding of the ratio test itself.
constexpr double kRatioMargin = 1e-12;

// Raises the running maximum of every point, from the exact deviations that
// the straightforward evaluation left in sample order.
void raise_from_deviations(const SortedSample& sorted, const double* deviations, double mad) {
  double* const best = sorted.carried();
  for (std::ptrdiff_t k = 0; k < sorted.size(); ++k) {
    const double r = deviations[sorted.point()[k]] / mad;
    if (r > best[k]) best[k] = r;
  }
}

// Raises the running maximum of every point whose ratio might beat it: a
// cheap deviation within the deviation bound of max * mad is rated exactly.
void raise_where_possible(const SortedSample& sorted, double theta, const PolarSample& sample,
                          const Spread& spread, double deviation_error) {
  double* const best = sorted.carried();
  const double* const cheap = sorted.cheap();
  const double scale = spread.mad * (1.0 - kRatioMargin);
  for (std::ptrdiff_t k = 0; k < sorted.size(); ++k) {
    if (std::fabs(cheap[k] - spread.med) + 2.0 * deviation_error <= best[k] * scale) continue;
    const double r = exact_deviation(sample, sorted.point()[k], theta, spread.med) / spread.mad;
    if (r > best[k]) best[k] = r;
  }
}

}  // namespace

void rate_sample_in_angular_order(const double* x, const double* y, const PolarSample& sample,
                                  const Ranks& ranks, const DirectionScratch& scratch,
                                  const DirectionTable& table, const double* pair_normals,
                                  double* outlyingness, const SampleSweepArrays& arrays) {
  const std::ptrdiff_t n = sample.n;
  const std::ptrdiff_t rows = 2 * n * n;
  // For even n the two rows of a point or pair select the same rank, so one
  // evaluation serves both, unless the two selections returned zeros of
  // opposite signs (and so opposite verticals).
  const auto twin = [&](std::ptrdiff_t r) {
    return n % 2 == 0 && r % 2 == 0 && same_bits(table.angle[r], table.angle[r + 1]);
  };
  std::ptrdiff_t count = 0;
  for (std::ptrdiff_t r = 0; r < rows; ++r)
    if (r % 2 == 0 || !twin(r - 1)) arrays.order[count++] = static_cast<std::int32_t>(r);
  for (std::ptrdiff_t t = 0; t < ranks.pairs; ++t)
    arrays.order[count++] = static_cast<std::int32_t>(rows + t);
  const auto direction = [&](std::int32_t t) {
    return t < rows ? table.angle[t] : pair_normals[t - rows];
  };
  std::sort(arrays.order, arrays.order + count,
            [&](std::int32_t a, std::int32_t b) { return direction(a) < direction(b); });

  double radius = 0.0;
  for (std::ptrdiff_t i = 0; i < n; ++i) radius = std::max(radius, sample.radius[i]);
  const double error = projection_error(radius);
  const double deviation_error = 2.0 * error;

  SortedSample sorted(x, y, n, arrays.sorted);
  std::fill(sorted.carried(), sorted.carried() + n, 0.0);
  for (std::ptrdiff_t k = 0; k < count; ++k) {
    const std::int32_t t = arrays.order[k];
    const double theta = direction(t);
    sorted.turn_to(theta);
    Spread spread;
    if (const auto found = exact_spread(sorted, theta, sample, ranks, error)) {
      spread = *found;
      raise_where_possible(sorted, theta, sample, spread, deviation_error);
    } else {
      spread = evaluate_direction(theta, sample, ranks, scratch);
      raise_from_deviations(sorted, scratch.sample_order, spread.mad);
    }
    if (t < rows) {
      table.med[t] = spread.med;
      table.mad[t] = spread.mad;
      if (twin(t)) {
        table.med[t + 1] = spread.med;
        table.mad[t + 1] = spread.mad;
      }
    }
  }
  for (std::ptrdiff_t k = 0; k < n; ++k) outlyingness[sorted.point()[k]] = sorted.carried()[k];
}

}  // namespace tolvane::fast
