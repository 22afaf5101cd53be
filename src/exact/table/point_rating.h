// Further points rated against a table in the sample's scaled frame, as the
// entries that rate points write them.
#ifndef TOLVANE_EXACT_TABLE_POINT_RATING_H
#define TOLVANE_EXACT_TABLE_POINT_RATING_H

#include <cstdint>

#include "exact/table/exact_table.h"
#include "exact/table/rating.h"
#include "exact/table/scaled_sample.h"

namespace tolvane::exact {

inline double depth_of(double outlyingness) { return 1.0 / (1.0 + outlyingness); }

// Rates points against a table view of the scaled frame on up to `threads`
// threads, writing outlyingness, depth and the row (from 1) that attains
// each.  A NaN coordinate gives NaN; an infinite one the limit, +infinity
// (every row's ratio grows without bound along it, and t = 0 and t = pi
// are rows).  Returns false, writing nothing, when a point is out of the
// scaled range.  Throws std::bad_alloc.
bool rate_points(const double* px, const double* py, std::int32_t count,
                 const ScaledSample& scaled, const TableView& view, std::int32_t threads,
                 double* outlyingness, double* depth, std::int32_t* argmax);

// The same with a rater made for the points, of the frame whose range
// scales them.
bool rate_points(const double* px, const double* py, std::int32_t count,
                 const ScaledSample::Range& range, const Rater& rater, std::int32_t threads,
                 double* outlyingness, double* depth, std::int32_t* argmax);

}  // namespace tolvane::exact

#endif
