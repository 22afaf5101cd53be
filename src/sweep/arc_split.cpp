#include "sweep/arc_split.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace tolvane::sweep {
namespace {

// Enough points to rate the work of an arc within a percent or so; the
// counts over all n points would cost more than the balance gains.
constexpr std::ptrdiff_t kCountingPoints = 2048;

// A tolerance of 1 / 64 of an arc's work: the bisection stops there.
constexpr double kBalance = 1.0 / 64.0;

// The half-turn as p in (-1, 1): u(p) = (-p, 1 - |p|), whose angle grows
// with p (the diamond angle), from t = 0 at p = -1 to t = pi at p = 1.
SplitDirection direction_at(double p) { return {-p, 1.0 - std::fabs(p)}; }

// Inversions of a sequence of ranks, by merge sort: O(m log m).
std::int64_t inversions(std::vector<std::int32_t>& a, std::vector<std::int32_t>& scratch) {
  std::int64_t count = 0;
  const std::size_t m = a.size();
  for (std::size_t width = 1; width < m; width *= 2) {
    for (std::size_t low = 0; low < m; low += 2 * width) {
      const std::size_t mid = std::min(low + width, m), high = std::min(low + 2 * width, m);
      std::size_t i = low, j = mid, k = low;
      while (i < mid && j < high) {
        if (a[j] < a[i]) {
          count += static_cast<std::int64_t>(mid - i);
          scratch[k++] = a[j++];
        } else {
          scratch[k++] = a[i++];
        }
      }
      while (i < mid) scratch[k++] = a[i++];
      while (j < high) scratch[k++] = a[j++];
    }
    a.swap(scratch);
  }
  return count;
}

// The crossings up to a direction among a spread subset of the points: the
// inversions of their order there against their order just after t = 0.
// Rounded projections suffice: this only weighs the arcs.
class CrossingCounter {
 public:
  explicit CrossingCounter(const Sample& sample) {
    const std::ptrdiff_t m = std::min(sample.n, kCountingPoints);
    for (std::ptrdiff_t k = 0; k < m; ++k) {
      const std::ptrdiff_t i = k * sample.n / m;
      x_.push_back(sample.x[i]);
      y_.push_back(sample.y[i]);
    }
    std::vector<std::int32_t> order(m);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](std::int32_t i, std::int32_t j) {
      if (x_[i] != x_[j]) return x_[i] < x_[j];
      if (y_[i] != y_[j]) return y_[i] < y_[j];
      return i < j;
    });
    start_rank_.resize(m);
    for (std::ptrdiff_t r = 0; r < m; ++r) start_rank_[order[r]] = static_cast<std::int32_t>(r);
    // Pairs with equal x never cross.
    total_ = static_cast<std::int64_t>(m) * (m - 1) / 2;
    for (std::ptrdiff_t r = 0, run = 1; r < m; ++r, ++run) {
      if (r + 1 == m || x_[order[r + 1]] != x_[order[r]]) {
        total_ -= static_cast<std::int64_t>(run) * (run - 1) / 2;
        run = 0;
      }
    }
    order_.resize(m);
    ranks_.resize(m);
    scratch_.resize(m);
    projection_.resize(m);
  }

  std::int64_t total() const { return total_; }

  std::int64_t crossed(const SplitDirection& u) {
    const std::size_t m = x_.size();
    for (std::size_t i = 0; i < m; ++i) projection_[i] = x_[i] * u.x + y_[i] * u.y;
    std::iota(order_.begin(), order_.end(), 0);
    std::sort(order_.begin(), order_.end(), [&](std::int32_t i, std::int32_t j) {
      if (projection_[i] != projection_[j]) return projection_[i] < projection_[j];
      return start_rank_[i] < start_rank_[j];
    });
    for (std::size_t r = 0; r < m; ++r) ranks_[r] = start_rank_[order_[r]];
    return inversions(ranks_, scratch_);
  }

 private:
  std::vector<double> x_, y_, projection_;
  std::vector<std::int32_t> start_rank_, order_, ranks_, scratch_;
  std::int64_t total_;
};

bool is_event(const Sample& sample, const SplitDirection& u) {
  return AngularSweep(sample, &u, nullptr).starts_at_event();
}

}  // namespace

std::vector<SplitDirection> balanced_splits(const Sample& sample, int arcs) {
  std::vector<SplitDirection> splits;
  if (arcs <= 1) return splits;
  CrossingCounter counter(sample);
  const double total = static_cast<double>(counter.total());
  const double tolerance = kBalance * total / arcs;
  double low = -1.0;  // the previous split, or t = 0
  for (int j = 1; j < arcs; ++j) {
    const double target = total * j / arcs;
    double a = low, b = 1.0, p = 0.5 * (a + b);
    for (int step = 0; step < 64; ++step) {
      p = 0.5 * (a + b);
      if (!(p > a && p < b)) break;  // no double left between the ends
      const double count = static_cast<double>(counter.crossed(direction_at(p)));
      if (std::fabs(count - target) <= tolerance) break;
      (count < target ? a : b) = p;
    }
    // The next direction above the previous split that is no event.
    p = std::max(p, std::nextafter(low, 1.0));
    while (is_event(sample, direction_at(p))) p = std::nextafter(p, 1.0);
    splits.push_back(direction_at(p));
    low = p;
  }
  return splits;
}

bool valid_splits(const Sample& sample, const std::vector<SplitDirection>& splits) {
  for (std::size_t j = 0; j < splits.size(); ++j) {
    const SplitDirection& u = splits[j];
    if (!std::isfinite(u.x) || !std::isfinite(u.y) || !(u.y > 0.0)) return false;
    if (j > 0 && cross_sign(split_key(splits[j - 1]), split_key(u)) <= 0) return false;
    if (is_event(sample, u)) return false;
  }
  return true;
}

}  // namespace tolvane::sweep
