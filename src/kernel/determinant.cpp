#include "kernel/determinant.h"

#include <cmath>

#include "kernel/expansion.h"
#include "kernel/rounding.h"

namespace tolvane::geometry {
namespace {

using sweep::Expansion;

// Six products of three factors, each rounded twice, two differences of
// minors, three products and two sums: 8u of the permanent bounds the
// error of the rounded determinant to first order; 10u covers the rest.
constexpr double kDeterminantError = 10.0 * kUnitRoundoff;

// Shewchuk's bound for the orientation from rounded differences.
constexpr double kOrientationError = (7.0 + 56.0 * kUnitRoundoff) * kUnitRoundoff;

struct Rounded {
  double value, permanent;
};

Rounded rounded_determinant(const Point3& a, const Point3& b, const Point3& c) {
  const double m0 = b[1] * c[2] - b[2] * c[1];
  const double m1 = b[0] * c[2] - b[2] * c[0];
  const double m2 = b[0] * c[1] - b[1] * c[0];
  const double p0 = std::fabs(b[1] * c[2]) + std::fabs(b[2] * c[1]);
  const double p1 = std::fabs(b[0] * c[2]) + std::fabs(b[2] * c[0]);
  const double p2 = std::fabs(b[0] * c[1]) + std::fabs(b[1] * c[0]);
  return {a[0] * m0 - a[1] * m1 + a[2] * m2,
          std::fabs(a[0]) * p0 + std::fabs(a[1]) * p1 + std::fabs(a[2]) * p2};
}

Expansion exact_minor(double p, double q, double r, double s) {
  return Expansion::sum(Expansion::product(Expansion(p), Expansion(q)),
                        Expansion::product(Expansion(r), Expansion(s)).negated());
}

Expansion exact_determinant(const Point3& a, const Point3& b, const Point3& c) {
  const Expansion t0 =
      Expansion::product(Expansion(a[0]), exact_minor(b[1], c[2], b[2], c[1]));
  const Expansion t1 =
      Expansion::product(Expansion(a[1]), exact_minor(b[0], c[2], b[2], c[0]));
  const Expansion t2 =
      Expansion::product(Expansion(a[2]), exact_minor(b[0], c[1], b[1], c[0]));
  return Expansion::sum(Expansion::sum(t0, t1.negated()), t2);
}

bool settled(double value, double bound, double permanent) {
  return std::fabs(value) > bound && permanent > kTiny;
}

}  // namespace

int determinant_sign(const Point3& a, const Point3& b, const Point3& c) {
  const Rounded d = rounded_determinant(a, b, c);
  if (settled(d.value, kDeterminantError * d.permanent, d.permanent))
    return d.value > 0.0 ? 1 : -1;
  return exact_determinant(a, b, c).sign();
}

double determinant(const Point3& a, const Point3& b, const Point3& c) {
  const Rounded d = rounded_determinant(a, b, c);
  // The rounded value when its bound is below 2^-49 of it.
  if (d.permanent > kTiny && kDeterminantError * d.permanent <= 0x1p-49 * std::fabs(d.value))
    return d.value;
  return exact_determinant(a, b, c).estimate();
}

double product_difference(double a, double b, double c, double d) {
  const double left = a * b, right = c * d, value = left - right;
  // Two products and a difference: within 2u of |ab| + |cd|.
  const double magnitude = std::fabs(left) + std::fabs(right);
  if (magnitude > kTiny && 2.0 * kUnitRoundoff * magnitude <= 0x1p-50 * std::fabs(value))
    return value;
  return exact_minor(a, b, c, d).estimate();
}

int product_difference_sign(double a, double b, double c, double d) {
  const double left = a * b, right = c * d, value = left - right;
  const double magnitude = std::fabs(left) + std::fabs(right);
  if (magnitude > kTiny &&
      std::fabs(value) > 2.0 * kUnitRoundoff * magnitude * (1.0 + 4.0 * kUnitRoundoff))
    return value > 0.0 ? 1 : -1;
  return sweep::product_difference_sign(a, b, c, d);
}

int barycentric_sum_sign(const Point3& x, const Point3& a, const Point3& b, const Point3& c,
                         double t) {
  const Rounded d0 = rounded_determinant(x, b, c), d1 = rounded_determinant(a, x, c);
  const Rounded d2 = rounded_determinant(a, b, x), d3 = rounded_determinant(a, b, c);
  const double value = (d0.value + d1.value + d2.value) - t * d3.value;
  // Each determinant within 10u of its permanent, four more roundings of
  // sums and the product by t within 4u of the magnitudes summed.
  const double permanent = d0.permanent + d1.permanent + d2.permanent + std::fabs(t) * d3.permanent;
  const double bound =
      (kDeterminantError + 4.0 * kUnitRoundoff) * permanent * (1.0 + 8.0 * kUnitRoundoff);
  if (settled(value, bound, permanent)) return value > 0.0 ? 1 : -1;
  const Expansion sum = Expansion::sum(
      Expansion::sum(exact_determinant(x, b, c), exact_determinant(a, x, c)),
      exact_determinant(a, b, x));
  return Expansion::sum(sum,
                        Expansion::product(Expansion(t), exact_determinant(a, b, c)).negated())
      .sign();
}

int orientation(const Point3& a, const Point3& b, const Point3& c, const Point3& d) {
  const Point3 ab{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const Point3 ac{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  const Point3 ad{d[0] - a[0], d[1] - a[1], d[2] - a[2]};
  const Rounded r = rounded_determinant(ab, ac, ad);
  if (settled(r.value, kOrientationError * r.permanent, r.permanent))
    return r.value > 0.0 ? 1 : -1;
  // det(b - a, c - a, d - a) = det(b, c, d) - det(a, c, d) + det(a, b, d) - det(a, b, c).
  const Expansion e = Expansion::sum(
      Expansion::sum(exact_determinant(b, c, d), exact_determinant(a, c, d).negated()),
      Expansion::sum(exact_determinant(a, b, d), exact_determinant(a, b, c).negated()));
  return e.sign();
}

}  // namespace tolvane::geometry
