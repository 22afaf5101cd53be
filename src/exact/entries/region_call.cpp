#include "exact/entries/region_call.h"

#include <cmath>

#include "exact/entries/admission.h"
#include "exact/table/geometry_frame.h"
#include "exact/table/scaled_sample.h"
#include "tolvane_exact.h"

namespace tolvane::exact_boundary {

std::int32_t caller_regions(const double* x, const double* y, std::int32_t n,
                            const exact::TableView& map, const std::vector<double>& levels,
                            std::vector<std::vector<geometry::Vertex>>& regions) {
  for (double level : levels)
    if (!(level > 0.0 && level <= 1.0)) return TOLVANE_EXACT_BAD_VALUE;
  // The map is in the sample's scaled frame, the regions are found in the
  // geometry's.
  const exact::ScaledSample scaled(x, y, n);
  const std::int32_t status = admission(scaled, map);
  if (status != TOLVANE_EXACT_OK) return status;
  const exact::GeometryFrame frame(x, y, scaled, map);
  const geometry::DepthRegions family(frame.sample(), frame.table());
  if (family.foreign()) return TOLVANE_EXACT_BAD_TABLE;
  if (!family.computable()) return TOLVANE_EXACT_MAP_RANGE;
  regions = family.at(levels, frame.scaled().exponent());
  // In the caller's frame a vertex far out (a low level, or a sample near
  // the largest doubles) may have no double.
  for (const auto& region : regions)
    for (const geometry::Vertex& v : region)
      if (!std::isfinite(v.x) || !std::isfinite(v.y)) return TOLVANE_EXACT_MAP_RANGE;
  return TOLVANE_EXACT_OK;
}

std::int32_t caller_median(const double* x, const double* y, std::int32_t n,
                           const exact::TableView& map, geometry::Median& median) {
  const exact::ScaledSample scaled(x, y, n);
  const std::int32_t status = admission(scaled, map);
  if (status != TOLVANE_EXACT_OK) return status;
  const exact::GeometryFrame frame(x, y, scaled, map);
  median = geometry::projection_median(frame.sample(), frame.table());
  if (median.foreign) return TOLVANE_EXACT_BAD_TABLE;
  if (!median.computed) return TOLVANE_EXACT_MAP_RANGE;
  median.x = std::ldexp(median.x, -frame.scaled().exponent());
  median.y = std::ldexp(median.y, -frame.scaled().exponent());
  return TOLVANE_EXACT_OK;
}

}  // namespace tolvane::exact_boundary
