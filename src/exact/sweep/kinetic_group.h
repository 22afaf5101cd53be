// A group of sample points whose ranks lie between two watched ranks of the
// rank-following sweep, with its highest and its lowest point just after
// the current direction kept as kinetic tournaments: in each tree a node
// holds the winner of its subtree, and its certificate, the crossing at
// which its loser overtakes it, fails at a known direction.  Only the
// winners' crossings are events, far fewer than the group's crossings.
#ifndef TOLVANE_EXACT_SWEEP_KINETIC_GROUP_H
#define TOLVANE_EXACT_SWEEP_KINETIC_GROUP_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "exact/sweep/angular_sweep.h"

namespace tolvane::sweep {

// The order of the projections just after the current direction, decided
// exactly: a pair that has not crossed yet keeps its order at t = 0+.
class OrderAfter {
 public:
  explicit OrderAfter(const Sample& sample) : sample_(sample) {}
  // The order by rank, while the sweep is still at its start.
  void set_ranks(const std::vector<std::int32_t>* rank) { rank_ = rank; }
  // The direction of `key`; when it is the crossing of points low and high
  // (x_low < x_high, else -1), their order after it needs no arithmetic.
  void set_direction(const Key& key, std::int32_t low, std::int32_t high);
  // The direction's key resolved, when first asked for at a direction.
  const Vector& direction() const;
  // Whether i's projection lies below j's just after the direction; where
  // x_i != x_j, `angle` is set to the rounded pseudo-angle of their
  // crossing's key, z_right - z_left.
  bool below(std::int32_t i, std::int32_t j, double& angle) const;

 private:
  Sample sample_;
  const std::vector<std::int32_t>* rank_ = nullptr;
  Key key_{};
  mutable Vector direction_;
  mutable bool resolved_ = false;
  std::int32_t low_ = -1, high_ = -1;
};

// A certificate that fails at the crossing of `low` and `high`, the points
// now below and above.
struct Crossing {
  std::int32_t low, high;
  double angle;  // pseudo-angle of z_high - z_low, rounded
};

// -1 when crossing a comes first, 0 at one direction, +1 when b does: the
// rounded angles settle most, the exact cross product of the keys the rest.
int compare_crossings(const Sample& sample, const Crossing& a, const Crossing& b);

class KineticGroup {
 public:
  enum Side { kHighest = 0, kLowest = 1 };

  explicit KineticGroup(const Sample& sample) : sample_(sample) {}

  std::ptrdiff_t size() const { return size_; }
  // The extreme point on a side, or -1 for an empty group.
  std::int32_t extreme(Side side) const { return size_ > 0 ? trees_[side][1].winner : -1; }
  // The group's points, in no particular order.
  std::vector<std::int32_t> points() const;

  // leaf_of[p] is p's place in its group.  Allocates (std::bad_alloc).
  void assign(std::vector<std::int32_t> points, const OrderAfter& order,
              std::vector<std::int32_t>& leaf_of);
  // Insertions and removals change the leaves at once and the tournaments
  // only at settle(), which must come before the next question to the
  // group and at the same direction: a leaf emptied and filled again in
  // between (a point that leaves a group and the one that takes its place)
  // is refreshed once.
  void insert(std::int32_t p, const OrderAfter& order, std::vector<std::int32_t>& leaf_of);
  void erase(std::int32_t p, const std::vector<std::int32_t>& leaf_of);
  void settle(const OrderAfter& order);

  // The certificate on a side that fails first, when one is due.
  bool next_crossing(Side side, Crossing& crossing) const;
  // Replays the first certificate on a side, which fails at the current
  // direction.
  void replay(Side side, const OrderAfter& order);

  // Appends the points of the group whose projections equal the side's
  // extreme's at the current direction: `equal(p)` for each.  A winner's
  // projection at the direction is its subtree's extreme, so subtrees whose
  // winner differs are skipped; a winner that won its parent's node too is
  // not asked again.
  template <class Equal>
  void collect_equal(Side side, const Equal& equal, std::vector<std::int32_t>& out) const {
    if (size_ > 0) collect(side, 1, equal, -1, out);
  }

 private:
  struct Node {
    std::int32_t winner;  // -1 for an empty subtree
    std::int32_t best;    // node of the subtree whose certificate fails first, or -1
    double angle;         // of this node's certificate, +infinity when none
    double best_angle;
  };

  void rebuild(const OrderAfter& order, const std::vector<std::int32_t>& points,
               std::vector<std::int32_t>& leaf_of, std::ptrdiff_t capacity);
  // Refreshes the ancestors of a node, whose winner `changed` or not.
  void update(Side side, std::ptrdiff_t node, const OrderAfter& order, bool changed = true);
  // A node's winner and certificate from its children's winners; returns
  // whether the winner changed.
  bool refresh(Side side, std::ptrdiff_t node, const OrderAfter& order);
  // A node's first failing certificate from its own and its children's.
  void settle_best(Side side, std::ptrdiff_t node);
  void set_leaf(std::ptrdiff_t leaf, std::int32_t p);
  // A node whose certificate is due (-1 for none) and its angle.
  struct Due {
    std::int32_t node;
    double angle;
  };
  // The one among a and b whose certificate fails first.
  Due earlier(Side side, const Due& a, const Due& b) const;
  Crossing crossing_of(Side side, std::ptrdiff_t node) const;

  template <class Equal>
  void collect(Side side, std::ptrdiff_t node, const Equal& equal, std::int32_t known,
               std::vector<std::int32_t>& out) const {
    const std::int32_t w = trees_[side][node].winner;
    if (w < 0 || (w != known && !equal(w))) return;
    if (node >= capacity_) {
      out.push_back(w);
      return;
    }
    collect(side, 2 * node, equal, w, out);
    collect(side, 2 * node + 1, equal, w, out);
  }

  Sample sample_;
  std::ptrdiff_t size_ = 0;
  std::ptrdiff_t capacity_ = 0;  // leaves, a power of two
  std::array<std::vector<Node>, 2> trees_;
  std::vector<std::int32_t> free_leaves_;
  std::vector<std::int32_t> changed_leaves_;  // since the last settle()
  struct Changed {
    std::ptrdiff_t node;
    bool winner_changed;  // the node's, or one of its children's below
  };
  std::vector<Changed> level_;  // settle()'s nodes of one level, kept for their room
};

}  // namespace tolvane::sweep

#endif
