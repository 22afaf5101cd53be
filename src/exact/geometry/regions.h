// Depth regions {z : depth(z) >= level}: in the plane the intersection of
// the strips |u . z - med| <= c mad of the rows, c = 1 / level - 1, by a
// sorted half-plane intersection whose every decision is the exact sign of
// a determinant of the rounded constraints (determinant.h), parallel
// constraints merged first, the vertices constructed after as exact
// crossings of two rounded lines; along a line the interval of s where
// every |a s + b| <= c.
#ifndef TOLVANE_EXACT_GEOMETRY_REGIONS_H
#define TOLVANE_EXACT_GEOMETRY_REGIONS_H

#include <vector>

#include "exact/geometry/dual.h"
#include "exact/geometry/finite_set.h"
#include "exact/geometry/median.h"
#include "exact/table/exact_table.h"

namespace tolvane::geometry {

struct Vertex {
  double x, y;
};

// c = 1 / level - 1 as c * 2^shift, shift = 0 but for the lowest levels
// (DepthRegions::reach).
struct Reach {
  double c;
  int shift;
};

class DepthRegions {
 public:
  // The finite set and the strips' order, from the table or its map; the
  // median waits until a level needs it.  Throws std::bad_alloc.
  DepthRegions(const sweep::Sample& sample, const exact::TableView& table);

  // Whether the median can be computed (Median::computed): the regions are
  // refused where it cannot.
  bool computable() const;
  // Whether the table's rows of zero MAD cannot be the sample's
  // (FiniteSet::Kind::foreign): the regions are refused.
  bool foreign() const { return set_.kind == FiniteSet::Kind::foreign; }

  // The region of each level in (0, 1], in the frame of the sample times
  // 2^-exponent: its vertices counterclockwise; two for a segment, one for
  // a point, none above the largest depth (that of the median).  Each holds
  // every sample point whose depth, rated against the table, is at least
  // its level: where the rounded strips miss one (a strip thinner than the
  // rounding of its median, as where most points lie nearly on a line, or
  // a point at the level itself), the region is the hull of the polygon and
  // those points.  A vertex beyond the doubles of that frame is infinite.
  // Throws std::bad_alloc.
  std::vector<std::vector<Vertex>> at(const std::vector<double>& levels, int exponent) const;

 private:
  struct Side {
    std::ptrdiff_t row;
    double sign;  // +1: u . z <= med + c mad, -1: -u . z <= -med + c mad
  };
  Reach reach(double level) const;
  // The intersection of the strips in the plane, in the frame of z / 2^shift;
  // empty when it has no interior.
  std::vector<Vertex> polygon(const Reach& reach) const;
  // A region from the median's depth and place, in the same frame.
  std::vector<Vertex> beside_median(const Median& median, double level, const Reach& reach) const;

  sweep::Sample sample_;
  exact::TableView table_;
  FiniteSet set_;
  DualPoints dual_;  // in the plane only
  std::vector<Side> order_;
  int largest_ = 0;  // the binary exponent of the largest coordinate
};

}  // namespace tolvane::geometry

#endif
