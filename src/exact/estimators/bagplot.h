// The bagplot of Rousseeuw, Ruts and Tukey (1999) from the exact depth.
// The bag holds half of the sample: between the two depth regions around
// that count, the inner holding at most floor(n / 2) points and the outer
// more, it is their interpolation along each ray from the median,
// r = (1 - lambda) r_inner + lambda r_outer with
// lambda = (n / 2 - inner count) / (outer count - inner count).  The fence
// is the bag inflated about the median; the points outside it are flagged,
// a point on it is not; the loop is the convex hull of the points inside
// the fence.
#ifndef TOLVANE_EXACT_ESTIMATORS_BAGPLOT_H
#define TOLVANE_EXACT_ESTIMATORS_BAGPLOT_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "exact/geometry/regions.h"

namespace tolvane::estimators {

using geometry::Vertex;

enum class BagForm {
  interpolated,  // as the paper: between the regions around n / 2 points
  region         // the region at the depth of the ceil(n / 2)-th deepest point
};

enum class LoopForm {
  points,   // the hull of the points inside the fence
  with_bag  // the hull of those and of the bag's vertices, which always holds the bag
};

// Where a sample point is.
enum Where : std::int32_t { kInBag = 1, kInLoop = 2, kOutside = 3 };

// The levels the bag lies between, from the depths alone.
struct BagLevels {
  double inner = 0.0, outer = 0.0;  // inner >= outer; 0: no such region
  double lambda = 0.0;              // 0: the inner region itself
};

// From the sample points' depths and the median's depth (positive).  With
// every depth 0 there is no bag (inner 0); otherwise more than half of the
// sample has positive depth and both regions exist (were the outer level
// 0, the bag would be the inner region).
BagLevels bag_levels(const double* depth, std::ptrdiff_t n, double median_depth, BagForm form);

struct Bagplot {
  std::vector<Vertex> bag, fence, loop;  // counterclockwise about the median
  std::vector<std::int32_t> where;       // kInBag, kInLoop or kOutside, each point
  std::ptrdiff_t held = 0;               // the points in the bag
};

// The bagplot from the regions at the levels (in the caller's frame, as
// the sample and the median), inflated `factor` >= 1 times for the fence.
// Throws std::bad_alloc.
Bagplot bagplot(const double* x, const double* y, const double* depth, std::ptrdiff_t n,
                Vertex median, const BagLevels& levels, const std::vector<Vertex>& inner,
                const std::vector<Vertex>& outer, double factor, LoopForm loop);

}  // namespace tolvane::estimators

#endif
