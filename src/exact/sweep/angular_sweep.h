// The angular sweep: the sample's projections onto u(t) = (cos t, sin t) in
// sorted order while t turns from 0 to pi.  Beside the order the sweep keeps
// the ranks of the median and, for each MAD rank, the window of ranks whose
// absolute deviations are the smallest, with the next direction at which a
// window moves or changes the end that defines it.  It stops wherever the
// median's or the MAD's function of t changes.
//
// Two sweeps share this class's stops: RankFollowingSweep, the library's,
// keeps only the points at the ranks that define the forms and, between
// them, groups whose extremes it follows; the tests' KineticListSweep keeps
// the whole order and swaps every pair (the straightforward sweep).  Their
// stops, forms and keys agree bit for bit.
//
// Directions are never angles inside the sweep.  A direction is given by a
// key k, an integer combination of sample points with k.x > 0: the direction
// is k turned a quarter-turn counter-clockwise, (-k.y, k.x) / |k|, strictly
// inside the half-turn (0, pi).  The crossing of points i and j (x_i < x_j)
// has the key z_j - z_i.  Every decision (which direction comes first, which
// deviation is smaller just after a direction) is the sign of a cross or dot
// product of such combinations, decided exactly (see combination.h): ties
// are recognised as ties, so several crossings at one direction, duplicate
// points and collinear points need no special cases.
//
// On an arc between two consecutive directions at which the sweep stops,
// the median is m . u(t) with m = (z_a + z_b) / 2 for the sample points a, b
// at the median ranks, and the MAD is w . u(t) with
// w = (s_c (z_c - m) + s_d (z_d - m)) / 2 for the points c, d whose
// deviations are the order statistics of the MAD and their sides s = -1
// (below the median) or +1 (above).  ArcForms names these points.
#ifndef TOLVANE_EXACT_SWEEP_ANGULAR_SWEEP_H
#define TOLVANE_EXACT_SWEEP_ANGULAR_SWEEP_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kernel/combination.h"
#include "kernel/rounding.h"

namespace tolvane::sweep {

// The points that define the median and the MAD on one arc.
struct ArcForms {
  std::int32_t median_low, median_high;  // points at ranks (n + 1) / 2 and (n + 2) / 2
  std::int32_t mad_low, mad_high;        // points whose deviations have those ranks
  std::int32_t mad_low_side, mad_high_side;  // -1 below the median, +1 above
};

// An interval that holds the pseudo-angle k.y / (|k.y| + k.x) of a key,
// which grows with the direction's angle t from -1 to 1: most comparisons of
// directions are settled by two comparisons of doubles.
struct PseudoAngle {
  double low, high;
};

inline double pseudo_angle(double kx, double ky) { return ky / (std::fabs(ky) + kx); }

// For a key whose components are one rounded subtraction each (relative
// error u), |k.y| + k.x is within u of its value relative to itself (a sum
// of two positive terms with relative errors u, rounded once more) and the
// quotient rounds once more: relative error 4u + O(u^2) of a value below 1,
// so 5u bounds the error of pseudo_angle.
inline constexpr double kPseudoAngleError = 5.0 * kUnitRoundoff;

// The pseudo-angle of such a key, as an interval (its ends rounded by at
// most u / 2, inside the margin).
inline PseudoAngle around(double p) { return {p - kPseudoAngleError, p + kPseudoAngleError}; }

// Whether the direction in a comes surely before the one in b: the only
// filter on pseudo-angles.
inline bool surely_before(const PseudoAngle& a, const PseudoAngle& b) { return a.high < b.low; }
// The same for two rounded pseudo-angles of such keys: a difference above
// 2 kPseudoAngleError, less the u / 2 of rounding the sum.
inline bool surely_before(double a, double b) { return a + 2.0 * kPseudoAngleError < b; }

// The filter as an order: -1 when the direction in a surely comes first, +1
// when the one in b does, 0 when only the exact comparison can tell.
template <typename Angle>
int surely_ordered(const Angle& a, const Angle& b) {
  return surely_before(a, b) ? -1 : surely_before(b, a) ? 1 : 0;
}

// A direction strictly inside the half-turn given exactly by a vector
// u = (x, y) with y > 0: where an arc of the half-turn starts or ends.  The
// sweep asks its nonzero components to lie in the range of the sample's
// coordinates, where its predicates are exact; any vector of finite
// components is brought there by a power of two (the scaled sample does).
struct SplitDirection {
  double x, y;
};

// The sample's points by ascending x, then y, then sample number (the
// order just after t = 0), and the items: each run of coincident points,
// which every order keeps together by sample number.  Allocates O(n)
// (std::bad_alloc).
struct SampleItems {
  explicit SampleItems(const Sample& sample);
  std::vector<std::int32_t> by_point;
  std::vector<std::int32_t> start;  // item k is by_point[start[k] .. start[k + 1] - 1]
  std::size_t count() const { return start.size() - 1; }
};

// Whether an event of the sweep (a crossing, or a form of a window that
// vanishes) lies at u: such a direction cannot split the half-turn.  Sorts
// the items at u, O(n + d log d) for d items.  Allocates O(n)
// (std::bad_alloc).
bool is_event(const Sample& sample, const SampleItems& points, const SplitDirection& u);

// The same median and MAD as functions of t: 2m and 4w equal exactly.
bool same_forms(const ArcForms& a, const ArcForms& b, const Sample& sample);

// The key of a split direction u: (u.y, -u.x), turned a quarter-turn is u.
Vector split_key(const SplitDirection& u);

// The key of the direction t = 0, (1, 0), and of t = pi, (-1, 0).
Combination start_key();
Combination end_key();

// A direction with the means of comparing it quickly.
struct Key {
  Combination combination;
  Approximation approximation;
  PseudoAngle angle;
};

// The key z_j - z_i of the crossing of points i and j (x_i < x_j).
Key crossing_key(const Sample& sample, std::int32_t i, std::int32_t j);

// Whether points a and b project equally at the direction of key k: their
// difference is parallel to k, k given resolved and rounded.
bool level_at(const Sample& sample, const Vector& k, const Approximation& rounded, std::int32_t a,
              std::int32_t b);

class AngularSweep {
 public:
  virtual ~AngularSweep() = default;
  AngularSweep(const AngularSweep&) = delete;
  AngularSweep& operator=(const AngularSweep&) = delete;

  // Whether an event of the sweep (a crossing, or a form of a window that
  // vanishes) lies at the start direction, which then cannot split the
  // half-turn.  False for t = 0.
  bool starts_at_event() const { return starts_at_event_; }

  // Moves to the next direction at which the median's or the MAD's function
  // changes, processing every crossing up to it.  Returns false at the end
  // of the arc, with direction() at t = pi.
  virtual bool advance() = 0;

  // The current stop: t = 0 before the first advance() from t = 0.
  const Combination& direction() const { return direction_; }
  // The arc that ends at direction() and the one that starts there.
  const ArcForms& forms_before() const { return forms_before_; }
  const ArcForms& forms() const { return forms_; }

  // Median ranks, counted from 0.
  std::ptrdiff_t median_low_rank() const { return median_low_; }
  std::ptrdiff_t median_high_rank() const { return median_high_; }

 protected:
  // The sweep of one arc of the half-turn: from `start` (t = 0 when null)
  // to `end` (t = pi when null).  The arc's stops are those of the sweep
  // from t = 0 that lie inside it, with the same forms and keys, when no
  // event lies at `start` or `end`.
  // `points` are the sample's items when known (null: sorted here).
  AngularSweep(const Sample& sample, const SplitDirection* start, const SplitDirection* end,
               const SampleItems* points = nullptr);

  // The point at a rank that a window or the median watches, or next to one.
  virtual std::int32_t point(std::ptrdiff_t rank) const = 0;
  // One more (delta = +1) or one less (-1) reason to watch a rank.
  virtual void watch(std::ptrdiff_t rank, int delta) = 0;

  // Places the windows just after the start, once point() answers there.
  void place_windows();
  // -1 when a comes first, 0 for the same direction, +1 when b comes first.
  int compare(const Key& a, const Key& b) const;
  Key make_key(const Combination& combination, const Vector& resolved) const;
  // Whether a direction comes before the end of the arc.
  bool before_end(const Key& key) const;
  // After the crossings at a direction that touch the watched ranks, or at
  // a window event: repairs the windows at the direction `key` names and
  // finds the forms.  True, with the stop there, when they changed.
  bool stop_here(Combination key);
  // Ends the arc.
  bool finish();

  bool window_event() const { return window_event_; }
  const Key& window_key() const { return window_key_; }

  Sample sample_;
  std::ptrdiff_t median_low_, median_high_;
  // Sample points by ascending projection just after the start; the
  // rank-following sweep keeps it only until its groups are built.
  std::vector<std::int32_t> order_;

 private:
  // The ranks first .. first + size - 1 hold the size smallest deviations;
  // the larger deviation of its two ends is the order statistic of rank size.
  // The gap of two deviations as a form, resolved, and its sign just after
  // the direction.
  struct Gap {
    Combination form{};
    Vector resolved{};
    int sign = 0;
  };
  struct Window {
    std::ptrdiff_t size;
    std::ptrdiff_t first;
    bool last_defines;
    // Once repaired, the gaps from the rank below the window to its last
    // end, from the rank above it to its first end (where those ranks
    // exist) and from its first end to its last: the window event is found
    // from them.
    Gap below{}, above{}, ends{};
    std::ptrdiff_t last() const { return first + size - 1; }
  };

  // The deviation of rank r minus that of rank q, as a combination of
  // points, with the median's points as the last repair found them.
  Combination deviation_gap(std::ptrdiff_t r, std::ptrdiff_t q) const;
  // Sign of a linear form just after the current direction.
  int sign_after(const Combination& form, const Vector& resolved) const;
  // The gap of the deviations of ranks r and q just after the direction.
  Gap measure(std::ptrdiff_t r, std::ptrdiff_t q) const;
  // Whether a form of a window vanishes at the current direction without
  // being 0.
  bool window_turns_here() const;
  // The ranks a window watches: its ends and the ranks just outside them.
  void watch_window(const Window& w, int delta);
  void move_window(Window& w, std::ptrdiff_t step);
  void repair(Window& window);
  void find_window_event();
  void update_forms();

  std::vector<Window> windows_;
  Combination direction_;
  bool start_is_split_ = false;
  bool window_event_ = false;
  Key window_key_{};
  Vector current_;  // the current direction's key, resolved
  Approximation current_rounded_;
  std::int32_t median_point_low_ = -1, median_point_high_ = -1;
  bool current_is_direction_ = true;  // false at a split: current_ is the split's key
  bool starts_at_event_ = false;
  bool has_end_ = false;
  Vector end_;  // the key of the end direction, when it is not t = pi
  PseudoAngle end_angle_{};
  ArcForms forms_{}, forms_before_{};

};

}  // namespace tolvane::sweep

#endif
