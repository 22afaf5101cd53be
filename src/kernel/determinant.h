// Determinants of three vectors of doubles in space, decided exactly: a
// floating-point value with a proven error bound first, the exact expansion
// (kernel/expansion.h) when the bound does not settle it.  Every decision of
// the geometry is the sign of such a determinant; constructions (vertices,
// gauges) come after the decisions and never feed back into them.
#ifndef TOLVANE_KERNEL_DETERMINANT_H
#define TOLVANE_KERNEL_DETERMINANT_H

#include <array>

namespace tolvane::geometry {

using Point3 = std::array<double, 3>;

// The exact sign of det(a, b, c) (rows a, b, c).
int determinant_sign(const Point3& a, const Point3& b, const Point3& c);

// det(a, b, c) within a relative 2^-48 of its exact value (0 exactly when
// it is 0).
double determinant(const Point3& a, const Point3& b, const Point3& c);

// a b - c d within a few units in the last place, and its exact sign.
double product_difference(double a, double b, double c, double d);
int product_difference_sign(double a, double b, double c, double d);

// The exact sign of det(x, b, c) + det(a, x, c) + det(a, b, x) - t det(a, b, c):
// with det(a, b, c) > 0, whether x = l_a a + l_b b + l_c c has
// l_a + l_b + l_c above, at or below t.
int barycentric_sum_sign(const Point3& x, const Point3& a, const Point3& b, const Point3& c,
                         double t);

// The exact sign of det(b - a, c - a, d - a): positive when d lies on the
// side of the plane through a, b, c into which (b - a) x (c - a) points.
int orientation(const Point3& a, const Point3& b, const Point3& c, const Point3& d);

}  // namespace tolvane::geometry

#endif
