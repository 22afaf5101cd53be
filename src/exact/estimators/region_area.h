// The area of a depth region from its vertices.
#ifndef TOLVANE_EXACT_ESTIMATORS_REGION_AREA_H
#define TOLVANE_EXACT_ESTIMATORS_REGION_AREA_H

#include <vector>

#include "exact/geometry/regions.h"

namespace tolvane::estimators {

// The shoelace formula over the vertices counterclockwise, taken from the
// first vertex so that large coordinates cancel before the products, and
// scaled by a power of two where they could overflow (+infinity where the
// area itself passes the doubles); 0 for a segment, a point or no region.
double polygon_area(const std::vector<geometry::Vertex>& ring);

}  // namespace tolvane::estimators

#endif
