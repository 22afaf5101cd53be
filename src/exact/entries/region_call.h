// The depth regions and the median as the geometry entries give them: the
// sample and its map checked, brought into the scaled frame, and the
// results brought back into the caller's frame.
#ifndef TOLVANE_EXACT_ENTRIES_REGION_CALL_H
#define TOLVANE_EXACT_ENTRIES_REGION_CALL_H

#include <cstdint>
#include <vector>

#include "exact/geometry/median.h"
#include "exact/geometry/regions.h"
#include "exact/table/exact_table.h"

namespace tolvane::exact_boundary {

// The region of each level in (0, 1], in the caller's frame; returns
// TOLVANE_EXACT_OK or the status refusing them.  Throws std::bad_alloc.
std::int32_t caller_regions(const double* x, const double* y, std::int32_t n,
                            const exact::TableView& map, const std::vector<double>& levels,
                            std::vector<std::vector<geometry::Vertex>>& regions);

// The projection median in the caller's frame, as caller_regions.
std::int32_t caller_median(const double* x, const double* y, std::int32_t n,
                           const exact::TableView& map, geometry::Median& median);

}  // namespace tolvane::exact_boundary

#endif
