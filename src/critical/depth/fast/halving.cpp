#include "critical/depth/fast/halving.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "critical/depth/fast/band_capacity.h"

namespace tolvane::fast {
namespace {

// A stand-in for the angle of (dx, dy) in [0, 4): quarter turns, monotone in
// the angle, with 1/2 <= d(stand-in)/d(angle) <= 1 per radian.  Straight
// down, or no offset at all, is 3, where the ray angle puts those rays.  No
// branches: the quadrant picks among r, 2 - r, 2 + r and 4 - r.
inline double diamond_angle(double dx, double dy) {
  const double ax = std::fabs(dx), ay = std::fabs(dy);
  const double sum = ax + ay;
  const double r = ay / (sum == 0.0 ? 1.0 : sum);
  const double turned = dy >= 0.0 ? (dx >= 0.0 ? r : 2.0 - r) : (dx >= 0.0 ? 4.0 - r : 2.0 + r);
  return sum == 0.0 ? 3.0 : turned;
}

// Stand-ins are kept in single precision: within 1.2e-7 of the double one
// from key_of, within 3.2e-7 from the four-lane keys_of below.  A ray angle
// exceeds the true angle of its ray by at most 1.8e-7 (the single-precision
// constants), so two rays whose stored stand-ins differ by more than
// 2 * (1.8e-7 + 3.2e-7) are in the same order by ray angle.
constexpr float kBand = 1.5e-6f;

// Which side of a pair's line a point lies on is read from its stand-in
// seen from the apex when that stand-in lies farther than kSideBand from the
// line's two stand-ins: the point's ray then makes an angle of at least 9e-6
// with the line, and the cross product that decides the side carries an
// error below 1.2e-15 (|v| + 2|u|) for v the point's offset from the apex and
// u the apex's from the centre, far below |u| |v| sin(9e-6) unless |v| is
// below 4e-10 |u|.  Points that close to an apex (kNearApex of its farthest
// point, and not on it) send that apex's pairs the straightforward way, and
// so does a reach below kSmallestReach, where the products could underflow.
constexpr float kSideBand = 1e-5f;
constexpr double kNearApex = 1e-8;
constexpr double kSmallestReach = 1e-140;


float key_of(double dx, double dy) { return static_cast<float>(diamond_angle(dx, dy)) + 0.0f; }

// Non-negative floats order like their bit patterns; whether the point is
// mirrored and the point itself ride below.
std::uint64_t pack(float key, std::ptrdiff_t point, bool mirrored) {
  std::uint32_t bits;
  std::memcpy(&bits, &key, sizeof bits);
  return (static_cast<std::uint64_t>(bits) << 32) | (mirrored ? 0x80000000u : 0u) |
         static_cast<std::uint32_t>(point);
}

float key_in(std::uint64_t packed) {
  const auto bits = static_cast<std::uint32_t>(packed >> 32);
  float key;
  std::memcpy(&key, &bits, sizeof key);
  return key;
}

std::ptrdiff_t point_in(std::uint64_t packed) {
  return static_cast<std::ptrdiff_t>(packed & 0x7fffffffu);
}

bool mirrored_in(std::uint64_t packed) { return (packed & 0x80000000u) != 0; }

// Stand-ins below every key and above every key.
constexpr float kBelowAll = -1.0f;
constexpr float kAboveAll = 5.0f;

// The exact ray angles of a configuration: from the apex to a point, or to
// its mirror image through the centre.
struct Rays {
  const double* x;
  const double* y;
  std::ptrdiff_t apex;
  std::ptrdiff_t centre;

  double to(std::ptrdiff_t m, bool through_centre) const {
    if (!through_centre) return ray_angle(x[apex], y[apex], x[m], y[m]);
    return ray_angle(x[apex], y[apex], mirrored(x[centre], x[m]), mirrored(y[centre], y[m]));
  }
};

// Rows[0..1] from candidates: every ray whose stand-in lies in [lo, hi],
// with below rays under lo.  False when the error band around the selected
// ranks reaches past [lo, hi] or holds too many rays, or when a selected ray
// angle is zero.
bool rows_from_candidates(const Rays& rays, std::uint64_t* ranked, std::ptrdiff_t count,
                          std::ptrdiff_t below, float lo, float hi, const HalvingRanks& ranks,
                          double* rows) {
  const std::ptrdiff_t low = ranks.low - below, high = ranks.high - below;
  if (low < 1 || high > count) return false;
  std::nth_element(ranked, ranked + (low - 1), ranked + count);
  const float low_key = key_in(ranked[low - 1]);
  const float high_key =
      high == low ? low_key : key_in(*std::min_element(ranked + low, ranked + count));
  const float floor = low_key - kBand, ceiling = high_key + kBand;
  if (floor < lo || ceiling > hi) return false;
  std::array<double, kBandCapacity> band;
  std::ptrdiff_t under = below, size = 0;
  for (std::ptrdiff_t k = 0; k < count; ++k) {
    const float key = key_in(ranked[k]);
    if (key < floor) {
      ++under;
    } else if (key <= ceiling) {
      if (size == kBandCapacity) return false;
      band[size++] = rays.to(point_in(ranked[k]), mirrored_in(ranked[k]));
    }
  }
  const std::ptrdiff_t first = ranks.low - 1 - under, second = ranks.high - 1 - under;
  if (first < 0 || second >= size) return false;
  std::sort(band.begin(), band.begin() + size);
  if (band[first] == 0.0 || band[second] == 0.0) return false;
  rows[0] = table_direction(fold(band[first]));
  rows[1] = second == first ? rows[0] : table_direction(fold(band[second]));
  return true;
}

// Up to two runs of positions in the apex's sorted stand-ins: a range of
// stand-ins on the circle of quarter turns may wrap past 4.
struct Runs {
  std::array<std::ptrdiff_t, 2> begin{}, end{};

  std::ptrdiff_t size() const { return end[0] - begin[0] + end[1] - begin[1]; }

  // The position of the t-th entry, counting run `first` before the other.
  std::ptrdiff_t position(std::ptrdiff_t t, int first) const {
    const std::ptrdiff_t in_first = end[first] - begin[first];
    return t < in_first ? begin[first] + t : begin[1 - first] + (t - in_first);
  }
};

float on_circle(float key) { return key < 0.0f ? key + 4.0f : (key >= 4.0f ? key - 4.0f : key); }

// The positions from `from` up to `to` on the circle of the p sorted
// stand-ins, whose own stand-ins start at s and end at e.
Runs run_between(std::ptrdiff_t from, std::ptrdiff_t to, float s, float e, std::ptrdiff_t p) {
  Runs runs;
  runs.begin[0] = from;
  if (s <= e) {
    runs.end[0] = std::max(from, to);
  } else {
    runs.end[0] = p;
    runs.end[1] = to;
  }
  return runs;
}

// The first position of the sorted keys[0..p) whose key is at least v (or,
// for upper, above v), walking from at: the centres of an apex's pairs go
// round it in stand-in order, so each pair's positions lie near the last's.
std::ptrdiff_t walk_to(const float* keys, std::ptrdiff_t p, float v, bool upper, std::ptrdiff_t at) {
  const auto before = [&](float key) { return upper ? key <= v : key < v; };
  while (at > 0 && !before(keys[at - 1])) --at;
  while (at < p && before(keys[at])) ++at;
  return at;
}

// The first of the sorted keys[from, to) at least t (or, for upper, above
// t), by a binary search whose steps are selections, not branches.
std::ptrdiff_t search(const float* keys, std::ptrdiff_t from, std::ptrdiff_t to, float t,
                      bool upper) {
  std::ptrdiff_t length = to - from;
  const float* base = keys + from;
  while (length > 1) {
    const std::ptrdiff_t half = length / 2;
    const float probe = base[half - 1];
    base = (upper ? probe <= t : probe < t) ? base + half : base;
    length -= half;
  }
  if (length == 1) base += (upper ? *base <= t : *base < t) ? 1 : 0;
  return base - keys;
}

// The packed stand-ins under t.
std::ptrdiff_t under_in(const std::uint64_t* packed, std::ptrdiff_t count, float t) {
  std::ptrdiff_t under = 0;
  for (std::ptrdiff_t k = 0; k < count; ++k) under += key_in(packed[k]) < t ? 1 : 0;
  return under;
}

// Four lanes of stand-ins, or two of offsets; the compilers split them into
// whatever the target has, with the same arithmetic in every lane.
using Floats = float __attribute__((vector_size(16)));
using Masks = std::int32_t __attribute__((vector_size(16)));
using Doubles = double __attribute__((vector_size(16)));
using FloatPair = float __attribute__((vector_size(8)));

// The values of keys[0..count) under t, four at a time.
std::ptrdiff_t count_under(const float* keys, std::ptrdiff_t count, float t) {
  // Four sums, so that the loads and compares of four steps overlap.
  Masks sum[4] = {};
  const Floats bound{t, t, t, t};
  std::ptrdiff_t k = 0;
  for (; k + 16 <= count; k += 16) {
    for (int part = 0; part < 4; ++part) {
      Floats v;
      std::memcpy(&v, keys + k + 4 * part, sizeof v);
      sum[part] -= v < bound;  // a true lane is -1
    }
  }
  for (; k + 4 <= count; k += 4) {
    Floats v;
    std::memcpy(&v, keys + k, sizeof v);
    sum[0] -= v < bound;
  }
  const Masks total = sum[0] + sum[1] + sum[2] + sum[3];
  std::ptrdiff_t under = total[0] + total[1] + total[2] + total[3];
  for (; k < count; ++k) under += keys[k] < t ? 1 : 0;
  return under;
}

Floats broadcast(float v) { return Floats{v, v, v, v}; }

// True when no lane of m is set.
bool none_of(Masks m) {
  using Halves = std::int64_t __attribute__((vector_size(16)));
  const Halves h = reinterpret_cast<Halves>(m);
  return (h[0] | h[1]) == 0;
}

Doubles broadcast_pair(double v) { return Doubles{v, v}; }

// Four offsets, given in double, in single precision: within 2^-24 of each
// coordinate, so within 8.4e-8 of their angle.
struct Offsets {
  Floats dx, dy;
};

Offsets in_single(Doubles dx0, Doubles dx1, Doubles dy0, Doubles dy1) {
  const FloatPair x0 = __builtin_convertvector(dx0, FloatPair);
  const FloatPair x1 = __builtin_convertvector(dx1, FloatPair);
  const FloatPair y0 = __builtin_convertvector(dy0, FloatPair);
  const FloatPair y1 = __builtin_convertvector(dy1, FloatPair);
  return {Floats{x0[0], x0[1], x1[0], x1[1]}, Floats{y0[0], y0[1], y1[0], y1[1]}};
}

// Offsets whose single-precision sum |dx| + |dy| lies outside [2^-100,
// 2^100] (zero, underflowing or overflowing ones) are left to key_of.
constexpr float kSmallestSum = 0x1.0p-100f;
constexpr float kLargestSum = 0x1.0p100f;

// The diamond angle of four offsets in single precision, and which lanes
// it holds for (the others may hold anything).  The sum and the quotient add
// 2^-24 each to r, and the turn into [0, 4) half an ulp: within 3.2e-7 of
// the exact diamond angle.  The turn is base + r or base - r, base 0, 2 or
// 4 by quadrant: the same roundings as r, 2 - r, 2 + r and 4 - r.
Floats keys_of(const Offsets& v, Masks& held) {
  const Masks sign = {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN};
  const Floats ax = reinterpret_cast<Floats>(reinterpret_cast<Masks>(v.dx) & ~sign);
  const Floats ay = reinterpret_cast<Floats>(reinterpret_cast<Masks>(v.dy) & ~sign);
  const Floats sum = ax + ay;
  held = (sum >= broadcast(kSmallestSum)) & (sum <= broadcast(kLargestSum));
  const Floats r = ay / sum;
  const Masks up = v.dy >= broadcast(0.0f), right = v.dx >= broadcast(0.0f);
  // Minus r where exactly one of up and right holds; base 2, less 2 above
  // on the right, plus 2 below on the right.
  const Floats signed_r = reinterpret_cast<Floats>(reinterpret_cast<Masks>(r) ^ ((up ^ right) & sign));
  const Masks two = reinterpret_cast<Masks>(broadcast(2.0f));
  const Floats shift = reinterpret_cast<Floats>(right & (two | (up & sign)));
  return (broadcast(2.0f) + shift) + signed_r;
}

// The stand-in of the mirror image of (xm, ym) through (xc, yc), seen from
// the apex (xa, ya).
float mirrored_key(double xm, double ym, double xc, double yc, double xa, double ya) {
  return key_of(mirrored(xc, xm) - xa, mirrored(yc, ym) - ya);
}

// The stand-ins of the mirror images through (xc, yc) of the points at
// positions [from, to), seen from the apex (xa, ya), into out.
void mirrored_keys(const double* x, const double* y, std::ptrdiff_t from, std::ptrdiff_t to,
                   double xc, double yc, double xa, double ya, float* out) {
  const Doubles twice_xc = broadcast_pair(2.0 * xc), twice_yc = broadcast_pair(2.0 * yc);
  const Doubles apex_x = broadcast_pair(xa), apex_y = broadcast_pair(ya);
  std::ptrdiff_t k = from;
  for (; k + 4 <= to; k += 4) {
    Doubles x0, x1, y0, y1;
    std::memcpy(&x0, x + k, sizeof x0);
    std::memcpy(&x1, x + k + 2, sizeof x1);
    std::memcpy(&y0, y + k, sizeof y0);
    std::memcpy(&y1, y + k + 2, sizeof y1);
    Masks held;
    const Floats keys =
        keys_of(in_single((twice_xc - x0) - apex_x, (twice_xc - x1) - apex_x,
                          (twice_yc - y0) - apex_y, (twice_yc - y1) - apex_y),
                held);
    std::memcpy(out + (k - from), &keys, sizeof keys);
    if ((held[0] & held[1] & held[2] & held[3]) != 0) continue;
    for (int lane = 0; lane < 4; ++lane)
      if (held[lane] == 0) out[k + lane - from] = mirrored_key(x[k + lane], y[k + lane], xc, yc, xa, ya);
  }
  for (; k < to; ++k) out[k - from] = mirrored_key(x[k], y[k], xc, yc, xa, ya);
}

// The apex's rays: the other points sorted by stand-in, and those on the
// apex itself (stand-in 3) after them.
struct ApexRays {
  std::ptrdiff_t sorted = 0;  // positions [0, sorted) in stand-in order
  std::ptrdiff_t others = 0;  // positions [sorted, others) on the apex
  bool crowded = false;       // a point all but on the apex
};

ApexRays sort_apex_rays(const double* x, const double* y, std::ptrdiff_t n, std::ptrdiff_t a,
                        const HalvingArrays& arrays) {
  const double xa = x[a], ya = y[a];
  double reach = 0.0;
  for (std::ptrdiff_t j = 0; j < n; ++j)
    reach = std::max(reach, std::fabs(x[j] - xa) + std::fabs(y[j] - ya));
  ApexRays rays;
  rays.crowded = reach < kSmallestReach;
  std::ptrdiff_t on_apex = n - 1;
  for (std::ptrdiff_t j = 0; j < n; ++j) {
    if (j == a) continue;
    const double dx = x[j] - xa, dy = y[j] - ya;
    if (dx == 0.0 && dy == 0.0) {
      arrays.point[--on_apex] = static_cast<std::int32_t>(j);
      continue;
    }
    if (std::fabs(dx) + std::fabs(dy) <= kNearApex * reach) rays.crowded = true;
    arrays.candidates[rays.sorted++] = pack(key_of(dx, dy), j, false);
  }
  rays.others = n - 1;
  std::sort(arrays.candidates, arrays.candidates + rays.sorted);
  for (std::ptrdiff_t k = 0; k < rays.sorted; ++k) {
    const std::ptrdiff_t j = point_in(arrays.candidates[k]);
    arrays.key[k] = key_in(arrays.candidates[k]);
    arrays.point[k] = static_cast<std::int32_t>(j);
    arrays.x[k] = x[j];
    arrays.y[k] = y[j];
  }
  return rays;
}

// One pair's rays split three ways: a sorted run of unmirrored ones (the
// apex's stand-ins), the mirrored ones with fresh stand-ins, and a few
// extras (near the line, or on the apex) packed with their points.
class PairRays {
 public:
  // cursor holds the four side positions of the apex's previous pair.
  PairRays(const double* x, const double* y, std::ptrdiff_t centre, std::ptrdiff_t apex,
           const ApexRays& apex_rays, const HalvingArrays& arrays,
           std::array<std::ptrdiff_t, 4>& cursor)
      : arrays_(arrays), extras_(arrays.extras) {
    const double xc = x[centre], yc = y[centre], xa = x[apex], ya = y[apex];
    const double ux = xa - xc, uy = ya - yc;
    const float along = key_of(ux, uy), back = key_of(-ux, -uy);
    const float* keys = arrays.key;
    const std::ptrdiff_t p = apex_rays.sorted;
    // Going up the circle: near the line ahead, kept, near the line behind,
    // mirrored.
    const std::array<float, 4> edge = {on_circle(along - kSideBand), on_circle(along + kSideBand),
                                       on_circle(back - kSideBand), on_circle(back + kSideBand)};
    for (std::size_t e = 0; e < 4; ++e) cursor[e] = walk_to(keys, p, edge[e], e % 2 == 1, cursor[e]);
    const auto run = [&](std::size_t from, std::size_t to) {
      return run_between(cursor[from], cursor[to], edge[from], edge[to], p);
    };
    kept_ = run(1, 2);
    mirrored_ = run(3, 0);
    const auto side = [&](const Runs& runs) {
      for (int r = 0; r < 2; ++r)
        for (std::ptrdiff_t k = runs.begin[r]; k < runs.end[r]; ++k) {
          if (right_of_line(ux, uy, arrays.x[k] - xc, arrays.y[k] - yc))
            extras_[extra_count_++] = pack(mirrored_key(arrays.x[k], arrays.y[k], xc, yc, xa, ya), arrays.point[k], true);
          else
            extras_[extra_count_++] = pack(keys[k], arrays.point[k], false);
        }
    };
    side(run(0, 1));
    side(run(2, 3));
    for (std::ptrdiff_t k = p; k < apex_rays.others; ++k)
      extras_[extra_count_++] = pack(3.0f, arrays.point[k], false);
    float* out = arrays.mirrored_key;
    for (int r = 0; r < 2; ++r) {
      mirrored_keys(arrays.x, arrays.y, mirrored_.begin[r], mirrored_.end[r], xc, yc, xa, ya, out);
      out += mirrored_.end[r] - mirrored_.begin[r];
    }
  }

  std::ptrdiff_t mirrored_count() const { return mirrored_.size(); }

  // The kept runs whole: the window of the widest bracket.
  Runs all_kept() const { return kept_; }

  // The rays whose stand-ins lie under t, with t inside window; at gets the
  // kept positions of t.
  std::ptrdiff_t under(float t, const Runs& window, Runs& at) const {
    std::ptrdiff_t under =
        under_in(extras_, extra_count_, t) + count_under(arrays_.mirrored_key, mirrored_count(), t);
    for (int r = 0; r < 2; ++r) {
      at.begin[r] = at.end[r] = search(arrays_.key, window.begin[r], window.end[r], t, false);
      under += at.begin[r] - kept_.begin[r];
    }
    return under;
  }

  // Fills out with every ray whose stand-in lies in [lo, hi]; returns their
  // count.
  // window: the kept positions of the stand-ins from at most a band above lo
  // to at most a band below hi.
  std::ptrdiff_t gather(float lo, float hi, const Runs& window, std::uint64_t* out) const {
    const std::ptrdiff_t q = mirrored_count();
    const float* const mirrored = arrays_.mirrored_key;
    std::ptrdiff_t count = 0, t = 0;
    const Floats low = broadcast(lo), high = broadcast(hi);
    for (; t + 4 <= q; t += 4) {
      Floats v;
      std::memcpy(&v, mirrored + t, sizeof v);
      const Masks in = (v >= low) & (v <= high);
      if (none_of(in)) continue;
      for (int lane = 0; lane < 4; ++lane)
        if (in[lane] != 0) out[count++] = pack(v[lane], mirrored_point(t + lane), true);
    }
    for (; t < q; ++t)
      if (mirrored[t] >= lo && mirrored[t] <= hi) out[count++] = pack(mirrored[t], mirrored_point(t), true);
    for (int r = 0; r < 2; ++r) {
      const float* keys = arrays_.key;
      std::ptrdiff_t first = window.begin[r], last = window.end[r];
      while (first > kept_.begin[r] && keys[first - 1] >= lo) --first;
      while (last < kept_.end[r] && keys[last] <= hi) ++last;
      for (std::ptrdiff_t k = first; k < last; ++k)
        out[count++] = pack(keys[k], arrays_.point[k], false);
    }
    for (std::ptrdiff_t k = 0; k < extra_count_; ++k) {
      const float key = key_in(extras_[k]);
      if (key >= lo && key <= hi) out[count++] = extras_[k];
    }
    return count;
  }

  std::ptrdiff_t kept_count() const { return kept_.size(); }

  // The kept positions of the first stand-ins above t, for t inside window.
  Runs kept_after(float t, const Runs& window) const {
    Runs after;
    for (int r = 0; r < 2; ++r)
      after.begin[r] = after.end[r] = search(arrays_.key, window.begin[r], window.end[r], t, true);
    return after;
  }

  // The k-th smallest unmirrored stand-in: a wrapped run's second part
  // holds the smaller ones.
  float kept_key(std::ptrdiff_t k) const { return arrays_.key[kept_.position(k, 1)]; }

 private:
  // The point of the t-th mirrored ray, in the order their stand-ins were
  // written.
  std::ptrdiff_t mirrored_point(std::ptrdiff_t t) const {
    return arrays_.point[mirrored_.position(t, 0)];
  }

  const HalvingArrays& arrays_;
  std::uint64_t* extras_;
  std::ptrdiff_t extra_count_ = 0;
  Runs kept_, mirrored_;
};

// Stand-ins [lo, hi] that hold both selected ranks of a pair, with fewer
// than ranks.low rays under lo and at least ranks.high under hi, and the
// kept positions from lo to hi.
struct Bracket {
  float lo = kBelowAll, hi = kAboveAll;
  Runs window;
  std::ptrdiff_t under_lo = 0;  // the rays under lo
};

// A binary search over the sorted unmirrored rays, every ray under each
// probe counted exactly: the mirrored ones left between its ends are few
// unless they crowd there, and all of them are candidates.
Bracket bracket(const PairRays& pair, const HalvingRanks& ranks) {
  Bracket b{kBelowAll, kAboveAll, pair.all_kept(), 0};
  std::ptrdiff_t first = 0, last = pair.kept_count();
  while (first < last) {
    const std::ptrdiff_t mid = first + (last - first) / 2;
    const float probe = pair.kept_key(mid);
    Runs at;
    const std::ptrdiff_t under = pair.under(probe, b.window, at);
    if (under < ranks.low) {
      b.lo = probe;
      b.window.begin = at.begin;
      b.under_lo = under;
      first = mid + 1;
    } else if (under >= ranks.high) {
      b.hi = probe;
      b.window.end = at.end;
      last = mid;
    } else {
      // The probe's own ray is the one of rank high (odd n): just above it
      // is an end, and the search goes on for the other.
      b.hi = std::nextafter(probe, kAboveAll);
      b.window.end = pair.kept_after(probe, b.window).end;
      last = mid;
    }
  }
  return b;
}

}  // namespace

void write_halving_directions(const double* x, const double* y, std::ptrdiff_t n,
                              const HalvingArrays& arrays, double* angle) {
  const HalvingRanks ranks(n);
  std::uint64_t* const ranked = arrays.candidates;
  const auto straightforward = [&](std::ptrdiff_t c, std::ptrdiff_t a, double* rows) {
    pair_halving_directions(x, y, n, c, a, ranks, arrays.reflected_x, arrays.reflected_y,
                            arrays.input, arrays.index, rows);
  };
  for (std::ptrdiff_t a = 0; a < n; ++a) {
    const ApexRays apex_rays = sort_apex_rays(x, y, n, a, arrays);
    double* const apex_rows = angle + 2 * a;
    {
      std::ptrdiff_t count = 0;
      for (std::ptrdiff_t k = 0; k < apex_rays.others; ++k)
        ranked[count++] = pack(k < apex_rays.sorted ? arrays.key[k] : 3.0f, arrays.point[k], false);
      if (!rows_from_candidates({x, y, a, -1}, ranked, count, 0, kBelowAll, kAboveAll, ranks,
                                apex_rows))
        halving_directions(x, y, n, a, ranks, arrays.input, arrays.index, apex_rows);
    }
    // Centres in the apex's stand-in order, those on the apex last.
    std::array<std::ptrdiff_t, 4> cursor{};
    for (std::ptrdiff_t k = 0; k < apex_rays.others; ++k) {
      const std::ptrdiff_t c = arrays.point[k];
      double* const rows = angle + 2 * n + 2 * (c * (n - 1) + a - (a > c ? 1 : 0));
      // A centre on the apex mirrors nothing: the apex's own rays.
      if (k >= apex_rays.sorted) {
        rows[0] = apex_rows[0];
        rows[1] = apex_rows[1];
        continue;
      }
      if (apex_rays.crowded) {
        straightforward(c, a, rows);
        continue;
      }
      const PairRays pair(x, y, c, a, apex_rays, arrays, cursor);
      const Rays rays{x, y, a, c};
      // The selected stand-ins lie in [lo, hi], so their error bands lie
      // within a band of lo and hi: the candidates decide as all rays would.
      const Bracket b = bracket(pair, ranks);
      const float lo = b.lo - kBand, hi = b.hi + kBand;
      const std::ptrdiff_t count = pair.gather(lo, hi, b.window, ranked);
      // The rays under lo: those under the bracket's end, less the
      // candidates between.
      std::ptrdiff_t below = b.under_lo;
      for (std::ptrdiff_t j = 0; j < count; ++j) below -= key_in(ranked[j]) < b.lo ? 1 : 0;
      if (!rows_from_candidates(rays, ranked, count, below, lo, hi, ranks, rows))
        straightforward(c, a, rows);
    }
  }
}

}  // namespace tolvane::fast
