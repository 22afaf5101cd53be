// pdpoint_'s evaluation, fast: the table rows first with a cheap cosine
// deciding which rows need the exact ratio, then the directions evaluated
// afresh (the sample's pair normals and the normals through p) in angular
// order, skipping every direction whose ratio provably cannot beat the
// running maximum.
#ifndef TOLVANE_CRITICAL_DEPTH_FAST_POINT_SWEEP_H
#define TOLVANE_CRITICAL_DEPTH_FAST_POINT_SWEEP_H

#include <cstddef>
#include <cstdint>

#include "critical/base/critical_table.h"
#include "critical/depth/fast/sorted_sample.h"
#include "critical/projection/direction.h"

namespace tolvane::fast {

// p in polar form, in a frame.
struct PolarPoint {
  double radius;
  double polar_angle;
};

// Raises outlyingness with every table row, p given in the table's frame.
void rate_point_on_table(const PolarPoint& p, const DirectionTableView& table, std::ptrdiff_t rows,
                         double& outlyingness);

// The number of angular buckets for the n(n-1)/2 + n directions of a sample
// of n points.
inline std::ptrdiff_t point_sweep_buckets(std::ptrdiff_t n) {
  return n * (n - 1) / 8 + n;
}

struct PointSweepArrays {
  SortedArrays sorted;   // n entries each
  std::int32_t* order;   // count entries: the directions in angular order
  std::int32_t* bucket;  // point_sweep_buckets(n) + 1 entries: the buckets' first positions
};

// Raises outlyingness with the count directions evaluated afresh on the
// sample (x, y in p's frame, px, py the point there); the result is the
// straightforward evaluation's, bit for bit.
void rate_point_afresh(const double* x, const double* y, double px, double py,
                       const PolarSample& sample, const PolarPoint& p, const Ranks& ranks,
                       const DirectionScratch& scratch, const double* directions,
                       std::ptrdiff_t count, double& outlyingness, const PointSweepArrays& arrays);

}  // namespace tolvane::fast

#endif
