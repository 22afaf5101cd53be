// The C entry points of the depth geometry: the depth map, the depth
// regions and the projection median.  They check the arguments, convert
// them and call the core; no C++ exception crosses the boundary.
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

#include "exact/exact_table.h"
#include "exact/tolvane_exact.h"
#include "geometry/depth_map.h"

extern "C" {

void tolvane_exact_map(const double* x, const double* y, const int32_t* n, const double* table,
                       const int32_t* rows, const int32_t* capacity, double* map,
                       int32_t* map_rows, int32_t* index, int32_t* status) {
  if (*n < 1 || *rows < 1 || *capacity < 0) {
    *status = TOLVANE_EXACT_BAD_SIZE;
    return;
  }
  const tolvane::sweep::Sample sample{x, y, *n};
  const tolvane::exact::TableView view{table, *rows};
  std::vector<std::ptrdiff_t> kept;
  try {
    kept = tolvane::geometry::depth_map(sample, view);
  } catch (const std::bad_alloc&) {
    *status = TOLVANE_EXACT_NO_MEMORY;
    return;
  }
  *map_rows = static_cast<int32_t>(kept.size());
  if (*map_rows > *capacity) {
    *status = TOLVANE_EXACT_TABLE_FULL;
    return;
  }
  tolvane::geometry::copy_rows(view, kept, map);
  for (std::size_t k = 0; k < kept.size(); ++k) index[k] = static_cast<int32_t>(kept[k] + 1);
  *status = TOLVANE_EXACT_OK;
}

}  // extern "C"
