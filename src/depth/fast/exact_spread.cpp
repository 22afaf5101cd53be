#include "depth/fast/exact_spread.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "depth/frame.h"

namespace tolvane::fast {
namespace {

using Band = std::array<double, kBandCapacity>;

// The order statistics of 1-based ranks low and high among the values of a
// band whose first position has rank first + 1 overall.
std::optional<std::pair<double, double>> ranks_in_band(Band& band, std::ptrdiff_t size,
                                                       std::ptrdiff_t first, std::ptrdiff_t low,
                                                       std::ptrdiff_t high) {
  if (low - 1 < first || high - 1 >= first + size) return std::nullopt;
  std::sort(band.begin(), band.begin() + size);
  return std::pair{band[low - 1 - first], band[high - 1 - first]};
}

std::optional<double> exact_median(const SortedSample& sorted, double theta,
                                   const PolarSample& sample, const Ranks& ranks, double error) {
  const double* cheap = sorted.cheap();
  const std::ptrdiff_t n = sorted.size();
  // Cheap values more than 2 error bounds below the low rank's, or above the
  // high rank's, are exactly below, or above, both order statistics.
  std::ptrdiff_t first = ranks.low - 1;
  const double floor = cheap[first] - 2.0 * error;
  while (first > 0 && cheap[first - 1] >= floor) --first;
  std::ptrdiff_t last = ranks.high - 1;
  const double ceiling = cheap[last] + 2.0 * error;
  while (last + 1 < n && cheap[last + 1] <= ceiling) ++last;
  const std::ptrdiff_t size = last - first + 1;
  if (size > kBandCapacity) return std::nullopt;
  Band band;
  for (std::ptrdiff_t k = 0; k < size; ++k) {
    const std::int32_t i = sorted.point()[first + k];
    band[k] = projection(sample.radius[i], sample.polar_angle[i], theta);
  }
  const auto s = ranks_in_band(band, size, first, ranks.low, ranks.high);
  if (!s || s->first == 0.0 || s->second == 0.0) return std::nullopt;
  return 0.5 * s->first + 0.5 * s->second;
}

// Cheap deviations |cheap - med| fall, then rise, along the sorted order.
class Deviations {
 public:
  Deviations(const double* cheap, std::ptrdiff_t n, double med)
      : cheap_(cheap), n_(n), med_(med),
        turn_(std::lower_bound(cheap, cheap + n, med) - cheap) {}

  double at(std::ptrdiff_t k) const { return std::fabs(cheap_[k] - med_); }

  // The k-th smallest deviation (k from 1): the k smallest form a window of
  // k positions, and the best window is where its two ends balance.
  double kth(std::ptrdiff_t k) const {
    const auto left = [&](std::ptrdiff_t l) { return med_ - cheap_[l]; };
    const auto right = [&](std::ptrdiff_t l) { return cheap_[l + k - 1] - med_; };
    std::ptrdiff_t lo = 0, hi = n_ - k + 1;  // first l with right(l) >= left(l)
    while (lo < hi) {
      const std::ptrdiff_t mid = lo + (hi - lo) / 2;
      if (right(mid) >= left(mid)) hi = mid; else lo = mid + 1;
    }
    if (lo == n_ - k + 1) return left(lo - 1);
    if (lo == 0) return right(0);
    return std::min(right(lo), left(lo - 1));
  }

  // Positions [first, end) whose deviation is below t (or at most t).
  std::pair<std::ptrdiff_t, std::ptrdiff_t> within(double t, bool inclusive) const {
    const auto inside = [&](std::ptrdiff_t k) { return inclusive ? at(k) <= t : at(k) < t; };
    std::ptrdiff_t lo = 0, hi = turn_;  // first position left of the turn inside
    while (lo < hi) {
      const std::ptrdiff_t mid = lo + (hi - lo) / 2;
      if (inside(mid)) hi = mid; else lo = mid + 1;
    }
    const std::ptrdiff_t first = lo;
    lo = turn_;
    hi = n_;  // first position right of the turn outside
    while (lo < hi) {
      const std::ptrdiff_t mid = lo + (hi - lo) / 2;
      if (inside(mid)) lo = mid + 1; else hi = mid;
    }
    return {first, lo};
  }

 private:
  const double* cheap_;
  std::ptrdiff_t n_;
  double med_;
  std::ptrdiff_t turn_;  // first position at or above the median
};

std::optional<double> exact_mad(const SortedSample& sorted, double theta,
                                const PolarSample& sample, const Ranks& ranks, double error,
                                double med) {
  // A cheap deviation lies within 2 error bounds of the exact one (the
  // projection's error and the rounding of the two subtractions).
  const double spread = 2.0 * error;
  const Deviations deviations(sorted.cheap(), sorted.size(), med);
  const double low = deviations.kth(ranks.low);
  const double high = deviations.kth(ranks.high);
  const auto inner = deviations.within(low - 2.0 * spread, false);
  const auto outer = deviations.within(high + 2.0 * spread, true);
  const std::ptrdiff_t below = inner.second - inner.first;
  const std::ptrdiff_t size = (outer.second - outer.first) - below;
  if (size > kBandCapacity || size <= 0) return std::nullopt;
  Band band;
  std::ptrdiff_t next = 0;
  const auto take = [&](std::ptrdiff_t from, std::ptrdiff_t to) {
    for (std::ptrdiff_t k = from; k < to; ++k)
      band[next++] = exact_deviation(sample, sorted.point()[k], theta, med);
  };
  take(outer.first, std::max(inner.first, outer.first));
  take(std::max(inner.second, outer.first), outer.second);
  const auto t = ranks_in_band(band, size, below, ranks.low, ranks.high);
  if (!t) return std::nullopt;
  const double mad = 0.5 * t->first + 0.5 * t->second;
  if (mad == 0.0) return std::nullopt;
  return mad;
}

}  // namespace

std::optional<Spread> exact_spread(const SortedSample& sorted, double theta,
                                   const PolarSample& sample, const Ranks& ranks, double error) {
  const auto med = exact_median(sorted, theta, sample, ranks, error);
  if (!med) return std::nullopt;
  const auto mad = exact_mad(sorted, theta, sample, ranks, error, *med);
  if (!mad) return std::nullopt;
  return Spread{*med, *mad};
}

}  // namespace tolvane::fast
