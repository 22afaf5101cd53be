// The depth map: the rows of the exact table that can attain the
// outlyingness of some point of the plane.  It keeps every row whose ratio
// comes within a relative margin (2^-40 and the dual points' rounding, see
// docs/exact-depth.md) of the largest somewhere, so a point rated against
// the map gets the bits it gets against the whole table, and the same first
// attaining row: the rounded exact ratios of two rows that far apart never
// change order.
#ifndef TOLVANE_GEOMETRY_DEPTH_MAP_H
#define TOLVANE_GEOMETRY_DEPTH_MAP_H

#include <cstddef>
#include <vector>

#include "exact/table/exact_table.h"

namespace tolvane::geometry {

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
