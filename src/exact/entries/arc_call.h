// What the entries that sweep arcs check of their arguments, and the row
// counts they write.
#ifndef TOLVANE_EXACT_ENTRIES_ARC_CALL_H
#define TOLVANE_EXACT_ENTRIES_ARC_CALL_H

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "exact/table/scaled_sample.h"
#include "tolvane_exact.h"
#include "exact/sweep/arc_split.h"

namespace tolvane::exact_boundary {

// Writes a row count that an output may need, capped at what int32 holds.
inline void write_rows(std::ptrdiff_t count, std::int32_t* rows) {
  *rows = static_cast<int32_t>(std::min<std::ptrdiff_t>(count, std::numeric_limits<int32_t>::max()));
}

// The split directions of a call that sweeps arcs first .. first + count - 1
// (from 1) of `arcs`: those that bound them checked as given (in order)
// and brought into the sweep's range (no event).  TOLVANE_EXACT_OK or the
// status that refuses them.
inline std::int32_t arc_directions(const sweep::Sample& sample, const sweep::SampleItems& points,
                                   const double* splits, std::int32_t arcs, std::int32_t first,
                                   std::int32_t count,
                                   std::vector<sweep::SplitDirection>& directions) {
  directions.assign(arcs - 1, {});
  for (std::size_t j = 0; j < directions.size(); ++j)
    directions[j] = {splits[2 * j], splits[2 * j + 1]};
  const std::ptrdiff_t low = std::max(first - 2, 0);
  const std::ptrdiff_t high = std::min<std::ptrdiff_t>(first - 1 + count, arcs - 1);
  if (!sweep::increasing_splits({directions.begin() + low,
                                 directions.begin() + std::max(low, high)}))
    return TOLVANE_EXACT_BAD_VALUE;
  for (std::ptrdiff_t j = low; j < high; ++j) {
    directions[j] = exact::split_in_range(directions[j]);
    if (sweep::is_event(sample, points, directions[j])) return TOLVANE_EXACT_BAD_VALUE;
  }
  return TOLVANE_EXACT_OK;
}

}  // namespace tolvane::exact_boundary

#endif
