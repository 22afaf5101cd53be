// pdsample_'s evaluation in angular order: the table rows and the pair
// normals sorted by direction, the sample's cheap order repaired from one to
// the next, exact medians and scales from the error bands, and a point's
// ratio checked only where it might beat its running maximum: between
// checks, the turn bound says how far the direction may turn before it can.
#ifndef TOLVANE_CRITICAL_DEPTH_FAST_SAMPLE_SWEEP_H
#define TOLVANE_CRITICAL_DEPTH_FAST_SAMPLE_SWEEP_H

#include <cstddef>
#include <cstdint>

#include "critical/base/critical_table.h"
#include "critical/depth/fast/sorted_sample.h"
#include "critical/projection/direction.h"

namespace tolvane::fast {

// The number of angular buckets for the directions of a sample of n points:
// a few directions to a bucket.
inline std::ptrdiff_t sample_sweep_buckets(std::ptrdiff_t n) { return n * n / 4 + n; }

struct SampleSweepArrays {
  SortedArrays sorted;        // n entries each
  std::int32_t* order;        // 2n^2 + n(n-1)/2 entries: the directions in angular order
  std::int32_t* bucket;       // sample_sweep_buckets(n) + 1 entries: first the buckets'
                              // runs of directions, then the points due in each
  std::int32_t* next_due;     // n entries: the next point due in the same bucket
  double* reach;              // n entries: each point's distance from the sample's centre
};

// Evaluates every table row (writing its median and scale) and every pair
// normal, raising outlyingness[i] for every sample point i.  x and y are the
// sample in the frame; the result is the straightforward evaluation's, bit
// for bit, whatever the order of the directions.
void rate_sample_in_angular_order(const double* x, const double* y, const PolarSample& sample,
                                  const Ranks& ranks, const DirectionScratch& scratch,
                                  const DirectionTable& table, const double* pair_normals,
                                  double* outlyingness, const SampleSweepArrays& arrays);

}  // namespace tolvane::fast

#endif
