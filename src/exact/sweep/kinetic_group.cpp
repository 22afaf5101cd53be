#include "exact/sweep/kinetic_group.h"

#include <algorithm>
#include <utility>
#include <limits>

namespace tolvane::sweep {
namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

}  // namespace

int compare_crossings(const Sample& sample, const Crossing& a, const Crossing& b) {
  if (const int order = surely_ordered(a.angle, b.angle)) return order;
  if (a.low == b.low && a.high == b.high) return 0;  // a node's certificate met again
  Vector ka, kb;
  ka.add(sample.x[a.high], sample.y[a.high], 1.0);
  ka.add(sample.x[a.low], sample.y[a.low], -1.0);
  kb.add(sample.x[b.high], sample.y[b.high], 1.0);
  kb.add(sample.x[b.low], sample.y[b.low], -1.0);
  return -cross_sign(ka, kb);
}

void OrderAfter::set_direction(const Key& key, std::int32_t low, std::int32_t high) {
  rank_ = nullptr;
  key_ = key;
  low_ = low;
  high_ = high;
  resolved_ = false;
}

const Vector& OrderAfter::direction() const {
  if (!resolved_) {
    direction_ = resolve(key_.combination, sample_);
    resolved_ = true;
  }
  return direction_;
}

bool OrderAfter::below(std::int32_t i, std::int32_t j, double& angle) const {
  const double* x = sample_.x;
  const double* y = sample_.y;
  if (x[i] == x[j]) return y[i] != y[j] ? y[i] < y[j] : i < j;  // they never cross inside
  const bool i_left = x[i] < x[j];
  const std::int32_t a = i_left ? i : j, b = i_left ? j : i;
  const double p = pseudo_angle(x[b] - x[a], y[b] - y[a]);
  angle = p;
  if (rank_ != nullptr) return (*rank_)[i] < (*rank_)[j];
  bool pending;  // the crossing comes after the current direction
  if (a == low_ && b == high_) {
    pending = false;
  } else if (const int order = surely_ordered(around(p), key_.angle)) {
    pending = order > 0;
  } else {
    Vector k;
    k.add(x[b], y[b], 1.0);
    k.add(x[a], y[a], -1.0);
    pending = cross_sign(direction(), k) > 0;
  }
  return pending == i_left;
}

std::vector<std::int32_t> KineticGroup::points() const {
  std::vector<std::int32_t> out;
  out.reserve(size_);
  for (std::ptrdiff_t leaf = 0; leaf < capacity_; ++leaf) {
    const std::int32_t p = trees_[kHighest][capacity_ + leaf].winner;
    if (p >= 0) out.push_back(p);
  }
  return out;
}

// The points in a fixed pseudo-random order: a subtree that held a run of
// consecutive ranks would change its winner at nearly every crossing near
// its top, a random subset only at the few where its extreme changes.  The
// layout changes no result, only the number of events.
void KineticGroup::assign(std::vector<std::int32_t> points, const OrderAfter& order,
                          std::vector<std::int32_t>& leaf_of) {
  std::uint64_t state = 0x9e3779b97f4a7c15u;
  for (std::size_t i = points.size(); i > 1; --i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    std::swap(points[i - 1], points[static_cast<std::size_t>((state >> 33) % i)]);
  }
  std::ptrdiff_t capacity = 1;
  while (capacity < static_cast<std::ptrdiff_t>(points.size())) capacity *= 2;
  rebuild(order, points, leaf_of, capacity);
}

void KineticGroup::rebuild(const OrderAfter& order, const std::vector<std::int32_t>& points,
                           std::vector<std::int32_t>& leaf_of, std::ptrdiff_t capacity) {
  capacity_ = capacity;
  size_ = static_cast<std::ptrdiff_t>(points.size());
  changed_leaves_.clear();
  for (std::vector<Node>& tree : trees_) tree.assign(2 * capacity, Node{-1, -1, kNever, kNever});
  free_leaves_.clear();
  for (std::ptrdiff_t leaf = capacity - 1; leaf >= size_; --leaf)
    free_leaves_.push_back(static_cast<std::int32_t>(leaf));
  for (std::ptrdiff_t leaf = 0; leaf < size_; ++leaf) {
    set_leaf(leaf, points[leaf]);
    leaf_of[points[leaf]] = static_cast<std::int32_t>(leaf);
  }
  for (const Side side : {kHighest, kLowest})
    for (std::ptrdiff_t node = capacity - 1; node >= 1; --node) refresh(side, node, order);
}

void KineticGroup::set_leaf(std::ptrdiff_t leaf, std::int32_t p) {
  for (std::vector<Node>& tree : trees_) tree[capacity_ + leaf] = Node{p, -1, kNever, kNever};
}

void KineticGroup::insert(std::int32_t p, const OrderAfter& order,
                          std::vector<std::int32_t>& leaf_of) {
  if (free_leaves_.empty()) {
    std::vector<std::int32_t> all = points();
    all.push_back(p);
    rebuild(order, all, leaf_of, std::max<std::ptrdiff_t>(1, 2 * capacity_));
    return;
  }
  const std::int32_t leaf = free_leaves_.back();
  free_leaves_.pop_back();
  set_leaf(leaf, p);
  leaf_of[p] = leaf;
  ++size_;
  changed_leaves_.push_back(leaf);
}

void KineticGroup::erase(std::int32_t p, const std::vector<std::int32_t>& leaf_of) {
  const std::int32_t leaf = leaf_of[p];
  set_leaf(leaf, -1);
  free_leaves_.push_back(leaf);
  --size_;
  changed_leaves_.push_back(leaf);
}

// One level at a time, from the leaves up, so that no node is read before
// its children are settled: a path taken whole before another would read
// the other path's nodes stale, a removed leaf's parent among them.
void KineticGroup::settle(const OrderAfter& order) {
  std::sort(changed_leaves_.begin(), changed_leaves_.end());
  changed_leaves_.erase(std::unique(changed_leaves_.begin(), changed_leaves_.end()),
                        changed_leaves_.end());
  for (const Side side : {kHighest, kLowest}) {
    level_.clear();
    for (const std::int32_t leaf : changed_leaves_) level_.push_back({capacity_ + leaf, true});
    while (!level_.empty() && level_.front().node > 1) {
      std::size_t parents = 0;
      for (const Changed& child : level_) {
        const std::ptrdiff_t parent = child.node / 2;
        if (parents > 0 && level_[parents - 1].node == parent)
          level_[parents - 1].winner_changed |= child.winner_changed;
        else
          level_[parents++] = {parent, child.winner_changed};
      }
      level_.resize(parents);
      for (Changed& v : level_) {
        if (v.winner_changed)
          v.winner_changed = refresh(side, v.node, order);
        else
          settle_best(side, v.node);
      }
    }
  }
  changed_leaves_.clear();
}

// Above the first node whose winner stays, the children's winners are
// unchanged, and so are the nodes' winners and certificates: a certificate
// that fails at the current direction is replayed on its own.  Only the
// first failing certificate of each subtree has to be found again.
void KineticGroup::update(Side side, std::ptrdiff_t node, const OrderAfter& order,
                          bool changed) {
  for (node /= 2; node >= 1; node /= 2) {
    if (changed)
      changed = refresh(side, node, order);
    else
      settle_best(side, node);
  }
}

Crossing KineticGroup::crossing_of(Side side, std::ptrdiff_t node) const {
  const std::vector<Node>& tree = trees_[side];
  const std::int32_t winner = tree[node].winner;
  const std::int32_t a = tree[2 * node].winner, b = tree[2 * node + 1].winner;
  const std::int32_t loser = a == winner ? b : a;
  const bool high = side == kHighest;
  return {high ? loser : winner, high ? winner : loser, tree[node].angle};
}

// An inner node's winner is the higher (or lower) of its children's just
// after the direction; the pair's certificate is due while the one below
// has the smaller x, as at t = 0+.
bool KineticGroup::refresh(Side side, std::ptrdiff_t node, const OrderAfter& order) {
  std::vector<Node>& tree = trees_[side];
  Node& v = tree[node];
  const std::int32_t before = v.winner;
  const std::int32_t a = tree[2 * node].winner, b = tree[2 * node + 1].winner;
  v.angle = kNever;
  if (a < 0 || b < 0) {
    v.winner = a < 0 ? b : a;
  } else {
    double angle = kNever;
    const bool a_below = order.below(a, b, angle);
    const std::int32_t low = a_below ? a : b, high = a_below ? b : a;
    v.winner = side == kHighest ? high : low;
    if (sample_.x[low] < sample_.x[high]) v.angle = angle;
  }
  settle_best(side, node);
  return v.winner != before;
}

// A node's first failing certificate is its own or one of its children's,
// whose angles the children hold: no other node is read while the angles
// settle the choice.
void KineticGroup::settle_best(Side side, std::ptrdiff_t node) {
  std::vector<Node>& tree = trees_[side];
  Node& v = tree[node];
  const Node& left = tree[2 * node];
  const Node& right = tree[2 * node + 1];
  Due best = earlier(side, {left.best, left.best_angle}, {right.best, right.best_angle});
  if (v.angle != kNever) best = earlier(side, best, {static_cast<std::int32_t>(node), v.angle});
  v.best = best.node;
  v.best_angle = best.angle;
}

KineticGroup::Due KineticGroup::earlier(Side side, const Due& a, const Due& b) const {
  if (a.node < 0) return b;
  if (b.node < 0) return a;
  if (const int filtered = surely_ordered(a.angle, b.angle)) return filtered < 0 ? a : b;
  const int order =
      compare_crossings(sample_, crossing_of(side, a.node), crossing_of(side, b.node));
  if (order != 0) return order < 0 ? a : b;
  return a.node < b.node ? a : b;
}

bool KineticGroup::next_crossing(Side side, Crossing& crossing) const {
  if (size_ < 2) return false;
  const std::int32_t best = trees_[side][1].best;
  if (best < 0) return false;
  crossing = crossing_of(side, best);
  return true;
}

void KineticGroup::replay(Side side, const OrderAfter& order) {
  const std::ptrdiff_t node = trees_[side][1].best;
  update(side, node, order, refresh(side, node, order));
}

}  // namespace tolvane::sweep
