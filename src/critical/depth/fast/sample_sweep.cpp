#include "critical/depth/fast/sample_sweep.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "critical/depth/fast/angular_buckets.h"
#include "critical/depth/fast/error_bound.h"
#include "critical/depth/fast/exact_spread.h"
#include "critical/depth/fast/turn_bound.h"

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

// The table rows and the pair normals as one run of directions: t < rows
// is row t, the rest the pair normals.
class Directions {
 public:
  Directions(const DirectionTable& table, const double* pair_normals, std::ptrdiff_t n)
      : table_(table), pair_normals_(pair_normals), n_(n), rows_(2 * n * n) {}

  std::ptrdiff_t rows() const { return rows_; }
  double operator()(std::ptrdiff_t t) const {
    return t < rows_ ? table_.angle[t] : pair_normals_[t - rows_];
  }

  // For even n the two rows of a point or pair select the same rank, so one
  // evaluation serves both, unless the two selections returned zeros of
  // opposite signs (and so opposite verticals).
  bool twin(std::ptrdiff_t r) const {
    return n_ % 2 == 0 && r % 2 == 0 && same_bits(table_.angle[r], table_.angle[r + 1]);
  }
  // Whether direction t takes a place in the sweep: a twin's second row
  // rides with its first.
  bool swept(std::ptrdiff_t t) const { return t >= rows_ || t % 2 == 0 || !twin(t - 1); }

  // In angular order the rows come at random: the sweep fetches a later
  // one's memory while it evaluates this one (written here, as the compiler
  // drops a prefetch-only function call).
  void fetch(std::int32_t t) const {
    if (t < rows_) {
      __builtin_prefetch(table_.angle + t);
      __builtin_prefetch(table_.med + t, 1);
      __builtin_prefetch(table_.mad + t, 1);
    } else {
      __builtin_prefetch(pair_normals_ + (t - rows_));
    }
  }

  // Writes the spread into row t and its twin; a pair normal has no row.
  void write(std::int32_t t, const Spread& spread) const {
    if (t >= rows_) return;
    table_.med[t] = spread.med;
    table_.mad[t] = spread.mad;
    if (twin(t)) {
      table_.med[t + 1] = spread.med;
      table_.mad[t + 1] = spread.mad;
    }
  }

 private:
  const DirectionTable& table_;
  const double* pair_normals_;
  std::ptrdiff_t n_;
  std::ptrdiff_t rows_;
};

// The directions the sweep visits, in angular order, into arrays.order;
// returns their count.
std::ptrdiff_t order_directions(const Directions& directions, const Ranks& ranks,
                                const AngularBuckets& buckets,
                                const SampleSweepArrays& arrays) {
  const std::ptrdiff_t count = group_by_bucket(
      buckets, directions.rows() + ranks.pairs, directions,
      [&](std::ptrdiff_t t) { return directions.swept(t); }, arrays.bucket, arrays.order);
  sort_runs(arrays.bucket, buckets.count(), directions, arrays.order);
  return count;
}

// A first look along directions spread over the half-turn brings every
// point's maximum close to its final value, so that the sweep's checks fall
// due rarely even where a ratio climbs over a long stretch of it.
// Evaluating a direction twice leaves a maximum as it is.
void take_first_look(const Directions& directions, const std::int32_t* order,
                     std::ptrdiff_t count, const PolarSample& sample, const Ranks& ranks,
                     const DirectionScratch& scratch, double* outlyingness) {
  for (std::ptrdiff_t j = 0; j < kFirstLooks; ++j) {
    const double theta = directions(order[j * count / kFirstLooks]);
    const Spread spread = evaluate_direction(theta, sample, ranks, scratch);
    raise_sample_outlyingness(spread.mad, scratch.sample_order, outlyingness, sample.n);
  }
}

// The sweep's rating of one direction: the spread along it from the error
// bands, and the ratios of the points due there.
class DueRating {
 public:
  DueRating(const double* x, const double* y, const PolarSample& sample, const Ranks& ranks,
            const DirectionScratch& scratch, double* outlyingness,
            const SampleSweepArrays& arrays, const AngularBuckets& buckets)
      : x_(x), y_(y), sample_(sample), ranks_(ranks), scratch_(scratch),
        outlyingness_(outlyingness), reach_(arrays.reach), buckets_(buckets),
        error_(projection_error(sample.radius, sample.n)), deviation_error_(2.0 * error_),
        bound_(x, y, sample.n, error_), sorted_(x, y, sample.n, arrays.sorted),
        calendar_(arrays.bucket, arrays.next_due, buckets.count(), sample.n) {
    for (std::ptrdiff_t i = 0; i < sample.n; ++i) reach_[i] = bound_.reach_of(x[i], y[i]);
  }

  // Whether a point is due at theta: a pair normal at which none is can
  // raise no maximum.
  bool due_at(double theta) const { return calendar_.due_by(buckets_.of(theta)); }

  // The spread along theta, every due point's maximum raised to its ratio
  // there.
  Spread rate(double theta) {
    sorted_.turn_to(theta);
    if (const auto found = exact_spread(sorted_, theta, sample_, ranks_, error_)) {
      const Spread spread = *found;
      calendar_.visit_due(buckets_.of(theta),
                          [&](std::int32_t i) { check_due(i, theta, spread); });
      return spread;
    }
    // Every point rated from the exact deviations; the due points stay due.
    const Spread spread = evaluate_direction(theta, sample_, ranks_, scratch_);
    raise_sample_outlyingness(spread.mad, scratch_.sample_order, outlyingness_, sample_.n);
    return spread;
  }

 private:
  // A due point's exact ratio only when its cheap deviation might beat its
  // running maximum; either way its deviation here bounds how far the
  // direction may turn before it is due again.
  void check_due(std::int32_t i, double theta, const Spread& spread) {
    double& best = outlyingness_[i];
    double offset = std::fabs(cheap_projection(x_[i], y_[i], sorted_.cosine(), sorted_.sine()) -
                              spread.med) + 2.0 * deviation_error_;
    if (!(offset <= best * spread.mad * (1.0 - kRatioMargin))) {
      offset = exact_deviation(sample_, i, theta, spread.med);
      const double r = offset / spread.mad;
      if (r > best) best = r;
    }
    if (best == std::numeric_limits<double>::infinity()) return;  // it can rise no further
    const double turn = bound_.safe_turn(reach_[i], error_, offset, spread.mad, best);
    calendar_.file(i, turn >= 0.0 ? buckets_.of(theta + turn) : -1);
  }

  const double* x_;
  const double* y_;
  const PolarSample& sample_;
  const Ranks& ranks_;
  const DirectionScratch& scratch_;
  double* outlyingness_;
  double* reach_;
  const AngularBuckets& buckets_;
  const double error_;
  // A cheap deviation lies within this of the exact one.
  const double deviation_error_;
  const TurnBound bound_;
  SortedSample sorted_;
  CheckCalendar calendar_;
};

}  // namespace

void rate_sample_in_angular_order(const double* x, const double* y, const PolarSample& sample,
                                  const Ranks& ranks, const DirectionScratch& scratch,
                                  const DirectionTable& table, const double* pair_normals,
                                  double* outlyingness, const SampleSweepArrays& arrays) {
  const Directions directions(table, pair_normals, sample.n);
  const AngularBuckets buckets(sample_sweep_buckets(sample.n));
  const std::ptrdiff_t count = order_directions(directions, ranks, buckets, arrays);
  take_first_look(directions, arrays.order, count, sample, ranks, scratch, outlyingness);

  DueRating rating(x, y, sample, ranks, scratch, outlyingness, arrays, buckets);
  Spread spread{};
  double previous = 0.0;
  for (std::ptrdiff_t k = 0; k < count; ++k) {
    if (k + kLookAhead < count) directions.fetch(arrays.order[k + kLookAhead]);
    const std::int32_t t = arrays.order[k];
    const double theta = directions(t);
    // Many rows share their direction with a pair normal or another row: a
    // direction with the bits of the last one evaluated has the same median,
    // scale and ratios, so only its rows are written.  A pair normal at which
    // no point is due is passed over (the next turn repairs the order from
    // where it stands).
    if (k == 0 || !same_bits(theta, previous)) {
      if (t >= directions.rows() && !rating.due_at(theta)) continue;
      spread = rating.rate(theta);
      previous = theta;
    }
    directions.write(t, spread);
  }
}

}  // namespace tolvane::fast
