#include "exact/sweep/angular_sweep.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <numeric>
#include <optional>
#include <stdexcept>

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
  // Most differences are far from 0 in doubles: a rounded sum of m terms is
  // off by at most (m - 1) u times the sum of their magnitudes to first
  // order, 2 m u covers the rest, and 8u more the bound's own rounding.
  double sum_x = 0.0, sum_y = 0.0, magnitude_x = 0.0, magnitude_y = 0.0;
  auto approximate_term = [&](const IndexTerm& t, double sign) {
    const double tx = sign * t.coefficient * sample.x[t.index];
    const double ty = sign * t.coefficient * sample.y[t.index];
    sum_x += tx;
    sum_y += ty;
    magnitude_x += std::fabs(tx);
    magnitude_y += std::fabs(ty);
  };
  for (const IndexTerm& t : left) approximate_term(t, 1.0);
  for (const IndexTerm& t : right) approximate_term(t, -1.0);
  const double terms = static_cast<double>(left.size() + right.size());
  const double factor = 2.0 * terms * kUnitRoundoff * (1.0 + 8.0 * kUnitRoundoff);
  auto surely_nonzero = [factor](double sum, double magnitude) {
    return std::fabs(sum) > factor * magnitude && std::fabs(sum) > kTiny;
  };
  if (surely_nonzero(sum_x, magnitude_x) || surely_nonzero(sum_y, magnitude_y)) return false;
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
// corners; 8u more covers the two roundings of each evaluation.
PseudoAngle pseudo_angle_of(const Approximation& a) {
  const double x_low = a.x - a.error_x, x_high = a.x + a.error_x;
  if (!(x_low > 0.0)) return {-1.0, 1.0};
  const double y_low = a.y - a.error_y, y_high = a.y + a.error_y;
  const double low = std::min(pseudo_angle(x_low, y_low), pseudo_angle(x_high, y_low));
  const double high = std::max(pseudo_angle(x_low, y_high), pseudo_angle(x_high, y_high));
  const double margin = 8.0 * kUnitRoundoff;
  return {low - margin * std::fabs(low), high + margin * std::fabs(high)};
}

}  // namespace

SampleItems::SampleItems(const Sample& sample) : by_point(sample.n) {
  const std::ptrdiff_t n = sample.n;
  std::iota(by_point.begin(), by_point.end(), 0);
  std::sort(by_point.begin(), by_point.end(), [&](std::int32_t i, std::int32_t j) {
    if (sample.x[i] != sample.x[j]) return sample.x[i] < sample.x[j];
    if (sample.y[i] != sample.y[j]) return sample.y[i] < sample.y[j];
    return i < j;
  });
  for (std::ptrdiff_t r = 0; r < n; ++r) {
    const std::int32_t i = by_point[r];
    if (r == 0 || sample.x[i] != sample.x[by_point[r - 1]] ||
        sample.y[i] != sample.y[by_point[r - 1]])
      start.push_back(static_cast<std::int32_t>(r));
  }
  start.push_back(static_cast<std::int32_t>(n));
}

namespace {

// The order at a split direction u by exact projections z . u, each item
// sorted once and its points kept by sample number.  A rounded projection
// settles most comparisons (the two products and the sum are each within u
// of their values, so 4u (|x u.x| + |y u.y|) bounds its error, doubled for
// the comparison's own roundings), the sign of (z_j - z_i) . u computed
// exactly the rest.  Distinct points with equal projections cross at u.
std::vector<std::int32_t> order_at(const Sample& sample, const SampleItems& points,
                                   const SplitDirection& u, bool& at_event) {
  constexpr double kBound = 8.0 * kUnitRoundoff;
  const std::vector<std::int32_t>& by_point = points.by_point;
  const std::vector<std::int32_t>& start = points.start;
  const std::size_t items = points.count();
  std::vector<double> projection(items), error(items);
  for (std::size_t k = 0; k < items; ++k) {
    const std::int32_t i = by_point[start[k]];
    const double a = sample.x[i] * u.x, b = sample.y[i] * u.y;
    const double size = std::fabs(a) + std::fabs(b);
    projection[k] = a + b;
    error[k] = size > kTiny ? kBound * size : std::numeric_limits<double>::infinity();
  }
  Vector direction;
  direction.add(u.x, u.y, 1.0);
  auto sign = [&](std::int32_t k, std::int32_t l) {  // of (z_l - z_k) . u
    if (projection[k] + error[k] < projection[l] - error[l]) return 1;
    if (projection[l] + error[l] < projection[k] - error[k]) return -1;
    const std::int32_t i = by_point[start[k]], j = by_point[start[l]];
    Vector d;
    d.add(sample.x[j], sample.y[j], 1.0);
    d.add(sample.x[i], sample.y[i], -1.0);
    return dot_sign(d, direction);
  };
  std::vector<std::int32_t> item_order(items);
  std::iota(item_order.begin(), item_order.end(), 0);
  std::sort(item_order.begin(), item_order.end(), [&](std::int32_t k, std::int32_t l) {
    const int s = sign(k, l);
    return s != 0 ? s > 0 : k < l;
  });
  std::vector<std::int32_t> order;
  order.reserve(sample.n);
  for (std::size_t r = 0; r < items; ++r) {
    const std::int32_t k = item_order[r];
    if (r + 1 < items && sign(k, item_order[r + 1]) == 0) at_event = true;
    order.insert(order.end(), by_point.begin() + start[k], by_point.begin() + start[k + 1]);
  }
  return order;
}

}  // namespace

bool same_forms(const ArcForms& a, const ArcForms& b, const Sample& sample) {
  auto same_point = [&](std::int32_t i, std::int32_t j) {
    return i == j || (sample.x[i] == sample.x[j] && sample.y[i] == sample.y[j]);
  };
  // 2m = z_a + z_b and 4w = 2 s_c z_c + 2 s_d z_d - (s_c + s_d) 2m: the
  // same median points in either order give the same m, the same MAD points
  // and sides in either order the same w once m is the same; other points
  // may still give the same functions.
  const bool same_median_points =
      (same_point(a.median_low, b.median_low) && same_point(a.median_high, b.median_high)) ||
      (same_point(a.median_low, b.median_high) && same_point(a.median_high, b.median_low));
  const bool same_mad_points =
      (same_point(a.mad_low, b.mad_low) && same_point(a.mad_high, b.mad_high) &&
       a.mad_low_side == b.mad_low_side && a.mad_high_side == b.mad_high_side) ||
      (same_point(a.mad_low, b.mad_high) && same_point(a.mad_high, b.mad_low) &&
       a.mad_low_side == b.mad_high_side && a.mad_high_side == b.mad_low_side);
  if (!same_median_points && !same_vector({{a.median_low, 1}, {a.median_high, 1}},
                                          {{b.median_low, 1}, {b.median_high, 1}}, sample))
    return false;
  if (same_mad_points) return true;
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

Key crossing_key(const Sample& sample, std::int32_t i, std::int32_t j) {
  Key k;
  k.combination.add(j, 1);
  k.combination.add(i, -1);
  k.approximation = approximate_difference(sample.x[j], sample.y[j], sample.x[i], sample.y[i]);
  k.angle = around(pseudo_angle(k.approximation.x, k.approximation.y));
  return k;
}

bool level_at(const Sample& sample, const Vector& k, const Approximation& rounded, std::int32_t a,
              std::int32_t b) {
  bool settled;
  const int sign = filtered_cross_sign(
      rounded, approximate_difference(sample.x[a], sample.y[a], sample.x[b], sample.y[b]),
      settled);
  if (settled) return sign == 0;
  Vector d;
  d.add(sample.x[a], sample.y[a], 1.0);
  d.add(sample.x[b], sample.y[b], -1.0);
  return cross_sign(k, d) == 0;
}

AngularSweep::AngularSweep(const Sample& sample, const SplitDirection* start,
                           const SplitDirection* end, const SampleItems* points)
    : sample_(sample),
      median_low_((sample.n + 1) / 2 - 1),
      median_high_((sample.n + 2) / 2 - 1),
      direction_(start_key()),
      current_(resolve(direction_, sample)),
      current_rounded_(approximate(current_)) {
  if (start == nullptr) {
    // Just above t = 0 the projections x cos t + y sin t are ordered by x,
    // then by y; coincident points keep their sample order for good.
    order_ = points != nullptr ? points->by_point : SampleItems(sample).by_point;
  } else {
    start_is_split_ = true;
    current_is_direction_ = false;
    current_ = split_key(*start);
    current_rounded_ = approximate(current_);
    std::optional<SampleItems> own;
    if (points == nullptr) points = &own.emplace(sample);
    order_ = order_at(sample, *points, *start, starts_at_event_);
  }
  if (end != nullptr) {
    has_end_ = true;
    end_ = split_key(*end);
    end_angle_ = pseudo_angle_of(approximate(end_));
  }
}

void AngularSweep::place_windows() {
  const std::ptrdiff_t n = sample_.n;
  watch(median_low_, 1);
  watch(median_high_, 1);
  // One window for odd n, where both MAD ranks are the same.
  const std::ptrdiff_t shift = mad_shift(sample_.mad);
  if (median_high_ + 1 + shift > n) throw std::invalid_argument("sweep: no such MAD rank");
  windows_.push_back({median_low_ + 1 + shift, 0, false});
  if (median_high_ != median_low_) windows_.push_back({median_high_ + 1 + shift, 0, false});
  for (Window& w : windows_) {
    w.first = (n - w.size) / 2;
    watch_window(w, 1);
    repair(w);
  }
  if (start_is_split_) starts_at_event_ = starts_at_event_ || window_turns_here();
  find_window_event();
  update_forms();
  forms_before_ = forms_;
}

Key AngularSweep::make_key(const Combination& combination, const Vector& resolved) const {
  const Approximation a = approximate(resolved);
  return {combination, a, pseudo_angle_of(a)};
}

int AngularSweep::compare(const Key& a, const Key& b) const {
  if (const int order = surely_ordered(a.angle, b.angle)) return order;
  if (multiple_sign(a.combination, b.combination) > 0) return 0;  // one key, twice
  bool settled;
  int sign = filtered_cross_sign(a.approximation, b.approximation, settled);
  if (!settled) sign = cross_sign(resolve(a.combination, sample_), resolve(b.combination, sample_));
  return -sign;
}

bool AngularSweep::before_end(const Key& key) const {
  if (!has_end_) return true;
  if (const int order = surely_ordered(key.angle, end_angle_)) return order < 0;
  return cross_sign(resolve(key.combination, sample_), end_) > 0;
}

// With the median m = (z_a + z_b) / 2 and sides s_r = -1 up to the lower
// median rank, +1 above it, the deviation of rank r is s_r (z_r - m) . u, so
// dev_r - dev_q = s_r z_r - s_q z_q - ((s_r - s_q) / 2) (z_a + z_b).
Combination AngularSweep::deviation_gap(std::ptrdiff_t r, std::ptrdiff_t q) const {
  const std::int32_t side_r = r <= median_low_ ? -1 : 1;
  const std::int32_t side_q = q <= median_low_ ? -1 : 1;
  const std::int32_t median_coefficient = -(side_r - side_q) / 2;
  Combination c;
  c.add(point(r), side_r);
  c.add(point(q), -side_q);
  c.add(median_point_low_, median_coefficient);
  c.add(median_point_high_, median_coefficient);
  return c;
}

// f . u(t) at the current direction k, u ~ (-k.y, k.x): the sign of
// cross(k, f); where that is 0, the sign of the derivative f . u'(t), with
// u' ~ -k.  Both 0 only for f = 0.  A form c k (as a window's form at its
// own event, or the gap of two points that cross there) is 0 at k, with
// the derivative -c |k|^2: its sign needs no arithmetic.
int AngularSweep::sign_after(const Combination& form, const Vector& f) const {
  if (current_is_direction_) {
    const int multiple = multiple_sign(form, direction_);
    if (multiple != 0) return -multiple;
  }
  bool settled;
  int value = filtered_cross_sign(current_rounded_, approximate(f), settled);
  if (!settled) value = cross_sign(current_, f);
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

void AngularSweep::watch_window(const Window& w, int delta) {
  for (const std::ptrdiff_t rank : {w.first - 1, w.first, w.last(), w.last() + 1})
    if (rank >= 0 && rank < sample_.n) watch(rank, delta);
}

// The ranks the window will watch first, so that each is watched or next to
// a watched rank when it is taken up.
void AngularSweep::move_window(Window& w, std::ptrdiff_t step) {
  Window moved = w;
  moved.first += step;
  watch_window(moved, 1);
  watch_window(w, -1);
  w = moved;
}

// Moves the window until it holds the size smallest deviations just after
// the current direction, then takes the end with the larger deviation.
// Deviations that are the same function of t (coincident points, or points
// mirrored in the median) are ordered by side, the one below the median
// first, so that the window and its defining end depend on the direction
// alone, not on the way the sweep came there.
AngularSweep::Gap AngularSweep::measure(std::ptrdiff_t r, std::ptrdiff_t q) const {
  Gap gap;
  gap.form = deviation_gap(r, q);
  gap.resolved = resolve(gap.form, sample_);
  gap.sign = sign_after(gap.form, gap.resolved);
  return gap;
}

void AngularSweep::repair(Window& w) {
  const std::ptrdiff_t n = sample_.n;
  median_point_low_ = point(median_low_);
  median_point_high_ = point(median_high_);
  for (;;) {
    if (w.first > 0) {
      w.below = measure(w.first - 1, w.last());
      if (w.below.sign <= 0) {
        move_window(w, -1);
        continue;
      }
    }
    if (w.last() + 1 < n) {
      w.above = measure(w.last() + 1, w.first);
      if (w.above.sign < 0) {
        move_window(w, 1);
        continue;
      }
    }
    break;
  }
  w.ends = measure(w.first, w.last());
  w.last_defines = w.ends.sign <= 0;
}

// From the signs the repair left.  A form f positive just after the current
// direction turns negative next at the direction of key f (f turned a quarter-turn counter-clockwise is
// where f . u falls through 0), which lies in the rest of the half-turn
// exactly when f.x > 0.
void AngularSweep::find_window_event() {
  window_event_ = false;
  auto consider = [this](const Gap& gap) {
    const int sign = gap.sign;
    if (sign == 0) return;  // the two deviations are the same function of t
    Combination key = gap.form;
    for (int k = 0; k < key.count; ++k) key.term[k].coefficient *= sign;
    Vector resolved = gap.resolved;  // the key resolved: (-c) p is -(c p) exactly
    for (int k = 0; k < resolved.count; ++k) {
      resolved.x[k] *= sign;
      resolved.y[k] *= sign;
    }
    if (x_sign(resolved) <= 0) return;
    const Key candidate = make_key(key, resolved);
    if (!window_event_ || compare(candidate, window_key_) < 0) {
      window_key_ = candidate;
      window_event_ = true;
    }
  };
  const std::ptrdiff_t n = sample_.n;
  for (const Window& w : windows_) {
    if (w.first > 0) consider(w.below);
    if (w.last() + 1 < n) consider(w.above);
    consider(w.ends);
  }
}

void AngularSweep::update_forms() {
  auto defining = [this](const Window& w, std::int32_t& p, std::int32_t& side) {
    const std::ptrdiff_t r = w.last_defines ? w.last() : w.first;
    p = point(r);
    side = r <= median_low_ ? -1 : 1;
  };
  forms_.median_low = point(median_low_);
  forms_.median_high = point(median_high_);
  defining(windows_.front(), forms_.mad_low, forms_.mad_low_side);
  defining(windows_.back(), forms_.mad_high, forms_.mad_high_side);
}

bool AngularSweep::stop_here(Combination key) {
  const ArcForms before = forms_;
  direction_ = key;
  current_ = resolve(key, sample_);
  current_rounded_ = approximate(current_);
  current_is_direction_ = true;
  for (Window& w : windows_) repair(w);
  find_window_event();
  update_forms();
  if (same_forms(before, forms_, sample_)) return false;
  forms_before_ = before;
  return true;
}

bool AngularSweep::finish() {
  direction_ = end_key();
  forms_before_ = forms_;
  return false;
}

namespace {

// The order and the windows at a split direction, and nothing to sweep.
class EventProbe final : public AngularSweep {
 public:
  EventProbe(const Sample& sample, const SampleItems& points, const SplitDirection& u)
      : AngularSweep(sample, &u, nullptr, &points) {
    if (!starts_at_event()) place_windows();
  }
  bool advance() override { return finish(); }  // a probe stays where it is

 private:
  std::int32_t point(std::ptrdiff_t rank) const override { return order_[rank]; }
  void watch(std::ptrdiff_t, int) override {}
};

}  // namespace

bool is_event(const Sample& sample, const SampleItems& points, const SplitDirection& u) {
  return EventProbe(sample, points, u).starts_at_event();
}

}  // namespace tolvane::sweep
