#include "sweep/angular_sweep.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <numeric>

namespace tolvane::sweep {

Combination start_key() {
  Combination k;
  k.add(kUnitY, -1);  // (0, -1) turned a quarter-turn is (1, 0)
  return k;
}

Combination end_key() {
  Combination k;
  k.add(kUnitY, 1);  // (0, 1) turned a quarter-turn is (-1, 0)
  return k;
}

namespace {

// Whether sum c_i z_i over the first list equals the sum over the second,
// exactly: every term is a power of two times a coordinate, so the
// expansions hold the two sums without rounding.
bool same_vector(std::initializer_list<IndexTerm> left, std::initializer_list<IndexTerm> right,
                 const Sample& sample) {
  Expansion x, y;
  for (const IndexTerm& t : left) {
    x.add(t.coefficient * sample.x[t.index]);
    y.add(t.coefficient * sample.y[t.index]);
  }
  for (const IndexTerm& t : right) {
    x.add(-t.coefficient * sample.x[t.index]);
    y.add(-t.coefficient * sample.y[t.index]);
  }
  return x.is_zero() && y.is_zero();
}

// For a key known within a box: the pseudo-angle grows with k.y and, for a
// fixed k.y, is monotone in k.x, so its extremes over the box are at the
// corners; 8u more covers the rounding of each evaluation.
PseudoAngle pseudo_angle_of(const Approximation& a) {
  const double x_low = a.x - a.error_x, x_high = a.x + a.error_x;
  if (!(x_low > 0.0)) return {-1.0, 1.0};
  const double y_low = a.y - a.error_y, y_high = a.y + a.error_y;
  const double low = std::min(pseudo_angle(x_low, y_low), pseudo_angle(x_high, y_low));
  const double high = std::max(pseudo_angle(x_low, y_high), pseudo_angle(x_high, y_high));
  const double margin = 4.0 * std::numeric_limits<double>::epsilon();
  return {low - margin * std::fabs(low), high + margin * std::fabs(high)};
}

}  // namespace

bool same_forms(const ArcForms& a, const ArcForms& b, const Sample& sample) {
  auto same_point = [&](std::int32_t i, std::int32_t j) {
    return i == j || (sample.x[i] == sample.x[j] && sample.y[i] == sample.y[j]);
  };
  if (same_point(a.median_low, b.median_low) && same_point(a.median_high, b.median_high) &&
      same_point(a.mad_low, b.mad_low) && same_point(a.mad_high, b.mad_high) &&
      a.mad_low_side == b.mad_low_side && a.mad_high_side == b.mad_high_side)
    return true;
  // Other points may give the same functions: 2m = z_a + z_b and
  // 4w = 2 s_c z_c + 2 s_d z_d - (s_c + s_d) 2m.
  if (!same_vector({{a.median_low, 1}, {a.median_high, 1}},
                   {{b.median_low, 1}, {b.median_high, 1}}, sample))
    return false;
  const std::int32_t ma = -(a.mad_low_side + a.mad_high_side);
  const std::int32_t mb = -(b.mad_low_side + b.mad_high_side);
  return same_vector({{a.mad_low, 2 * a.mad_low_side}, {a.mad_high, 2 * a.mad_high_side},
                      {a.median_low, ma}, {a.median_high, ma}},
                     {{b.mad_low, 2 * b.mad_low_side}, {b.mad_high, 2 * b.mad_high_side},
                      {b.median_low, mb}, {b.median_high, mb}},
                     sample);
}

Vector split_key(const SplitDirection& u) {
  Vector k;
  k.add(u.y, -u.x, 1.0);
  return k;
}

AngularSweep::AngularSweep(const Sample& sample) : AngularSweep(sample, nullptr, nullptr) {}

AngularSweep::AngularSweep(const Sample& sample, const SplitDirection* start,
                           const SplitDirection* end)
    : sample_(sample),
      median_low_((sample.n + 1) / 2 - 1),
      median_high_((sample.n + 2) / 2 - 1),
      order_(sample.n),
      watched_(sample.n, false),
      leaves_(1),
      direction_(start_key()),
      current_(resolve(direction_, sample)) {
  const std::ptrdiff_t n = sample.n;
  std::iota(order_.begin(), order_.end(), 0);
  if (start == nullptr) {
    // Just above t = 0 the projections x cos t + y sin t are ordered by x,
    // then by y; coincident points keep their sample order for good.
    std::sort(order_.begin(), order_.end(), [&](std::int32_t i, std::int32_t j) {
      if (sample.x[i] != sample.x[j]) return sample.x[i] < sample.x[j];
      if (sample.y[i] != sample.y[j]) return sample.y[i] < sample.y[j];
      return i < j;
    });
  } else {
    current_ = split_key(*start);
    sort_at(*start);
  }
  while (leaves_ < n - 1) leaves_ *= 2;
  tree_.assign(2 * leaves_, kEmpty);
  for (std::ptrdiff_t s = 0; s + 1 < n; ++s) refresh_slot(s);
  for (std::ptrdiff_t node = leaves_ - 1; node >= 1; --node)
    tree_[node] = earlier(tree_[2 * node], tree_[2 * node + 1]);
  if (end != nullptr) {
    has_end_ = true;
    end_ = split_key(*end);
    end_angle_ = pseudo_angle_of(approximate(end_));
  }

  // One window for odd n, where both MAD ranks are the same.
  windows_.push_back({median_low_ + 1, 0, false});
  if (median_high_ != median_low_) windows_.push_back({median_high_ + 1, 0, false});
  for (Window& w : windows_) {
    w.first = (n - w.size) / 2;
    repair(w);
  }
  mark_ranks(true);
  if (start != nullptr) starts_at_event_ = starts_at_event_ || window_turns_here();
  find_window_event();
  update_forms();
  forms_before_ = forms_;
}

// The order at a split direction u by exact projections z . u: a rounded
// projection settles most comparisons (the two products and the sum are
// each within u of their values, so 4u (|x u.x| + |y u.y|) bounds its
// error, doubled for the comparison's own roundings), the sign of
// (z_j - z_i) . u computed exactly the rest.  Coincident points go by
// sample number; other points with equal projections cross at u.
void AngularSweep::sort_at(const SplitDirection& u) {
  constexpr double kBound = 8.0 * std::numeric_limits<double>::epsilon();
  constexpr double kTiny = 1e-280;  // below it, relative bounds may fail
  const std::ptrdiff_t n = sample_.n;
  std::vector<double> projection(n), error(n);
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    const double a = sample_.x[i] * u.x, b = sample_.y[i] * u.y;
    const double size = std::fabs(a) + std::fabs(b);
    projection[i] = a + b;
    error[i] = size > kTiny ? kBound * size : std::numeric_limits<double>::infinity();
  }
  Vector direction;
  direction.add(u.x, u.y, 1.0);
  auto sign = [&](std::int32_t i, std::int32_t j) {  // of (z_j - z_i) . u
    if (projection[i] + error[i] < projection[j] - error[j]) return 1;
    if (projection[j] + error[j] < projection[i] - error[i]) return -1;
    Vector d;
    d.add(sample_.x[j], sample_.y[j], 1.0);
    d.add(sample_.x[i], sample_.y[i], -1.0);
    return dot_sign(d, direction);
  };
  std::sort(order_.begin(), order_.end(), [&](std::int32_t i, std::int32_t j) {
    const int s = sign(i, j);
    return s != 0 ? s > 0 : i < j;
  });
  for (std::ptrdiff_t r = 0; r + 1 < n; ++r) {
    const std::int32_t i = order_[r], j = order_[r + 1];
    if (sign(i, j) == 0 && (sample_.x[i] != sample_.x[j] || sample_.y[i] != sample_.y[j]))
      starts_at_event_ = true;
  }
}


AngularSweep::Key AngularSweep::make_key(const Combination& combination) const {
  const Approximation a = approximate(resolve(combination, sample_));
  return {combination, a, pseudo_angle_of(a)};
}

int AngularSweep::compare(const Key& a, const Key& b) const {
  if (a.angle.high < b.angle.low) return -1;
  if (b.angle.high < a.angle.low) return 1;
  bool settled;
  int sign = filtered_cross_sign(a.approximation, b.approximation, settled);
  if (!settled) sign = cross_sign(resolve(a.combination, sample_), resolve(b.combination, sample_));
  return -sign;
}

AngularSweep::Key AngularSweep::slot_key(std::int32_t slot) const {
  const std::int32_t left = order_[slot], right = order_[slot + 1];
  Key k;
  k.combination.add(right, 1);
  k.combination.add(left, -1);
  k.approximation = approximate_difference(sample_.x[right], sample_.y[right], sample_.x[left],
                                           sample_.y[left]);
  const double p = tree_[leaves_ + slot].angle;
  k.angle = {p - kPseudoAngleError, p + kPseudoAngleError};
  return k;
}

// Pseudo-angles too close to tell apart: the exact comparison.
AngularSweep::Node AngularSweep::earlier_exactly(const Node& a, const Node& b) const {
  if (a.slot == kNone) return b;
  if (b.slot == kNone) return a;
  const int sign = cross_sign(resolve(slot_key(a.slot).combination, sample_),
                              resolve(slot_key(b.slot).combination, sample_));
  if (sign != 0) return sign > 0 ? a : b;
  return a.slot < b.slot ? a : b;
}

// A pair crosses once in (0, pi), from the order it has at t = 0+: the
// point with the smaller x first.  Points with equal x never cross inside.
void AngularSweep::refresh_slot(std::ptrdiff_t slot) {
  if (slot < 0 || slot + 1 >= sample_.n) return;
  const std::int32_t left = order_[slot], right = order_[slot + 1];
  const bool due = sample_.x[left] < sample_.x[right];
  tree_[leaves_ + slot] =
      due ? Node{pseudo_angle(sample_.x[right] - sample_.x[left],
                              sample_.y[right] - sample_.y[left]),
                 static_cast<std::int32_t>(slot)}
          : kEmpty;
}

void AngularSweep::update_tree(std::ptrdiff_t first_slot, std::ptrdiff_t last_slot) {
  std::ptrdiff_t low = (leaves_ + std::max<std::ptrdiff_t>(first_slot, 0)) / 2;
  std::ptrdiff_t high = (leaves_ + std::min<std::ptrdiff_t>(last_slot, sample_.n - 2)) / 2;
  for (; low >= 1; low /= 2, high /= 2) {
    for (std::ptrdiff_t node = low; node <= high; ++node)
      tree_[node] = earlier(tree_[2 * node], tree_[2 * node + 1]);
  }
}

void AngularSweep::swap_slot(std::int32_t slot) {
  std::swap(order_[slot], order_[slot + 1]);
  refresh_slot(slot - 1);
  refresh_slot(slot);
  refresh_slot(slot + 1);
  update_tree(slot - 1, slot + 1);
}

// The ranks at which a crossing may change the forms: the median's, and
// each window's ends and the ranks just outside them.
void AngularSweep::mark_ranks(bool marked) {
  auto mark = [&](std::ptrdiff_t rank) {
    if (rank >= 0 && rank < sample_.n) watched_[rank] = marked;
  };
  mark(median_low_);
  mark(median_high_);
  for (const Window& w : windows_) {
    mark(w.first - 1);
    mark(w.first);
    mark(w.last());
    mark(w.last() + 1);
  }
}

// With the median m = (z_a + z_b) / 2 and sides s_r = -1 up to the lower
// median rank, +1 above it, the deviation of rank r is s_r (z_r - m) . u, so
// dev_r - dev_q = s_r z_r - s_q z_q - ((s_r - s_q) / 2) (z_a + z_b).
Combination AngularSweep::deviation_gap(std::ptrdiff_t r, std::ptrdiff_t q) const {
  const std::int32_t side_r = r <= median_low_ ? -1 : 1;
  const std::int32_t side_q = q <= median_low_ ? -1 : 1;
  const std::int32_t median_coefficient = -(side_r - side_q) / 2;
  Combination c;
  c.add(order_[r], side_r);
  c.add(order_[q], -side_q);
  c.add(order_[median_low_], median_coefficient);
  c.add(order_[median_high_], median_coefficient);
  return c;
}

// f . u(t) at the current direction k, u ~ (-k.y, k.x): the sign of
// cross(k, f); where that is 0, the sign of the derivative f . u'(t), with
// u' ~ -k.  Both 0 only for f = 0.
int AngularSweep::sign_after(const Combination& form) const {
  const Vector f = resolve(form, sample_);
  const int value = cross_sign(current_, f);
  return value != 0 ? value : -dot_sign(f, current_);
}

bool AngularSweep::window_turns_here() const {
  auto turns = [this](const Combination& form) {
    const Vector f = resolve(form, sample_);
    return cross_sign(current_, f) == 0 && dot_sign(f, current_) != 0;
  };
  const std::ptrdiff_t n = sample_.n;
  for (const Window& w : windows_) {
    if (w.first > 0 && turns(deviation_gap(w.first - 1, w.last()))) return true;
    if (w.last() + 1 < n && turns(deviation_gap(w.last() + 1, w.first))) return true;
    if (turns(deviation_gap(w.first, w.last()))) return true;
  }
  return false;
}

bool AngularSweep::before_end(const Key& key) const {
  if (!has_end_) return true;
  if (key.angle.high < end_angle_.low) return true;
  if (end_angle_.high < key.angle.low) return false;
  return cross_sign(resolve(key.combination, sample_), end_) > 0;
}

// Moves the window until it holds the size smallest deviations just after
// the current direction, then takes the end with the larger deviation.
// Deviations that are the same function of t (coincident points, or points
// mirrored in the median) are ordered by side, the one below the median
// first, so that the window and its defining end depend on the direction
// alone, not on the way the sweep came there.
void AngularSweep::repair(Window& w) const {
  const std::ptrdiff_t n = sample_.n;
  for (;;) {
    if (w.first > 0 && sign_after(deviation_gap(w.first - 1, w.last())) <= 0) {
      --w.first;
    } else if (w.last() + 1 < n && sign_after(deviation_gap(w.last() + 1, w.first)) < 0) {
      ++w.first;
    } else {
      break;
    }
  }
  w.last_defines = sign_after(deviation_gap(w.first, w.last())) <= 0;
}

// A form f positive just after the current direction turns negative next at
// the direction of key f (f turned a quarter-turn counter-clockwise is
// where f . u falls through 0), which lies in the rest of the half-turn
// exactly when f.x > 0.
void AngularSweep::find_window_event() {
  window_event_ = false;
  auto consider = [this](const Combination& form, int sign) {
    if (sign == 0) return;  // the two deviations are the same function of t
    Combination key = form;
    for (int k = 0; k < key.count; ++k) key.term[k].coefficient *= sign;
    if (x_sign(resolve(key, sample_)) <= 0) return;
    const Key candidate = make_key(key);
    if (!window_event_ || compare(candidate, window_key_) < 0) {
      window_key_ = candidate;
      window_event_ = true;
    }
  };
  const std::ptrdiff_t n = sample_.n;
  for (const Window& w : windows_) {
    if (w.first > 0) {
      const Combination gap = deviation_gap(w.first - 1, w.last());
      consider(gap, sign_after(gap));
    }
    if (w.last() + 1 < n) {
      const Combination gap = deviation_gap(w.last() + 1, w.first);
      consider(gap, sign_after(gap));
    }
    const Combination ends = deviation_gap(w.first, w.last());
    consider(ends, sign_after(ends));
  }
}

void AngularSweep::update_forms() {
  auto defining = [this](const Window& w, std::int32_t& point, std::int32_t& side) {
    const std::ptrdiff_t r = w.last_defines ? w.last() : w.first;
    point = order_[r];
    side = r <= median_low_ ? -1 : 1;
  };
  forms_.median_low = order_[median_low_];
  forms_.median_high = order_[median_high_];
  defining(windows_.front(), forms_.mad_low, forms_.mad_low_side);
  defining(windows_.back(), forms_.mad_high, forms_.mad_high_side);
}

// The points that cross at a direction form blocks of consecutive ranks,
// each the points on one line along it, which the crossings reverse.  The
// key of the block at `slot`: z_q - z_p for its points p and q of smallest
// and largest x (the first and the last of the block just before the
// direction), the lowest sample number among coincident ones.  It depends
// on the block's points alone, not on how many of its crossings have been
// processed.
Combination AngularSweep::block_key(std::int32_t slot, const Combination& direction) const {
  const Vector k = resolve(direction, sample_);
  auto on_line = [&](std::int32_t a, std::int32_t b) {
    Vector d;
    d.add(sample_.x[a], sample_.y[a], 1.0);
    d.add(sample_.x[b], sample_.y[b], -1.0);
    return cross_sign(k, d) == 0;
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
bool AngularSweep::advance() {
  // The key of the queue's first slot, once read for the direction before.
  Key first_key;
  bool first_known = false;
  for (;;) {
    const bool crossing_due = next_slot() != kNone;
    const ArcForms before = forms_;
    Key next;
    bool crossing_first = crossing_due, window_here = !crossing_due;
    if (crossing_due) {
      next = first_known ? first_key : slot_key(next_slot());
      first_known = false;
      if (window_event_) {
        const int c = compare(next, window_key_);
        if (c > 0) crossing_first = false;
        window_here = c >= 0;
      }
    }
    if (!crossing_first) next = window_key_;
    if ((!crossing_due && !window_event_) || !before_end(next)) {
      direction_ = end_key();
      forms_before_ = forms_;
      return false;
    }
    bool touched = window_here, named = false;
    auto cross = [&](std::int32_t slot, const Key& key) {
      if (touches_forms(slot)) {
        touched = true;
        if (!named) direction_ = block_key(slot, key.combination);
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
    if (!named) direction_ = next.combination;
    if (touched) {
      current_ = resolve(direction_, sample_);
      mark_ranks(false);
      for (Window& w : windows_) repair(w);
      mark_ranks(true);
      find_window_event();
      update_forms();
      if (!same_forms(before, forms_, sample_)) {
        forms_before_ = before;
        return true;
      }
    }
  }
}

}  // namespace tolvane::sweep
