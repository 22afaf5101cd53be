// The straightforward angular sweep: the whole order as a kinetic sorted
// list.  Only adjacent projections can cross next, so a priority queue holds
// the crossing directions of adjacent pairs, at most n - 1 of them.  The
// queue is a tournament tree over the slots between adjacent ranks: a
// crossing changes three neighbouring slots, whose paths to the root are
// one.  Every one of the n (n - 1) / 2 crossings is a swap.
//
// Working memory is O(n); the sweep takes O(n^2 log n) time.  The tests'
// reference for the rank-following sweep, which gives the library's tables.
#ifndef TOLVANE_TESTS_KINETIC_LIST_SWEEP_H
#define TOLVANE_TESTS_KINETIC_LIST_SWEEP_H

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "exact/sweep/angular_sweep.h"

namespace tolvane::sweep {

class KineticListSweep final : public AngularSweep {
 public:
  // Sorts the sample for t just above 0.  Allocates O(n) (std::bad_alloc).
  explicit KineticListSweep(const Sample& sample);
  KineticListSweep(const Sample& sample, const SplitDirection* start, const SplitDirection* end);

  bool advance() override;

  // Sample points by ascending projection just after direction().
  const std::vector<std::int32_t>& order() const { return order_; }

 private:
  std::int32_t point(std::ptrdiff_t rank) const override { return order_[rank]; }
  void watch(std::ptrdiff_t rank, int delta) override {
    watched_[rank] = static_cast<std::uint8_t>(watched_[rank] + delta);
  }

  // The key of a queued slot.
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
    if (const int order = surely_ordered(a.angle, b.angle)) return order < 0 ? a : b;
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
  Combination block_key(std::int32_t slot, const Combination& direction) const;

  // By rank: how many of the median and the windows watch it.
  std::vector<std::uint8_t> watched_;
  // tree_[leaves_ + s] is slot s when queued; every inner node holds the
  // earlier of its children.
  static constexpr std::int32_t kNone = -1;
  static constexpr Node kEmpty{std::numeric_limits<double>::infinity(), kNone};
  std::ptrdiff_t leaves_;
  std::vector<Node> tree_;
};

}  // namespace tolvane::sweep

#endif
