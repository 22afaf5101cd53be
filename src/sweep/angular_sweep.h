// The angular sweep: the sample's projections onto u(t) = (cos t, sin t) in
// sorted order while t turns from 0 to pi, kept as a kinetic sorted list.
// Only adjacent projections can cross next, so a priority queue holds the
// crossing directions of adjacent pairs, at most n - 1 of them.  The queue
// is a tournament tree over the slots between adjacent ranks: a crossing
// changes three neighbouring slots, whose paths to the root are one.  Beside the
// order the sweep keeps the ranks of the median and, for each MAD rank, the
// window of ranks whose absolute deviations are the smallest, with the next
// direction at which a window moves or changes the end that defines it.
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
//
// Working memory is O(n); the sweep takes O(n^2 log n) time for the
// n (n - 1) / 2 crossings.
#ifndef TOLVANE_SWEEP_ANGULAR_SWEEP_H
#define TOLVANE_SWEEP_ANGULAR_SWEEP_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "sweep/combination.h"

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

// For a key rounded from exact differences (each component within u of its
// value), the sum and the quotient add two more roundings: 8u of the result
// bounds the error of pseudo_angle.
inline constexpr double kPseudoAngleError = 4.0 * std::numeric_limits<double>::epsilon();

// A direction strictly inside the half-turn given exactly by a vector
// u = (x, y) with y > 0, of any length: where an arc of the half-turn starts
// or ends.
struct SplitDirection {
  double x, y;
};

// The same median and MAD as functions of t: 2m and 4w equal exactly.
bool same_forms(const ArcForms& a, const ArcForms& b, const Sample& sample);

// The key of a split direction u: (u.y, -u.x), turned a quarter-turn is u.
Vector split_key(const SplitDirection& u);

// The key of the direction t = 0, (1, 0), and of t = pi, (-1, 0).
Combination start_key();
Combination end_key();

class AngularSweep {
 public:
  // Sorts the sample for t just above 0.  Allocates O(n) (std::bad_alloc).
  explicit AngularSweep(const Sample& sample);
  // The sweep of one arc of the half-turn: from `start` (t = 0 when null),
  // whose order it sorts afresh, to `end` (t = pi when null).  The arc's
  // stops are those of the sweep from t = 0 that lie inside it, with the
  // same forms and keys, when no event lies at `start` or `end`.
  AngularSweep(const Sample& sample, const SplitDirection* start, const SplitDirection* end);

  // Whether an event of the sweep (a crossing, or a form of a window that
  // vanishes) lies at the start direction, which then cannot split the
  // half-turn.  False for t = 0.
  bool starts_at_event() const { return starts_at_event_; }

  // Moves to the next direction at which the median's or the MAD's function
  // changes, processing every crossing up to it.  Returns false at the end
  // of the arc, with direction() at t = pi.
  bool advance();

  // The current stop: t = 0 before the first advance() from t = 0.
  const Combination& direction() const { return direction_; }
  // The arc that ends at direction() and the one that starts there.
  const ArcForms& forms_before() const { return forms_before_; }
  const ArcForms& forms() const { return forms_; }
  // Sample points by ascending projection just after direction().
  const std::vector<std::int32_t>& order() const { return order_; }

  // Median ranks, counted from 0.
  std::ptrdiff_t median_low_rank() const { return median_low_; }
  std::ptrdiff_t median_high_rank() const { return median_high_; }

 private:
  // The ranks first .. first + size - 1 hold the size smallest deviations;
  // the larger deviation of its two ends is the order statistic of rank size.
  struct Window {
    std::ptrdiff_t size;
    std::ptrdiff_t first;
    bool last_defines;
    std::ptrdiff_t last() const { return first + size - 1; }
  };
  struct Key {
    Combination combination;
    Approximation approximation;
    PseudoAngle angle;
  };

  // -1 when a comes first, 0 for the same direction, +1 when b comes first.
  int compare(const Key& a, const Key& b) const;
  Key make_key(const Combination& combination) const;
  // The key of a queued slot, from its leaf's pseudo-angle.
  Key slot_key(std::int32_t slot) const;

  // A node of the tournament tree: a queued slot with the pseudo-angle of
  // its key, rounded, or kNone with +infinity.  Pseudo-angles lie in
  // (-1, 1), so kPseudoAngleError bounds the rounding of every one (with
  // room for the rounding of the comparison's sum), and an empty node loses
  // every comparison with a queued one.
  struct Node {
    double angle;
    std::int32_t slot;
  };
  // The node whose crossing comes first; crossings at one direction by slot.
  Node earlier(const Node& a, const Node& b) const {
    if (a.angle + 2.0 * kPseudoAngleError < b.angle) return a;
    if (b.angle + 2.0 * kPseudoAngleError < a.angle) return b;
    return earlier_exactly(a, b);
  }
  Node earlier_exactly(const Node& a, const Node& b) const;
  std::int32_t next_slot() const { return tree_[1].slot; }
  // Queues slot s (ranks s, s + 1) exactly when its two points are still to
  // cross, with its current key; the tree above it is left to update_tree.
  void refresh_slot(std::ptrdiff_t slot);
  void update_tree(std::ptrdiff_t first_slot, std::ptrdiff_t last_slot);
  void swap_slot(std::int32_t slot);
  bool touches_forms(std::ptrdiff_t slot) const { return watched_[slot] || watched_[slot + 1]; }
  void mark_ranks(bool marked);
  Combination block_key(std::int32_t slot, const Combination& direction) const;

  // The deviation of rank r minus that of rank q, as a combination of points.
  Combination deviation_gap(std::ptrdiff_t r, std::ptrdiff_t q) const;
  // Orders the sample at a split direction, and notes a crossing there.
  void sort_at(const SplitDirection& u);
  // Sign of a linear form just after the current direction.
  int sign_after(const Combination& form) const;
  // Whether a form of a window vanishes at the current direction without
  // being 0.
  bool window_turns_here() const;
  // Whether a direction comes before the end of the arc.
  bool before_end(const Key& key) const;
  void repair(Window& window) const;
  void find_window_event();
  void update_forms();

  Sample sample_;
  std::ptrdiff_t median_low_, median_high_;
  std::vector<Window> windows_;
  std::vector<std::int32_t> order_;
  std::vector<char> watched_;  // by rank: whether a crossing there may change the forms
  // tree_[leaves_ + s] is slot s when queued; every inner node holds the
  // earlier of its children.
  static constexpr std::int32_t kNone = -1;
  static constexpr Node kEmpty{std::numeric_limits<double>::infinity(), kNone};
  std::ptrdiff_t leaves_;
  std::vector<Node> tree_;
  bool window_event_ = false;
  Key window_key_{};
  Combination direction_;
  Vector current_;  // the current direction's key, resolved
  bool starts_at_event_ = false;
  bool has_end_ = false;
  Vector end_;  // the key of the end direction, when it is not t = pi
  PseudoAngle end_angle_{};
  ArcForms forms_{}, forms_before_{};
};

}  // namespace tolvane::sweep

#endif
