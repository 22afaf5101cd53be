// The projection median: the location of maximum depth.  In the plane it is
// the lowest point of the envelope of the rows' planes, read off the facet
// of the dual hull (dual.h) that the axis (0, 0, -1) pierces: its three
// vertices are the active constraints, and the origin lies in the triangle
// of their directions over their MADs, so no move lowers all three.  Along
// a line (finite_set.h) it is the lowest point of max |a s + b|.
#ifndef TOLVANE_EXACT_GEOMETRY_MEDIAN_H
#define TOLVANE_EXACT_GEOMETRY_MEDIAN_H

#include <array>
#include <cstdint>

#include "exact/geometry/dual.h"
#include "exact/table/exact_table.h"

namespace tolvane::geometry {

struct Median {
  // false where the rows' dual points span more than the predicates' range
  // (dual.h): a MAD tiny beside the sample's coordinates.
  bool computed = true;
  // true where the table's rows of zero MAD cannot be the sample's
  // (FiniteSet::Kind::foreign): nothing else is set.
  bool foreign = false;
  bool exists = false;  // false when every depth is 0
  double x = 0.0, y = 0.0;
  // The exact outlyingness of (x, y), as a further point gets it.
  double outlyingness = 0.0;
  // The certificate: signed rows from 1 (- for the lower side of the
  // row's strip) tight at the median; 0 for none.
  std::array<std::int32_t, 3> active{{0, 0, 0}};
};

// From the table, or its map.  Throws std::bad_alloc.
Median projection_median(const sweep::Sample& sample, const exact::TableView& table);

// The same where the finite set is the plane, from the rows' dual points.
Median plane_median(const sweep::Sample& sample, const exact::TableView& table,
                    const DualPoints& dual);

// A depth that plane_median's is surely no less than, without solving its
// program: from any point, (vx, vy) from the dual points' centre, through
// the program's rounding (docs/exact-depth.md); 0 where no bound is found.
// Throws std::bad_alloc.
double depth_floor(const DualPoints& dual, double vx, double vy);

}  // namespace tolvane::geometry

#endif
