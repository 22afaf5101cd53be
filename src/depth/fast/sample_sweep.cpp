#include "depth/fast/sample_sweep.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "depth/fast/angular_buckets.h"
#include "depth/fast/error_bound.h"
#include "depth/fast/exact_spread.h"
#include "depth/fast/turn_bound.h"

namespace tolvane::fast {
namespace {

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

constexpr std::int32_t kNoPoint = -1;

// How many directions the first look takes.
constexpr std::ptrdiff_t kFirstLooks = 256;

// How many directions ahead the sweep fetches a row's memory.
constexpr std::ptrdiff_t kLookAhead = 8;

// Sorts the run of every bucket by angle, by insertion: a run holds a few
// directions, already grouped.
template <typename Direction>
void sort_runs(const std::int32_t* end, std::ptrdiff_t buckets, Direction direction,
               std::int32_t* order) {
  std::int32_t first = 0;
  for (std::ptrdiff_t b = 0; b < buckets; ++b) {
    for (std::int32_t k = first + 1; k < end[b]; ++k) {
      const std::int32_t t = order[k];
      const double theta = direction(t);
      std::int32_t j = k;
      for (; j > first && direction(order[j - 1]) > theta; --j) order[j] = order[j - 1];
      order[j] = t;
    }
    first = end[b];
  }
}

// The points waiting for their next ratio check, filed by the bucket of the
// direction at which they fall due.  The sweep visits the directions in
// ascending angle and calls visit_due at each one it evaluates from the
// bands; a point filed under bucket b is visited there at the first such
// direction in bucket b or after, which is never later than its due angle
// allows and at most a bucket early.
class CheckCalendar {
 public:
  // Every point is due at the first visit.
  CheckCalendar(std::int32_t* head, std::int32_t* next, std::ptrdiff_t buckets,
                std::ptrdiff_t n)
      : head_(head), next_(next) {
    std::fill(head_, head_ + buckets, kNoPoint);
    for (std::ptrdiff_t i = 0; i < n; ++i) push(now_, static_cast<std::int32_t>(i));
  }

  // Files point as due at the first visit in bucket or after; a bucket
  // already reached means the next visit.
  void file(std::int32_t point, std::ptrdiff_t bucket) {
    push(bucket <= reached_ ? now_ : head_[bucket], point);
  }

  // Whether some point is due at a visit in bucket b.
  bool due_by(std::ptrdiff_t b) const {
    if (now_ != kNoPoint) return true;
    for (std::ptrdiff_t v = visited_ + 1; v <= b; ++v)
      if (head_[v] != kNoPoint) return true;
    return false;
  }

  // Hands every point due by bucket b to check, which files each again (or
  // drops it for good).
  template <typename Check>
  void visit_due(std::ptrdiff_t b, Check check) {
    std::int32_t due = now_;
    now_ = kNoPoint;
    reached_ = b;
    walk(due, check);
    for (; visited_ < b; ++visited_) {
      walk(head_[visited_ + 1], check);
      head_[visited_ + 1] = kNoPoint;
    }
  }

 private:
  void push(std::int32_t& list, std::int32_t point) {
    next_[point] = list;
    list = point;
  }

  template <typename Check>
  void walk(std::int32_t point, Check& check) {
    while (point != kNoPoint) {
      const std::int32_t after = next_[point];
      check(point);
      point = after;
    }
  }

  std::int32_t* head_;
  std::int32_t* next_;
  std::int32_t now_ = kNoPoint;     // the points due at the next visit
  std::ptrdiff_t visited_ = -1;     // the last bucket whose points were handed out
  std::ptrdiff_t reached_ = -1;     // the bucket of the current visit
};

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
  const auto direction = [&](std::ptrdiff_t t) {
    return t < rows ? table.angle[t] : pair_normals[t - rows];
  };
  const AngularBuckets buckets(sample_sweep_buckets(n));
  const std::ptrdiff_t count = group_by_bucket(
      buckets, rows + ranks.pairs, direction,
      [&](std::ptrdiff_t t) { return t >= rows || t % 2 == 0 || !twin(t - 1); }, arrays.bucket,
      arrays.order);
  sort_runs(arrays.bucket, buckets.count(), direction, arrays.order);

  const double error = projection_error(sample.radius, n);
  // A cheap deviation lies within this of the exact one.
  const double deviation_error = 2.0 * error;
  const TurnBound bound(x, y, n, error);
  for (std::ptrdiff_t i = 0; i < n; ++i) arrays.reach[i] = bound.reach_of(x[i], y[i]);

  // A first look along directions spread over the half-turn brings every
  // point's maximum close to its final value, so that the sweep's checks
  // fall due rarely even where a ratio climbs over a long stretch of it.
  // Evaluating a direction twice leaves a maximum as it is.
  for (std::ptrdiff_t j = 0; j < kFirstLooks; ++j) {
    const double theta = direction(arrays.order[j * count / kFirstLooks]);
    const Spread spread = evaluate_direction(theta, sample, ranks, scratch);
    raise_sample_outlyingness(spread.mad, scratch.sample_order, outlyingness, n);
  }

  SortedSample sorted(x, y, n, arrays.sorted);
  CheckCalendar calendar(arrays.bucket, arrays.next_due, buckets.count(), n);
  // The spread along theta, every point's maximum raised to its ratio there.
  const auto rate = [&](double theta) {
    sorted.turn_to(theta);
    if (const auto found = exact_spread(sorted, theta, sample, ranks, error)) {
      const Spread spread = *found;
      // A due point's exact ratio only when its cheap deviation might beat
      // its running maximum; either way its deviation here bounds how far
      // the direction may turn before it is due again.
      calendar.visit_due(buckets.of(theta), [&](std::int32_t i) {
        double& best = outlyingness[i];
        double offset = std::fabs(cheap_projection(x[i], y[i], sorted.cosine(), sorted.sine()) -
                                  spread.med) + 2.0 * deviation_error;
        if (!(offset <= best * spread.mad * (1.0 - kRatioMargin))) {
          offset = exact_deviation(sample, i, theta, spread.med);
          const double r = offset / spread.mad;
          if (r > best) best = r;
        }
        if (best == std::numeric_limits<double>::infinity()) return;  // it can rise no further
        const double turn = bound.safe_turn(arrays.reach[i], error, offset, spread.mad, best);
        calendar.file(i, turn >= 0.0 ? buckets.of(theta + turn) : -1);
      });
      return spread;
    }
    // Every point rated from the exact deviations; the due points stay due.
    const Spread spread = evaluate_direction(theta, sample, ranks, scratch);
    raise_sample_outlyingness(spread.mad, scratch.sample_order, outlyingness, n);
    return spread;
  };
  Spread spread{};
  double previous = 0.0;
  for (std::ptrdiff_t k = 0; k < count; ++k) {
    // In angular order the rows come at random: fetch a later one's memory
    // while this one is evaluated (written here, as the compiler drops a
    // prefetch-only function call).
    if (k + kLookAhead < count) {
      const std::int32_t ahead = arrays.order[k + kLookAhead];
      if (ahead < rows) {
        __builtin_prefetch(table.angle + ahead);
        __builtin_prefetch(table.med + ahead, 1);
        __builtin_prefetch(table.mad + ahead, 1);
      } else {
        __builtin_prefetch(pair_normals + (ahead - rows));
      }
    }
    const std::int32_t t = arrays.order[k];
    const double theta = direction(t);
    // Many rows share their direction with a pair normal or another row: a
    // direction with the bits of the last one evaluated has the same median,
    // scale and ratios, so only its rows are written.  A pair normal at which
    // no point is due can raise no maximum and writes no row: it is passed
    // over (the next turn repairs the order from where it stands).
    if (k == 0 || !same_bits(theta, previous)) {
      if (t >= rows && !calendar.due_by(buckets.of(theta))) continue;
      spread = rate(theta);
      previous = theta;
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
}

}  // namespace tolvane::fast
