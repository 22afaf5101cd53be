// The rank-following sweep: the same stops, forms and keys as the kinetic
// list, from the points at the ranks that define the forms alone.  Those
// ranks (the median's, each window's ends and the ranks just outside them)
// are watched; the points between two watched ranks form a group, which
// keeps only its highest and its lowest point (kinetic tournaments).  The
// events are the crossings of a watched point with its neighbours (another
// watched point or a group's extreme), the tournaments' own changes of
// winner and the windows' events; crossings inside a group that change no
// extreme are never processed.
//
// Where a crossing reaches a watched rank, the block of points on one line
// along the direction through it is gathered from its neighbours (the
// groups give their points level with their extreme) and reversed, as the
// kinetic list reverses it; so the two sweeps pass through the same states
// at every watched rank.  Coincident points would hide such blocks behind
// pairs that never cross: samples with them take the kinetic list.
//
// Working memory is O(n).
#ifndef TOLVANE_SWEEP_RANK_FOLLOWING_SWEEP_H
#define TOLVANE_SWEEP_RANK_FOLLOWING_SWEEP_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sweep/angular_sweep.h"
#include "sweep/kinetic_group.h"

namespace tolvane::sweep {

class RankFollowingSweep final : public AngularSweep {
 public:
  // For samples without coincident points.  Allocates O(n) (std::bad_alloc).
  RankFollowingSweep(const Sample& sample, const SplitDirection* start,
                     const SplitDirection* end);

  bool advance() override;

 private:
  struct Watched {
    std::ptrdiff_t rank;
    std::int32_t point;
    int count;
  };
  // A crossing that may come next: of a group's tournament, or between a
  // watched point and its neighbour.
  struct Candidate {
    Crossing crossing;
    std::ptrdiff_t group;  // with its side, or -1 between neighbours
    KineticGroup::Side side;
    std::ptrdiff_t watched;  // between neighbours: the lower watched rank's place
  };

  std::int32_t point(std::ptrdiff_t rank) const override;
  void watch(std::ptrdiff_t rank, int delta) override;

  void build_groups();
  // Group g holds the ranks between watched_[g - 1] and watched_[g].
  std::ptrdiff_t group_low(std::ptrdiff_t g) const;
  std::ptrdiff_t group_high(std::ptrdiff_t g) const;
  std::ptrdiff_t group_of_rank(std::ptrdiff_t rank) const;
  void gather_candidates();
  bool same_direction(const Crossing& crossing, const Key& key) const;
  bool earlier(const Crossing& a, const Crossing& b) const;
  // Whether a and b have equal projections at the current direction.
  bool level(std::int32_t a, std::int32_t b) const;
  // Reverses the block through watched_[w]; returns its key.
  Combination reverse_block(std::ptrdiff_t w);

  std::vector<Watched> watched_;       // by rank
  std::vector<KineticGroup> groups_;   // watched_.size() + 1 once built
  std::vector<std::int32_t> leaf_of_;  // by point: its leaf in its group
  std::vector<Candidate> candidates_;
  std::vector<char> reversed_;  // by watched place: its block is reversed at this direction
  std::vector<std::int32_t> block_, level_;
  OrderAfter order_after_;
  Key now_{};
  Vector now_direction_;
  bool built_ = false;
};

}  // namespace tolvane::sweep

#endif
