#include "exact/sweep/arc_split.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "exact/parallel.h"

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
  }

  std::int64_t total() const { return total_; }

  // Working arrays of one count, so that counts can run on several threads.
  struct Scratch {
    std::vector<double> projection;
    std::vector<std::int32_t> order, ranks, merged;
  };

  std::int64_t crossed(const SplitDirection& u, Scratch& w) const {
    const std::size_t m = x_.size();
    w.projection.resize(m);
    w.order.resize(m);
    w.ranks.resize(m);
    w.merged.resize(m);
    for (std::size_t i = 0; i < m; ++i) w.projection[i] = x_[i] * u.x + y_[i] * u.y;
    std::iota(w.order.begin(), w.order.end(), 0);
    std::sort(w.order.begin(), w.order.end(), [&](std::int32_t i, std::int32_t j) {
      if (w.projection[i] != w.projection[j]) return w.projection[i] < w.projection[j];
      return start_rank_[i] < start_rank_[j];
    });
    for (std::size_t r = 0; r < m; ++r) w.ranks[r] = start_rank_[w.order[r]];
    return inversions(w.ranks, w.merged);
  }

 private:
  std::vector<double> x_, y_;
  std::vector<std::int32_t> start_rank_;
  std::int64_t total_;
};

}  // namespace

std::vector<SplitDirection> balanced_splits(const Sample& sample, int arcs, int threads) {
  std::vector<SplitDirection> splits;
  if (arcs <= 1) return splits;
  const CrossingCounter counter(sample);
  const SampleItems points(sample);
  const double total = static_cast<double>(counter.total());
  const double tolerance = kBalance * total / arcs;
  // Each split by its own bisection, so that they can run at once.
  std::vector<double> position(arcs - 1);
  std::vector<char> event(arcs - 1);
  run_parallel(arcs - 1, threads, [&](std::ptrdiff_t k) {
    CrossingCounter::Scratch scratch;
    const double target = total * static_cast<double>(k + 1) / arcs;
    // Where the rounded counts never reach the target (tiny coordinates
    // beside large ones), the bisection runs to an end of the half-turn:
    // it stops 2^-20 short, leaving room for the splits after it.
    double a = -1.0, b = 1.0, p = 0.0;
    for (int step = 0; step < 64; ++step) {
      const double mid = 0.5 * (a + b);
      if (!(std::fabs(mid) <= 1.0 - 0x1p-20)) break;
      p = mid;
      const double count = static_cast<double>(counter.crossed(direction_at(p), scratch));
      if (std::fabs(count - target) <= tolerance) break;
      (count < target ? a : b) = p;
    }
    position[k] = p;
    event[k] = is_event(sample, points, direction_at(p));
  });
  // In increasing order, each the direction nearest its bisection that is
  // no event: tried above and below at distances that double from 2^-60,
  // so that events close together are passed in a few tries, and inside
  // (the split before, pi).
  double low = -1.0;
  for (int k = 0; k + 1 < arcs; ++k) {
    double p = position[k];
    bool at_event = event[k] != 0;
    if (!(p > low)) {  // the splits still to place spread evenly up to pi
      p = low + (1.0 - low) / (arcs - k);
      at_event = is_event(sample, points, direction_at(p));
    }
    const double centre = p;
    for (double step = 0x1p-60; at_event && step < 4.0; step *= 2.0) {
      for (const double candidate : {centre + step, centre - step}) {
        if (!(candidate > low && candidate < 1.0)) continue;
        if (!is_event(sample, points, direction_at(candidate))) {
          p = candidate;
          at_event = false;
          break;
        }
      }
    }
    splits.push_back(direction_at(p));
    low = p;
  }
  return splits;
}

bool increasing_splits(const std::vector<SplitDirection>& splits) {
  for (std::size_t j = 0; j < splits.size(); ++j) {
    const SplitDirection& u = splits[j];
    if (!std::isfinite(u.x) || !std::isfinite(u.y) || !(u.y > 0.0)) return false;
    // u comes after v when v.x u.y - v.y u.x > 0.
    if (j > 0 && any_product_difference_sign(splits[j - 1].x, u.y, splits[j - 1].y, u.x) <= 0)
      return false;
  }
  return true;
}

}  // namespace tolvane::sweep
