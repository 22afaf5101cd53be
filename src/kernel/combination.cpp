#include "kernel/combination.h"

#include <cmath>

#include "kernel/rounding.h"

namespace tolvane::sweep {

Vector resolve(const Combination& c, const Sample& sample) {
  Vector v;
  for (int k = 0; k < c.count; ++k) {
    const IndexTerm& t = c.term[k];
    if (t.index == kUnitY)
      v.add(0.0, 1.0, t.coefficient);
    else
      v.add(sample.x[t.index], sample.y[t.index], t.coefficient);
  }
  return v;
}

int multiple_sign(const Combination& a, const Combination& b) {
  if (a.count != b.count || a.count == 0) return 0;
  const std::int64_t a0 = a.term[0].coefficient;
  std::int64_t b0 = 0;
  for (int k = 0; k < b.count; ++k)
    if (b.term[k].index == a.term[0].index) b0 = b.term[k].coefficient;
  for (int k = 0; k < a.count; ++k) {
    const IndexTerm& t = a.term[k];
    for (int l = 0; l < k; ++l)
      if (a.term[l].index == t.index) return 0;  // a repeated point
    std::int64_t match = 0;
    for (int l = 0; l < b.count; ++l)
      if (b.term[l].index == t.index) match = match == 0 ? b.term[l].coefficient : 0;
    // a = (a0 / b0) b on every term
    if (match == 0 || t.coefficient * b0 != match * a0) return 0;
  }
  return (a0 > 0) == (b0 > 0) ? 1 : -1;
}

// Summing m terms in order gives an error of at most (m - 1) u times the sum
// of their magnitudes (to first order); 2 m u covers the higher orders and
// the rounding of that sum itself.
Approximation approximate(const Vector& v) {
  Approximation a{0.0, 0.0, 0.0, 0.0};
  double magnitude_x = 0.0, magnitude_y = 0.0;
  for (int k = 0; k < v.count; ++k) {
    a.x += v.x[k];
    a.y += v.y[k];
    magnitude_x += std::fabs(v.x[k]);
    magnitude_y += std::fabs(v.y[k]);
  }
  const double factor = 2.0 * v.count * kUnitRoundoff;
  a.error_x = v.count > 1 ? factor * magnitude_x : 0.0;
  a.error_y = v.count > 1 ? factor * magnitude_y : 0.0;
  return a;
}

// A rounded subtraction is off by at most u times the exact difference.
Approximation approximate_difference(double ax, double ay, double bx, double by) {
  const double dx = ax - bx, dy = ay - by;
  return {dx, dy, 2.0 * kUnitRoundoff * std::fabs(dx), 2.0 * kUnitRoundoff * std::fabs(dy)};
}

Expansion exact_x(const Vector& v) {
  Expansion e;
  for (int k = 0; k < v.count; ++k) e.add(v.x[k]);
  return e;
}

Expansion exact_y(const Vector& v) {
  Expansion e;
  for (int k = 0; k < v.count; ++k) e.add(v.y[k]);
  return e;
}

Expansion exact_cross(const Vector& a, const Vector& b) {
  return Expansion::sum(Expansion::product(exact_x(a), exact_y(b)),
                        Expansion::product(exact_y(a), exact_x(b)).negated());
}

// With |x~ - x| <= ex and so on, |x~a y~b - xa yb| <= ex_a (|y~b| + ey_b) +
// ey_b |x~a|, and the same for the other product; the two roundings of the
// products and the one of the difference add at most 2u (|x~a y~b| +
// |y~a x~b|).  The bound is inflated by 8u for its own rounding.
int filtered_cross_sign(const Approximation& a, const Approximation& b, bool& settled) {
  const double left = a.x * b.y, right = a.y * b.x;
  const double det = left - right;
  const double propagated = a.error_x * (std::fabs(b.y) + b.error_y) + b.error_y * std::fabs(a.x) +
                            a.error_y * (std::fabs(b.x) + b.error_x) + b.error_x * std::fabs(a.y);
  const double rounding = 2.0 * kUnitRoundoff * (std::fabs(left) + std::fabs(right));
  const double bound = (propagated + rounding) * (1.0 + 8.0 * kUnitRoundoff);
  settled = std::fabs(det) > bound && (std::fabs(left) + std::fabs(right)) > kTiny;
  if (!settled) return 0;
  return det > 0.0 ? 1 : -1;
}

// Where each component is one double, as for the differences of nearby
// points, two exact products settle the sign.
int cross_sign(const Vector& a, const Vector& b) {
  bool settled;
  const int sign = filtered_cross_sign(approximate(a), approximate(b), settled);
  if (settled) return sign;
  const Expansion ax = exact_x(a), ay = exact_y(a), bx = exact_x(b), by = exact_y(b);
  if (ax.is_single() && ay.is_single() && bx.is_single() && by.is_single())
    return product_difference_sign(ax.single(), by.single(), ay.single(), bx.single());
  return Expansion::sum(Expansion::product(ax, by), Expansion::product(ay, bx).negated()).sign();
}

// a . b is the cross product of a with b turned a quarter-turn: (-b.y, b.x).
int dot_sign(const Vector& a, const Vector& b) {
  Vector turned;
  turned.count = b.count;
  for (int k = 0; k < b.count; ++k) {
    turned.x[k] = -b.y[k];
    turned.y[k] = b.x[k];
  }
  return cross_sign(a, turned);
}

int x_sign(const Vector& v) {
  const Approximation a = approximate(v);
  if (std::fabs(a.x) > a.error_x * (1.0 + 8.0 * kUnitRoundoff) && std::fabs(a.x) > kTiny)
    return a.x > 0.0 ? 1 : -1;
  return exact_x(v).sign();
}

}  // namespace tolvane::sweep
