#include "exact/sweep/rank_following_sweep.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace tolvane::sweep {

RankFollowingSweep::RankFollowingSweep(const Sample& sample, const SplitDirection* start,
                                       const SplitDirection* end, const SampleItems* points)
    : AngularSweep(sample, start, end, points),
      first_(sample.n, 0),
      weight_(sample.n, 0),
      leaf_of_(sample.n, -1),
      order_after_(sample) {
  place_windows();
  build_items();
}

// Coincident points stand next to each other by sample number in the start
// order, and stay so.
void RankFollowingSweep::build_items() {
  const std::ptrdiff_t n = sample_.n;
  std::vector<std::int32_t> rank(n);
  for (std::ptrdiff_t r = 0; r < n; ++r) rank[order_[r]] = static_cast<std::int32_t>(r);
  order_after_.set_ranks(&rank);
  std::vector<std::vector<std::int32_t>> items(1);
  for (std::ptrdiff_t r = 0; r < n;) {
    const std::int32_t item = order_[r];
    std::ptrdiff_t last = r;
    while (last + 1 < n && sample_.x[order_[last + 1]] == sample_.x[item] &&
           sample_.y[order_[last + 1]] == sample_.y[item])
      ++last;
    first_[item] = static_cast<std::int32_t>(r);
    weight_[item] = static_cast<std::int32_t>(last - r + 1);
    if (holds_watched_rank(r, last)) {
      watched_.push_back({item, r, last});
      items.emplace_back();
    } else {
      items.back().push_back(item);
    }
    r = last + 1;
  }
  groups_.assign(items.size(), KineticGroup(sample_));
  for (std::size_t g = 0; g < items.size(); ++g)
    groups_[g].assign(std::move(items[g]), order_after_, leaf_of_);
  order_after_.set_ranks(nullptr);
  members_ = std::move(order_);
  order_.clear();
  built_ = true;
}

std::ptrdiff_t RankFollowingSweep::group_low(std::ptrdiff_t g) const {
  return g == 0 ? 0 : watched_[g - 1].last_rank + 1;
}

std::ptrdiff_t RankFollowingSweep::group_high(std::ptrdiff_t g) const {
  return g == static_cast<std::ptrdiff_t>(watched_.size()) ? sample_.n - 1
                                                           : watched_[g].first_rank - 1;
}

std::ptrdiff_t RankFollowingSweep::place_of_rank(std::ptrdiff_t rank) const {
  return std::lower_bound(watched_.begin(), watched_.end(), rank,
                          [](const WatchedItem& p, std::ptrdiff_t r) { return p.last_rank < r; }) -
         watched_.begin();
}

bool RankFollowingSweep::holds_watched_rank(std::ptrdiff_t first, std::ptrdiff_t last) const {
  const auto it = std::lower_bound(
      counts_.begin(), counts_.end(), first,
      [](const WatchedRank& c, std::ptrdiff_t r) { return c.rank < r; });
  return it != counts_.end() && it->rank <= last;
}

std::int32_t RankFollowingSweep::point(std::ptrdiff_t rank) const {
  if (!built_) return order_[rank];
  const std::ptrdiff_t w = place_of_rank(rank);
  if (w == static_cast<std::ptrdiff_t>(watched_.size()) || watched_[w].first_rank > rank)
    throw std::logic_error("rank-following sweep: a rank that is not watched");
  return members_[first_[watched_[w].item] + (rank - watched_[w].first_rank)];
}

// A rank taken up lies in a watched item or in the highest or the lowest
// item of its group; an item over no watched rank any more is let go.
void RankFollowingSweep::watch(std::ptrdiff_t rank, int delta) {
  const auto it = std::lower_bound(
      counts_.begin(), counts_.end(), rank,
      [](const WatchedRank& c, std::ptrdiff_t r) { return c.rank < r; });
  if (it != counts_.end() && it->rank == rank) {
    if ((it->count += delta) > 0) return;
    counts_.erase(it);
    if (!built_) return;
    const std::ptrdiff_t w = place_of_rank(rank);
    if (!holds_watched_rank(watched_[w].first_rank, watched_[w].last_rank)) release(w);
    return;
  }
  counts_.insert(it, WatchedRank{rank, delta});
  if (!built_) return;
  const std::ptrdiff_t w = place_of_rank(rank);
  if (w < static_cast<std::ptrdiff_t>(watched_.size()) && watched_[w].first_rank <= rank) return;
  KineticGroup& g = groups_[w];
  const bool top = rank == group_high(w);
  if (!top && rank != group_low(w))
    throw std::logic_error("rank-following sweep: a rank inside a group");
  const std::int32_t item = g.extreme(top ? KineticGroup::kHighest : KineticGroup::kLowest);
  g.erase(item, leaf_of_);
  g.settle(order_after_);
  const std::ptrdiff_t first_rank = top ? group_high(w) - weight_[item] + 1 : group_low(w);
  const std::ptrdiff_t last_rank = first_rank + weight_[item] - 1;
  watched_.insert(watched_.begin() + w, WatchedItem{item, first_rank, last_rank});
  groups_.insert(groups_.begin() + (top ? w + 1 : w), KineticGroup(sample_));
}

// The groups on either side join, the smaller poured into the larger.
void RankFollowingSweep::release(std::ptrdiff_t w) {
  const std::int32_t item = watched_[w].item;
  watched_.erase(watched_.begin() + w);
  const bool keep_low = groups_[w].size() >= groups_[w + 1].size();
  KineticGroup& kept = groups_[keep_low ? w : w + 1];
  const KineticGroup& poured = groups_[keep_low ? w + 1 : w];
  kept.insert(item, order_after_, leaf_of_);
  for (const std::int32_t q : poured.points()) kept.insert(q, order_after_, leaf_of_);
  kept.settle(order_after_);
  groups_.erase(groups_.begin() + (keep_low ? w + 1 : w));
}

bool RankFollowingSweep::same_direction(const Crossing& crossing, const Key& key) const {
  if (&key == &event_key_ && crossing.low == event_low_ && crossing.high == event_high_)
    return true;
  if (surely_ordered(around(crossing.angle), key.angle) != 0) return false;
  return compare(crossing_key(sample_, crossing.low, crossing.high), key) == 0;
}

bool RankFollowingSweep::level(std::int32_t a, std::int32_t b) const {
  if ((a == event_low_ && b == event_high_) || (a == event_high_ && b == event_low_)) return true;
  return level_at(sample_, order_after_.direction(), event_key_.approximation, a, b);
}

// Two places a group (its tournaments' next crossings), then two a watched
// item (its crossings with its neighbours below and above): the order in
// which the first crossing is chosen.
void RankFollowingSweep::gather_candidates() {
  const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(watched_.size());
  candidates_.assign(2 * groups_.size() + 2 * watched_.size(), Candidate{});
  for (std::size_t g = 0; g < groups_.size(); ++g)
    for (const KineticGroup::Side side : {KineticGroup::kHighest, KineticGroup::kLowest})
      group_candidate(static_cast<std::ptrdiff_t>(g), side);
  for (std::ptrdiff_t w = 0; w < count; ++w) {
    if (groups_[w].size() > 0) neighbour_candidate(w, false);
    if (groups_[w + 1].size() > 0 || w + 1 < count) neighbour_candidate(w, true);
  }
}

void RankFollowingSweep::group_candidate(std::ptrdiff_t g, KineticGroup::Side side) {
  Candidate& c = candidates_[2 * g + side];
  c = Candidate{};
  c.in_group = true;
  c.due = groups_[g].next_crossing(side, c.crossing);
}

// Below watched_[w]: its group's highest; above: the next group's lowest,
// or the next watched item where that group is empty.
void RankFollowingSweep::neighbour_candidate(std::ptrdiff_t w, bool above) {
  Candidate& c = candidates_[2 * groups_.size() + 2 * w + (above ? 1 : 0)];
  c = Candidate{};
  c.watched = w;
  const std::int32_t item = watched_[w].item;
  std::int32_t low = groups_[w].extreme(KineticGroup::kHighest), high = item;
  if (above) {
    low = item;
    high = groups_[w + 1].size() > 0 ? groups_[w + 1].extreme(KineticGroup::kLowest)
                                     : watched_[w + 1].item;
  }
  const double* x = sample_.x;
  const double* y = sample_.y;
  if (x[low] < x[high]) {
    c.crossing = {low, high, pseudo_angle(x[high] - x[low], y[high] - y[low])};
    c.due = true;
  }
}

// The block's items, gathered from the watched item outwards while they
// stay level with it, stand at consecutive ranks by ascending x just
// before the direction and by descending x just after.  Its watched items
// and the groups between them are placed afresh: each item over a watched
// rank after the reversal is watched, the others fill the groups between.
Combination RankFollowingSweep::reverse_block(std::ptrdiff_t w, std::ptrdiff_t& lowest) {
  const std::int32_t p = watched_[w].item;
  const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(watched_.size());
  auto equal = [&](std::int32_t q) { return level(q, p); };
  auto weight_of = [this](const std::vector<std::int32_t>& items) {
    std::ptrdiff_t sum = 0;
    for (const std::int32_t q : items) sum += weight_[q];
    return sum;
  };
  block_.assign(1, p);
  std::ptrdiff_t low = w, high = w;
  std::ptrdiff_t low_rank = watched_[w].first_rank;
  std::vector<std::int32_t> from_below, from_above;  // of the outer groups
  for (;;) {
    const KineticGroup& g = groups_[low];
    level_points_.clear();
    g.collect_equal(KineticGroup::kHighest, equal, level_points_);
    block_.insert(block_.end(), level_points_.begin(), level_points_.end());
    low_rank -= weight_of(level_points_);
    if (static_cast<std::ptrdiff_t>(level_points_.size()) < g.size() || low == 0 ||
        !level(watched_[low - 1].item, p)) {
      from_below = level_points_;
      break;
    }
    --low;
    block_.push_back(watched_[low].item);
    low_rank = watched_[low].first_rank;
  }
  for (;;) {
    const KineticGroup& g = groups_[high + 1];
    level_points_.clear();
    g.collect_equal(KineticGroup::kLowest, equal, level_points_);
    block_.insert(block_.end(), level_points_.begin(), level_points_.end());
    if (static_cast<std::ptrdiff_t>(level_points_.size()) < g.size() || high + 1 == count ||
        !level(watched_[high + 1].item, p)) {
      from_above = level_points_;
      break;
    }
    ++high;
    block_.push_back(watched_[high].item);
  }
  for (const std::int32_t q : from_below) groups_[low].erase(q, leaf_of_);
  for (const std::int32_t q : from_above) groups_[high + 1].erase(q, leaf_of_);
  // The groups strictly between the block's watched items held only its
  // items; the outer groups are groups_[low] and, once these go,
  // groups_[low + 1].
  watched_.erase(watched_.begin() + low, watched_.begin() + high + 1);
  groups_.erase(groups_.begin() + low + 1, groups_.begin() + high + 1);

  const double* x = sample_.x;
  std::sort(block_.begin(), block_.end(),
            [x](std::int32_t a, std::int32_t b) { return x[a] > x[b]; });
  std::vector<WatchedItem> placed;
  std::vector<std::vector<std::int32_t>> between;
  std::ptrdiff_t rank = low_rank;
  for (const std::int32_t q : block_) {
    const std::ptrdiff_t last = rank + weight_[q] - 1;
    if (holds_watched_rank(rank, last)) {
      placed.push_back({q, rank, last});
      between.emplace_back();
    } else if (placed.empty()) {
      groups_[low].insert(q, order_after_, leaf_of_);
    } else {
      between.back().push_back(q);
    }
    rank = last + 1;
  }
  watched_.insert(watched_.begin() + low, placed.begin(), placed.end());
  std::vector<KineticGroup> inner(placed.size() - 1, KineticGroup(sample_));
  for (std::size_t k = 0; k + 1 < placed.size(); ++k)
    inner[k].assign(std::move(between[k]), order_after_, leaf_of_);
  groups_.insert(groups_.begin() + low + 1, std::make_move_iterator(inner.begin()),
                 std::make_move_iterator(inner.end()));
  KineticGroup& above = groups_[low + static_cast<std::ptrdiff_t>(placed.size())];
  for (const std::int32_t q : between.back()) above.insert(q, order_after_, leaf_of_);
  above.settle(order_after_);
  groups_[low].settle(order_after_);

  lowest = low;
  Combination key;
  key.add(block_.front(), 1);
  key.add(block_.back(), -1);
  return key;
}

// Each direction: the first crossing or window event; the blocks through
// watched items there (the lowest names the stop); then the tournaments'
// changes of winner there.
bool RankFollowingSweep::advance() {
  for (;;) {
    if (!candidates_current_) gather_candidates();
    const Candidate* first = nullptr;
    for (const Candidate& c : candidates_) {
      if (!c.due) continue;
      int order = first == nullptr ? -1 : surely_ordered(c.crossing.angle, first->crossing.angle);
      if (order == 0) order = compare_crossings(sample_, c.crossing, first->crossing);
      if (order < 0) first = &c;
    }
    Key next;
    bool window_here = false;
    event_low_ = event_high_ = -1;
    if (first != nullptr) {
      next = crossing_key(sample_, first->crossing.low, first->crossing.high);
      event_low_ = first->crossing.low;
      event_high_ = first->crossing.high;
      if (window_event()) {
        const int c = compare(next, window_key());
        if (c > 0) {
          next = window_key();
          event_low_ = event_high_ = -1;
        }
        window_here = c >= 0;
      }
    } else if (window_event()) {
      next = window_key();
      window_here = true;
    } else {
      return finish();
    }
    if (!before_end(next)) return finish();
    event_key_ = next;
    order_after_.set_direction(event_key_, event_low_, event_high_);

    // Blocks from the highest down: each leaves the places below it as
    // they were.  Candidates come by ascending place.
    bool named = false;
    Combination name;
    std::ptrdiff_t done_from = static_cast<std::ptrdiff_t>(watched_.size());
    for (auto c = candidates_.rbegin(); c != candidates_.rend(); ++c) {
      if (!c->due || c->in_group || c->watched >= done_from ||
          !same_direction(c->crossing, event_key_))
        continue;
      name = reverse_block(c->watched, done_from);
      named = true;
    }
    // Where no block moved, the candidates still hold each group's next
    // crossings, and only those of the tournaments replayed here change.
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(watched_.size());
    for (std::ptrdiff_t g = 0; g < static_cast<std::ptrdiff_t>(groups_.size()); ++g) {
      KineticGroup& group = groups_[g];
      for (const KineticGroup::Side side : {KineticGroup::kHighest, KineticGroup::kLowest}) {
        if (!named && (!candidates_[2 * g + side].due ||
                       !same_direction(candidates_[2 * g + side].crossing, event_key_)))
          continue;
        const std::int32_t extreme = group.extreme(side);
        Crossing c;
        bool replayed = false;
        while (group.next_crossing(side, c) && same_direction(c, event_key_)) {
          group.replay(side, order_after_);
          replayed = true;
        }
        if (named || !replayed) continue;
        group_candidate(g, side);
        if (group.extreme(side) == extreme) continue;
        if (side == KineticGroup::kHighest && g < count) neighbour_candidate(g, false);
        if (side == KineticGroup::kLowest && g > 0) neighbour_candidate(g - 1, true);
      }
    }
    candidates_current_ = !named && !window_here;
    if (named || window_here) {
      if (stop_here(named ? name : window_key().combination)) return true;
    }
  }
}

}  // namespace tolvane::sweep
