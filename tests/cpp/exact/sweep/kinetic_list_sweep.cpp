#include "exact/sweep/kinetic_list_sweep.h"

#include <algorithm>
#include <utility>

namespace tolvane::sweep {

KineticListSweep::KineticListSweep(const Sample& sample)
    : KineticListSweep(sample, nullptr, nullptr) {}

KineticListSweep::KineticListSweep(const Sample& sample, const SplitDirection* start,
                                   const SplitDirection* end)
    : AngularSweep(sample, start, end), watched_(sample.n, 0), leaves_(1) {
  const std::ptrdiff_t n = sample.n;
  while (leaves_ < n - 1) leaves_ *= 2;
  tree_.assign(2 * leaves_, kEmpty);
  for (std::ptrdiff_t s = 0; s + 1 < n; ++s) refresh_slot(s);
  for (std::ptrdiff_t node = leaves_ - 1; node >= 1; --node)
    tree_[node] = earlier(tree_[2 * node], tree_[2 * node + 1]);
  place_windows();
}

Key KineticListSweep::slot_key(std::int32_t slot) const {
  return crossing_key(sample_, order_[slot], order_[slot + 1]);
}

// Pseudo-angles too close to tell apart: the exact comparison.
KineticListSweep::Node KineticListSweep::earlier_exactly(const Node& a, const Node& b) const {
  if (a.slot == kNone) return b;
  if (b.slot == kNone) return a;
  const int sign = cross_sign(resolve(slot_key(a.slot).combination, sample_),
                              resolve(slot_key(b.slot).combination, sample_));
  if (sign != 0) return sign > 0 ? a : b;
  return a.slot < b.slot ? a : b;
}

// A pair crosses once in (0, pi), from the order it has at t = 0+: the
// point with the smaller x first.  Points with equal x never cross inside.
void KineticListSweep::refresh_slot(std::ptrdiff_t slot) {
  if (slot < 0 || slot + 1 >= sample_.n) return;
  const std::int32_t left = order_[slot], right = order_[slot + 1];
  const bool due = sample_.x[left] < sample_.x[right];
  tree_[leaves_ + slot] =
      due ? Node{pseudo_angle(sample_.x[right] - sample_.x[left],
                              sample_.y[right] - sample_.y[left]),
                 static_cast<std::int32_t>(slot)}
          : kEmpty;
}

void KineticListSweep::update_tree(std::ptrdiff_t first_slot, std::ptrdiff_t last_slot) {
  std::ptrdiff_t low = (leaves_ + std::max<std::ptrdiff_t>(first_slot, 0)) / 2;
  std::ptrdiff_t high = (leaves_ + std::min<std::ptrdiff_t>(last_slot, sample_.n - 2)) / 2;
  for (; low >= 1; low /= 2, high /= 2) {
    for (std::ptrdiff_t node = low; node <= high; ++node)
      tree_[node] = earlier(tree_[2 * node], tree_[2 * node + 1]);
  }
}

void KineticListSweep::swap_slot(std::int32_t slot) {
  std::swap(order_[slot], order_[slot + 1]);
  refresh_slot(slot - 1);
  refresh_slot(slot);
  refresh_slot(slot + 1);
  update_tree(slot - 1, slot + 1);
}

// The points that cross at a direction form blocks of consecutive ranks,
// each the points on one line along it, which the crossings reverse.  The
// key of the block at `slot`: z_q - z_p for its points p and q of smallest
// and largest x (the first and the last of the block just before the
// direction), the lowest sample number among coincident ones.  It depends
// on the block's points alone, not on how many of its crossings have been
// processed.
Combination KineticListSweep::block_key(std::int32_t slot, const Combination& direction) const {
  const Vector k = resolve(direction, sample_);
  const Approximation rounded = approximate(k);
  auto on_line = [&](std::int32_t a, std::int32_t b) {
    return level_at(sample_, k, rounded, a, b);
  };
  std::ptrdiff_t low = slot, high = slot + 1;
  while (low > 0 && on_line(order_[low - 1], order_[slot])) --low;
  while (high + 1 < sample_.n && on_line(order_[high + 1], order_[slot])) ++high;
  std::int32_t p = order_[low], q = order_[low];
  for (std::ptrdiff_t r = low; r <= high; ++r) {
    const std::int32_t i = order_[r];
    if (sample_.x[i] < sample_.x[p] || (sample_.x[i] == sample_.x[p] && i < p)) p = i;
    if (sample_.x[i] > sample_.x[q] || (sample_.x[i] == sample_.x[q] && i < q)) q = i;
  }
  Combination key;
  key.add(q, 1);
  key.add(p, -1);
  return key;
}

// The row of a stop names its direction by one key, the same whatever the
// sweep's history: the key of the lowest block of crossings at that
// direction that holds a median rank, a window's end or a rank just outside
// one; without one, the window's form that turns there.
bool KineticListSweep::advance() {
  // The key of the queue's first slot, once read for the direction before.
  Key first_key;
  bool first_known = false;
  for (;;) {
    const bool crossing_due = next_slot() != kNone;
    Key next;
    bool crossing_first = crossing_due, window_here = !crossing_due;
    if (crossing_due) {
      next = first_known ? first_key : slot_key(next_slot());
      first_known = false;
      if (window_event()) {
        const int c = compare(next, window_key());
        if (c > 0) crossing_first = false;
        window_here = c >= 0;
      }
    }
    if (!crossing_first) next = window_key();
    if ((!crossing_due && !window_event()) || !before_end(next)) return finish();
    bool named = false;
    Combination name;
    auto cross = [&](std::int32_t slot, const Key& key) {
      if (!named && touches_forms(slot)) {
        name = block_key(slot, key.combination);
        named = true;
      }
      swap_slot(slot);
    };
    if (crossing_first) cross(next_slot(), next);
    // Every other crossing at this direction, including those of pairs that
    // become adjacent on the way.
    while (next_slot() != kNone) {
      const std::int32_t slot = next_slot();
      first_key = slot_key(slot);
      first_known = compare(first_key, next) != 0;
      if (first_known) break;
      cross(slot, first_key);
    }
    if (named || window_here) {
      if (stop_here(named ? name : window_key().combination)) return true;
    }
  }
}

}  // namespace tolvane::sweep
