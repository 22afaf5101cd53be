// The depth map: the rows of the exact table that can attain the
// outlyingness of some point of the plane.  It keeps every row whose ratio
// comes within a relative margin (2^-40 and the dual points' rounding, see
// docs/exact-depth.md) of the largest somewhere, so a point rated against
// the map gets the bits it gets against the whole table, and the same first
// attaining row: the rounded exact ratios of two rows that far apart never
// change order.
#ifndef TOLVANE_EXACT_GEOMETRY_DEPTH_MAP_H
#define TOLVANE_EXACT_GEOMETRY_DEPTH_MAP_H

#include <cstddef>
#include <vector>

#include "exact/geometry/hull.h"
#include "exact/table/exact_table.h"

namespace tolvane::geometry {

// Rows within this relative margin of the envelope stay in the map: far
// above the 10u by which the rating's rounded exact ratios may stray.
inline constexpr double kMapMargin = 0x1p-40;

// Beyond this share of the envelope the rounding of the dual points
// leaves no useful margin (a nearly flat K, where the deepest point has
// outlyingness near 0): the map is then the whole table.
inline constexpr double kLargestShare = 1.0 / 16;

// The share of the envelope that the dual points' rounding, `error` per
// coordinate, may hide, from the gauges of the axes in the hull of the
// points (symmetric about the origin, solid); the map keeps the rows whose
// points reach 1 - kMapMargin - 4 share.  `facet` is where the walks start,
// and where the last ended.
double rounding_share(const ConvexHull& hull, const Point3& error, std::int32_t& facet);

// The map's rows, ascending, found on up to `threads` threads; the same
// rows on any number.  Throws std::bad_alloc.
std::vector<std::ptrdiff_t> depth_map(const sweep::Sample& sample, const exact::TableView& table,
                                      int threads);

// Copies the given rows of a table, column by column, into `map` (room for
// rows.size() rows): a table in its own right.
void copy_rows(const exact::TableView& table, const std::vector<std::ptrdiff_t>& rows,
               double* map);

}  // namespace tolvane::geometry

#endif
