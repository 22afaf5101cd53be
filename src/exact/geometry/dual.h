// The rows of the exact table as points of a dual space.  In a frame
// centred at c, a row with direction u, median med and MAD mad > 0 rates z
// by |P . (z - c, -1)| with P = (u, med - u . c) / mad; the outlyingness is
// the largest of these, the support function of the convex hull K of all
// the points +-P.  A row can attain the outlyingness somewhere exactly when
// its point is on the boundary of K, and it falls short by a factor g at
// every z when its point lies in g K.
#ifndef TOLVANE_EXACT_GEOMETRY_DUAL_H
#define TOLVANE_EXACT_GEOMETRY_DUAL_H

#include <cstddef>
#include <vector>

#include "exact/table/exact_table.h"
#include "kernel/determinant.h"

namespace tolvane::geometry {

struct DualPoints {
  double centre_x, centre_y;
  // point[2k] = P of table row row[k], point[2k + 1] = -P.
  std::vector<Point3> point;
  std::vector<std::ptrdiff_t> row;
  // Rows without a point: the MAD vanishes there (or its reciprocal is not
  // a double); their ratios are infinite off a line.
  std::vector<std::ptrdiff_t> special;
  // Bounds on |P~ - P| per coordinate over all points, P~ the rounded
  // point and P the exact one of the row's exact forms.
  Point3 error;
  // The points are scaled by one power of two so that the largest
  // coordinate is near 1, which changes no orientation and no gauge; where
  // the smallest nonzero coordinate is then below 2^-kDualSpan (a MAD tiny
  // beside the sample's coordinates) products of three could lose bits to
  // the subnormal range, and the points are not in range.
  bool in_range = true;
  // The points and the error bounds are the rows' times 2^-scale.
  int scale = 0;
};

// Products of three coordinates of at least 2^-300 stay normal, with the
// exact tails of their expansions (106 bits further down).
inline constexpr int kDualSpan = 300;

// The point P of table row r in the frame centred at (centre_x, centre_y),
// and the bound on its rounding per coordinate; false for a row without a
// point (a special row).
bool dual_point(const exact::TableView& table, std::ptrdiff_t r, double centre_x,
                double centre_y, Point3& point, Point3& error);

// The centre is the coordinatewise median of the sample.  Throws
// std::bad_alloc.
DualPoints dual_points(const sweep::Sample& sample, const exact::TableView& table);

}  // namespace tolvane::geometry

#endif
