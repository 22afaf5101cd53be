// The rank-following sweep: the same stops, forms and keys as the kinetic
// list, from the points at the ranks that define the forms alone.  Those
// ranks (the median's, each window's ends and the ranks just outside them)
// are watched.  Coincident points never part (they stand at consecutive
// ranks by sample number), so the sweep moves them as one item, a point
// with its multiplicity; an item over a watched rank is watched, and the
// items between two watched ones form a group, which keeps only its highest
// and its lowest item (kinetic tournaments).  The events are the crossings
// of a watched item with its neighbours (another watched item or a group's
// extreme), the tournaments' own changes of winner and the windows' events;
// crossings inside a group that change no extreme are never processed.
//
// Where a crossing reaches a watched item, the block of items on one line
// along the direction through it is gathered from its neighbours (the
// groups give their items level with their extreme) and reversed, as the
// kinetic list reverses it; so the two sweeps pass through the same states
// at every watched rank.
//
// Working memory is O(n).
#ifndef TOLVANE_EXACT_SWEEP_RANK_FOLLOWING_SWEEP_H
#define TOLVANE_EXACT_SWEEP_RANK_FOLLOWING_SWEEP_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "exact/sweep/angular_sweep.h"
#include "exact/sweep/kinetic_group.h"

namespace tolvane::sweep {

class RankFollowingSweep final : public AngularSweep {
 public:
  // Allocates O(n) (std::bad_alloc).
  RankFollowingSweep(const Sample& sample, const SplitDirection* start,
                     const SplitDirection* end, const SampleItems* points = nullptr);

  bool advance() override;

 private:
  // An item is named by its point of lowest sample number; its points are
  // members_[first_[item] ..], its multiplicity weight_[item].  A watched
  // item stands at the ranks first_rank .. last_rank, one a point.
  struct WatchedItem {
    std::int32_t item;
    std::ptrdiff_t first_rank, last_rank;
  };
  // A watched rank and how many reasons there are to watch it.
  struct WatchedRank {
    std::ptrdiff_t rank;
    int count;
  };
  // A crossing that may come next: of a group's tournament, or between a
  // watched item and its neighbour.
  struct Candidate {
    Crossing crossing{};
    bool due = false;  // false: no crossing here
    bool in_group = false;
    std::ptrdiff_t watched = -1;  // between neighbours: the lower watched item's place
  };

  std::int32_t point(std::ptrdiff_t rank) const override;
  void watch(std::ptrdiff_t rank, int delta) override;

  void build_items();
  // Group g holds the ranks between watched_[g - 1] and watched_[g].
  std::ptrdiff_t group_low(std::ptrdiff_t g) const;
  std::ptrdiff_t group_high(std::ptrdiff_t g) const;
  // The place of the first watched item at or above a rank.
  std::ptrdiff_t place_of_rank(std::ptrdiff_t rank) const;
  bool holds_watched_rank(std::ptrdiff_t first, std::ptrdiff_t last) const;
  void release(std::ptrdiff_t w);
  void gather_candidates();
  void group_candidate(std::ptrdiff_t g, KineticGroup::Side side);
  void neighbour_candidate(std::ptrdiff_t w, bool above);
  bool same_direction(const Crossing& crossing, const Key& key) const;
  // Whether a and b have equal projections at the event direction.
  bool level(std::int32_t a, std::int32_t b) const;
  // Reverses the block through watched_[w]; returns its key and the lowest
  // watched place it reached.
  Combination reverse_block(std::ptrdiff_t w, std::ptrdiff_t& lowest);

  std::vector<std::int32_t> members_;  // the points item by item, by sample number
  std::vector<std::int32_t> first_;    // by item: its first member
  std::vector<std::int32_t> weight_;   // by item
  std::vector<WatchedRank> counts_;    // watched ranks, ascending
  std::vector<WatchedItem> watched_;   // by rank
  std::vector<KineticGroup> groups_;   // watched_.size() + 1 once built
  std::vector<std::int32_t> leaf_of_;  // by item: its leaf in its group
  std::vector<Candidate> candidates_;
  bool candidates_current_ = false;  // whether they hold the sweep's state
  // reverse_block's block and the points of a group level with its watched
  // point, kept to spare their allocations.
  std::vector<std::int32_t> block_, level_points_;
  OrderAfter order_after_;
  // The direction whose crossings and window events are being processed
  // (direction() is the last stop, where the forms changed).
  Key event_key_{};
  // The points whose crossing names the event direction, or -1 at a
  // window event: their ties with it need no arithmetic.
  std::int32_t event_low_ = -1, event_high_ = -1;
  bool built_ = false;
};

}  // namespace tolvane::sweep

#endif
