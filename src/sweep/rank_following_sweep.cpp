/*
 * Runs the angular sweep without keeping the whole order: just the points at watched ranks are
 * known by rank, and the points between two neighbouring watched ranks form a kinetic group that
 * yields its highest and lowest. Construction places the windows while the sorted order exists,
 * then deals the points into groups and drops the order. Each round of advance() gathers candidate
 * crossings, takes the earliest direction, reverses the blocks through watched ranks, replays the
 * groups and asks whether to stop. There is one more group than watched ranks, and watch() changes
 * both lists together to keep this.
 */
#include "sweep/rank_following_sweep.h"

#include <algorithm>
#include <stdexcept>

namespace tolvane::sweep {

RankFollowingSweep::RankFollowingSweep(const Sample& sample, const SplitDirection* start,
                                       const SplitDirection* end)
    : AngularSweep(sample, start, end), leaf_of_(sample.n, -1), order_after_(sample) {
  // Must run before build_groups(): until built_ is set, watch() and point() read order_, which
  // build_groups() empties.
  place_windows();
  build_groups();
}

void RankFollowingSweep::build_groups() {
  const std::ptrdiff_t n = sample_.n;
  std::vector<std::int32_t> rank(n);
  for (std::ptrdiff_t r = 0; r < n; ++r) rank[order_[r]] = static_cast<std::int32_t>(r);
  order_after_.set_ranks(&rank);
  groups_.assign(watched_.size() + 1, KineticGroup(sample_));
  std::vector<std::int32_t> points;
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    // Neighbouring watched ranks give an empty range. With n = 7 and watched ranks 2 and 3, the
    // groups hold ranks 0..1, none (low 3, high 2) and 4..6.
    points.assign(order_.begin() + group_low(g), order_.begin() + group_high(g) + 1);
    groups_[g].assign(points, order_after_, leaf_of_);
  }
  // The rank table is local to this function, so the comparator must let go of it before the
  // return.
  order_after_.set_ranks(nullptr);
  order_.clear();
  order_.shrink_to_fit();
  built_ = true;
}

std::ptrdiff_t RankFollowingSweep::group_low(std::ptrdiff_t g) const {
  return g == 0 ? 0 : watched_[g - 1].rank + 1;
}

std::ptrdiff_t RankFollowingSweep::group_high(std::ptrdiff_t g) const {
  return g == static_cast<std::ptrdiff_t>(watched_.size()) ? sample_.n - 1 : watched_[g].rank - 1;
}

std::ptrdiff_t RankFollowingSweep::group_of_rank(std::ptrdiff_t rank) const {
  // Counts the watched ranks at or below the given one, so a watched rank maps to the group just
  // above it. With ranks 2 and 5 watched, rank 1 gives 0, ranks 2 and 4 give 1, and rank 5 gives
  // 2.
  return std::upper_bound(watched_.begin(), watched_.end(), rank,
                          [](std::ptrdiff_t r, const Watched& w) { return r < w.rank; }) -
         watched_.begin();
}

std::int32_t RankFollowingSweep::point(std::ptrdiff_t rank) const {
  if (!built_) return order_[rank];
  for (const Watched& w : watched_)
    if (w.rank == rank) return w.point;
  throw std::logic_error("rank-following sweep: a rank that is not watched");
}

// A rank taken up is the highest or the lowest of its group; a rank let go
// joins the groups on either side, the smaller poured into the larger.
void RankFollowingSweep::watch(std::ptrdiff_t rank, int delta) {
  // Asking for rank - 1 counts the watched ranks strictly below, which is the rank's own index if
  // it is watched and its insertion place if not.
  const std::ptrdiff_t i = group_of_rank(rank - 1);
  const bool known = i < static_cast<std::ptrdiff_t>(watched_.size()) && watched_[i].rank == rank;
  if (known) {
    if ((watched_[i].count += delta) > 0) return;
    const std::int32_t p = watched_[i].point;
    watched_.erase(watched_.begin() + i);
    if (!built_) return;
    // The entry just erased stood between groups i and i + 1. Its point and the smaller group go
    // into the larger, so sizes 3 and 1 cost two insertions. Both references stay valid until the
    // erase from groups_.
    const bool keep_low = groups_[i].size() >= groups_[i + 1].size();
    KineticGroup& kept = groups_[keep_low ? i : i + 1];
    const KineticGroup& poured = groups_[keep_low ? i + 1 : i];
    kept.insert(p, order_after_, leaf_of_);
    for (const std::int32_t q : poured.points()) kept.insert(q, order_after_, leaf_of_);
    groups_.erase(groups_.begin() + (keep_low ? i + 1 : i));
    return;
  }
  if (!built_) {
    watched_.insert(watched_.begin() + i, Watched{rank, order_[rank], delta});
    return;
  }
  KineticGroup& g = groups_[i];
  // The bounds are read before watched_ changes. With 2 and 6 watched, taking up rank 5 leaves
  // ranks 3..4 in group 1 and puts an empty group between 5 and 6; taking up rank 3 puts the empty
  // group below instead.
  const bool top = rank == group_high(i);
  if (!top && rank != group_low(i))
    throw std::logic_error("rank-following sweep: a rank inside a group");
  const std::int32_t p = g.extreme(top ? KineticGroup::kHighest : KineticGroup::kLowest);
  g.erase(p, order_after_, leaf_of_);
  watched_.insert(watched_.begin() + i, Watched{rank, p, delta});
  groups_.insert(groups_.begin() + (top ? i + 1 : i), KineticGroup(sample_));
}

bool RankFollowingSweep::earlier(const Crossing& a, const Crossing& b) const {
  // A gap wider than both rounding errors settles the order; otherwise the exact cross product
  // does. Equal directions give false, so the search in advance() keeps the first of them.
  if (a.angle + 2.0 * kPseudoAngleError < b.angle) return true;
  if (b.angle + 2.0 * kPseudoAngleError < a.angle) return false;
  Vector ka, kb;
  ka.add(sample_.x[a.high], sample_.y[a.high], 1.0);
  ka.add(sample_.x[a.low], sample_.y[a.low], -1.0);
  kb.add(sample_.x[b.high], sample_.y[b.high], 1.0);
  kb.add(sample_.x[b.low], sample_.y[b.low], -1.0);
  return cross_sign(ka, kb) > 0;
}

bool RankFollowingSweep::same_direction(const Crossing& crossing, const Key& key) const {
  return compare(crossing_key(sample_, crossing.low, crossing.high), key) == 0;
}

bool RankFollowingSweep::level(std::int32_t a, std::int32_t b) const {
  // Two points project equally when their difference is parallel to the direction's key. For key
  // (1, 0), points (0, 3) and (2, 3) differ by (2, 0) and are level. The exact product is formed
  // when the filter cannot settle the sign.
  const Approximation d =
      approximate_difference(sample_.x[a], sample_.y[a], sample_.x[b], sample_.y[b]);
  bool settled;
  const int sign = filtered_cross_sign(now_.approximation, d, settled);
  if (settled) return sign == 0;
  Vector v;
  v.add(sample_.x[a], sample_.y[a], 1.0);
  v.add(sample_.x[b], sample_.y[b], -1.0);
  return cross_sign(now_direction_, v) == 0;
}

void RankFollowingSweep::gather_candidates() {
  candidates_.clear();
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    for (const KineticGroup::Side side : {KineticGroup::kHighest, KineticGroup::kLowest}) {
      Crossing c;
      if (groups_[g].next_crossing(side, c))
        candidates_.push_back({c, static_cast<std::ptrdiff_t>(g), side, -1});
    }
  }
  const double* x = sample_.x;
  const double* y = sample_.y;
  auto pair = [&](std::int32_t low, std::int32_t high, std::ptrdiff_t w) {
    // A lower point with the smaller x is still to be overtaken; with equal x the pair never
    // crosses, and with the larger x it has crossed already.
    if (x[low] < x[high])
      candidates_.push_back({{low, high, pseudo_angle(x[high] - x[low], y[high] - y[low])},
                             -1, KineticGroup::kHighest, w});
  };
  const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(watched_.size());
  for (std::ptrdiff_t w = 0; w < count; ++w) {
    const std::int32_t p = watched_[w].point;
    // If the group below is empty, the pair with a watched point directly beneath was already
    // listed as that point's upper neighbour.
    if (groups_[w].size() > 0) pair(groups_[w].extreme(KineticGroup::kHighest), p, w);
    if (groups_[w + 1].size() > 0)
      pair(p, groups_[w + 1].extreme(KineticGroup::kLowest), w);
    else if (w + 1 < count)
      pair(p, watched_[w + 1].point, w);
  }
}

// The block's points, gathered from the watched point outwards while they
// stay level with it, stand at consecutive ranks by ascending x just
// before the direction and by descending x just after.
Combination RankFollowingSweep::reverse_block(std::ptrdiff_t w) {
  const std::int32_t p = watched_[w].point;
  const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(watched_.size());
  auto equal = [&](std::int32_t q) { return level(q, p); };
  block_.assign(1, p);
  reversed_[w] = 1;
  std::ptrdiff_t low_rank = watched_[w].rank;
  // A group that is empty or wholly level lets the walk pass to the next watched point; one that
  // is partly level ends it. From watched rank 5 with ranks 3 and 4 level, low_rank becomes 3,
  // then 2 if watched rank 2 is level too.
  for (std::ptrdiff_t j = w;;) {
    const KineticGroup& g = groups_[j];
    if (g.size() > 0) {
      level_.clear();
      g.collect_equal(KineticGroup::kHighest, equal, level_);
      block_.insert(block_.end(), level_.begin(), level_.end());
      low_rank -= static_cast<std::ptrdiff_t>(level_.size());
      if (static_cast<std::ptrdiff_t>(level_.size()) < g.size()) break;
    }
    if (j == 0 || !level(watched_[j - 1].point, p)) break;
    --j;
    block_.push_back(watched_[j].point);
    // Marks the rank as done, since a second reversal at this direction would undo the first.
    reversed_[j] = 1;
    low_rank = watched_[j].rank;
  }
  for (std::ptrdiff_t j = w;;) {
    const KineticGroup& g = groups_[j + 1];
    if (g.size() > 0) {
      level_.clear();
      g.collect_equal(KineticGroup::kLowest, equal, level_);
      block_.insert(block_.end(), level_.begin(), level_.end());
      if (static_cast<std::ptrdiff_t>(level_.size()) < g.size()) break;
    }
    if (j + 1 == count || !level(watched_[j + 1].point, p)) break;
    ++j;
    block_.push_back(watched_[j].point);
    reversed_[j] = 1;
  }
  const double* x = sample_.x;
  std::sort(block_.begin(), block_.end(),
            [x](std::int32_t a, std::int32_t b) { return x[a] < x[b]; });
  const std::ptrdiff_t size = static_cast<std::ptrdiff_t>(block_.size());
  // Out of the groups, then each point to its rank just after.
  for (std::ptrdiff_t r = low_rank, k = 0; k < size; ++r, ++k) {
    const std::ptrdiff_t g = group_of_rank(r);
    if (g > 0 && watched_[g - 1].rank == r) continue;
    groups_[g].erase(block_[k], order_after_, leaf_of_);
  }
  // Ranks 4..6 holding a, b, c by ascending x receive c, b, a. Watched ranks stay put and change
  // their points, and each group gets back as many points as it has ranks in the block.
  for (std::ptrdiff_t r = low_rank, k = size - 1; k >= 0; ++r, --k) {
    const std::ptrdiff_t g = group_of_rank(r);
    if (g > 0 && watched_[g - 1].rank == r)
      watched_[g - 1].point = block_[k];
    else
      groups_[g].insert(block_[k], order_after_, leaf_of_);
  }
  // Level points are collinear, so the outermost pair in x has the direction of every crossing in
  // the block.
  Combination key;
  key.add(block_.back(), 1);
  key.add(block_.front(), -1);
  return key;
}

// Each direction: the first crossing or window event; the blocks through
// watched ranks there, lowest first (the lowest names the stop); then the
// tournaments' changes of winner there.
bool RankFollowingSweep::advance() {
  for (;;) {
    gather_candidates();
    const Candidate* first = nullptr;
    for (const Candidate& c : candidates_)
      if (first == nullptr || earlier(c.crossing, first->crossing)) first = &c;
    Key next;
    bool window_here = false;
    if (first != nullptr) {
      next = crossing_key(sample_, first->crossing.low, first->crossing.high);
      if (window_event()) {
        // A positive result means the window event comes first; on a tie both are handled in this
        // round.
        const int c = compare(next, window_key());
        if (c > 0) next = window_key();
        window_here = c >= 0;
      }
    } else if (window_event()) {
      next = window_key();
      window_here = true;
    } else {
      return finish();
    }
    if (!before_end(next)) return finish();
    now_ = next;
    now_direction_ = resolve(now_.combination, sample_);
    // Set before any block is reversed, because the insertions there must compare points as they
    // stand just after this direction.
    order_after_.set_direction(now_);

    bool named = false;
    Combination name;
    reversed_.assign(watched_.size(), 0);
    for (const Candidate& c : candidates_) {
      if (c.group >= 0 || reversed_[c.watched] || !same_direction(c.crossing, now_)) continue;
      // Candidates come by ascending watched rank, so the first block is the lowest.
      const Combination key = reverse_block(c.watched);
      if (!named) name = key;
      named = true;
    }
    for (KineticGroup& g : groups_) {
      for (const KineticGroup::Side side : {KineticGroup::kHighest, KineticGroup::kLowest}) {
        // One replay can bring up another change of winner at the same direction, hence the loop.
        Crossing c;
        while (g.next_crossing(side, c) && same_direction(c, now_)) g.replay(side, order_after_);
      }
    }
    // Changes inside groups alone move no watched point, so they ask for no stop. A block's key
    // takes precedence over the window's.
    if (named || window_here) {
      if (stop_here(named ? name : window_key().combination)) return true;
    }
  }
}

}  // namespace tolvane::sweep
