#include "critical/depth/fast/exact_spread.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "critical/depth/fast/band_capacity.h"
#include "critical/projection/frame.h"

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
      : cheap_(cheap), n_(n), med_(med) {}

  double at(std::ptrdiff_t k) const { return std::fabs(cheap_[k] - med_); }

  // The k smallest deviations (k from 1) lie in a window of k positions:
  // its first position, and the k-th smallest.
  struct Window {
    std::ptrdiff_t first;
    double kth;
  };

  // The best window is where its two ends balance.
  Window smallest(std::ptrdiff_t k) const {
    const auto left = [&](std::ptrdiff_t l) { return med_ - cheap_[l]; };
    const auto right = [&](std::ptrdiff_t l) { return cheap_[l + k - 1] - med_; };
    std::ptrdiff_t lo = 0, hi = n_ - k + 1;  // first l with right(l) >= left(l)
    while (lo < hi) {
      const std::ptrdiff_t mid = lo + (hi - lo) / 2;
      if (right(mid) >= left(mid)) hi = mid; else lo = mid + 1;
    }
    if (lo == n_ - k + 1) return {lo - 1, left(lo - 1)};
    if (lo == 0) return {0, right(0)};
    if (right(lo) <= left(lo - 1)) return {lo, right(lo)};
    return {lo - 1, left(lo - 1)};
  }

  // Positions [first, end) whose deviation is below t, for t at most the
  // window's k-th smallest: they lie inside it.  Null when more than
  // kBandCapacity positions of the window are not below t.
  std::optional<std::pair<std::ptrdiff_t, std::ptrdiff_t>> below(const Window& w,
                                                                 std::ptrdiff_t k,
                                                                 double t) const {
    std::ptrdiff_t first = w.first, end = w.first + k;
    while (first < end && !(at(first) < t)) ++first;
    while (end > first && !(at(end - 1) < t)) --end;
    if (k - (end - first) > kBandCapacity) return std::nullopt;
    return std::pair{first, end};
  }

  // Positions [first, end) whose deviation is at most t, for t at least the
  // window's k-th smallest: they hold the window.  Null when more than
  // kBandCapacity positions outside it are.
  std::optional<std::pair<std::ptrdiff_t, std::ptrdiff_t>> within(const Window& w,
                                                                  std::ptrdiff_t k,
                                                                  double t) const {
    std::ptrdiff_t first = w.first, end = w.first + k;
    const std::ptrdiff_t widest = k + kBandCapacity;
    while (first > 0 && at(first - 1) <= t && end - first <= widest) --first;
    while (end < n_ && at(end) <= t && end - first <= widest) ++end;
    if (end - first > widest) return std::nullopt;
    return std::pair{first, end};
  }

 private:
  const double* cheap_;
  std::ptrdiff_t n_;
  double med_;
};

std::optional<double> exact_mad(const SortedSample& sorted, double theta,
                                const PolarSample& sample, const Ranks& ranks, double error,
                                double med) {
  // A cheap deviation lies within 2 error bounds of the exact one (the
  // projection's error and the rounding of the two subtractions).
  const double spread = 2.0 * error;
  const Deviations deviations(sorted.cheap(), sorted.size(), med);
  const auto low = deviations.smallest(ranks.low);
  const auto high = deviations.smallest(ranks.high);
  const auto inner = deviations.below(low, ranks.low, low.kth - 2.0 * spread);
  const auto outer = deviations.within(high, ranks.high, high.kth + 2.0 * spread);
  if (!inner || !outer) return std::nullopt;
  const std::ptrdiff_t below = inner->second - inner->first;
  const std::ptrdiff_t size = (outer->second - outer->first) - below;
  if (size > kBandCapacity || size <= 0) return std::nullopt;
  Band band;
  std::ptrdiff_t next = 0;
  const auto take = [&](std::ptrdiff_t from, std::ptrdiff_t to) {
    for (std::ptrdiff_t k = from; k < to; ++k)
      band[next++] = exact_deviation(sample, sorted.point()[k], theta, med);
  };
  take(outer->first, std::max(inner->first, outer->first));
  take(std::max(inner->second, outer->first), outer->second);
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
