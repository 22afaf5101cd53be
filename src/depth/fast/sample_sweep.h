// pdsample_'s evaluation in angular order: the table rows and the pair
// normals sorted by direction, the sample's cheap order repaired from one to
// the next, exact medians and scales from the error bands, and an exact ratio
// only for the points whose cheap ratio might beat their running maximum.
#ifndef TOLVANE_DEPTH_FAST_SAMPLE_SWEEP_H
#define TOLVANE_DEPTH_FAST_SAMPLE_SWEEP_H

#include <cstddef>
#include <cstdint>

#include "depth/depth.h"
#include "depth/direction.h"
#include "depth/fast/sorted_sample.h"

namespace tolvane::fast {

struct SampleSweepArrays {
  SortedArrays sorted;   // n entries each, carried included
  std::int32_t* order;   // 2n^2 + n(n-1)/2 entries: the directions in angular order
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
