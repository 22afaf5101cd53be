// The convex hull of points in space, by quickhull: the furthest point
// outside a facet replaces the facets it sees by a fan over their horizon.
// Every decision is an exact orientation (determinant.h), so coplanar and
// coincident points, as rounding twins of the table give, leave no pockets
// and no crossing facets; a point on a facet's plane does not see it.
#ifndef TOLVANE_EXACT_GEOMETRY_HULL_H
#define TOLVANE_EXACT_GEOMETRY_HULL_H

#include <array>
#include <cstdint>
#include <vector>

#include "kernel/determinant.h"

namespace tolvane::geometry {

// Whether the hull of `points` is solid, as ConvexHull finds it, without
// building it.
bool spans_space(const std::vector<Point3>& points);

class ConvexHull {
 public:
  // A triangle of the boundary, counterclockwise seen from outside;
  // neighbour[i] shares the edge from vertex[i] to vertex[(i + 1) % 3].
  struct Facet {
    std::array<std::int32_t, 3> vertex;
    std::array<std::int32_t, 3> neighbour;
  };

  // The hull of `points`, which must outlive it.  Throws std::bad_alloc.
  explicit ConvexHull(const std::vector<Point3>& points);

  // Whether the points span space; facets() is empty otherwise.
  bool solid() const { return !facets_.empty(); }
  const std::vector<Facet>& facets() const { return facets_; }

  // For a hull with the origin inside: the facet through which the ray from
  // the origin through x (not 0) leaves the hull, found by walking from the
  // facet `start` across the edges that x lies beyond.
  std::int32_t locate(const Point3& x, std::int32_t start) const;

  // The gauge of x, the least g >= 0 with x in g times the hull, from the
  // facet that locate() found, within a relative 2^-46.
  double gauge(const Point3& x, std::int32_t facet) const;
  // Whether that gauge is at least `level`, decided exactly.
  bool reaches(const Point3& x, std::int32_t facet, double level) const;

 private:
  bool inside_cone(const Point3& x, const Facet& f, int& beyond) const;

  const std::vector<Point3>& points_;
  std::vector<Facet> facets_;
};

}  // namespace tolvane::geometry

#endif
