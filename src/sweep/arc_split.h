// Split directions that cut the half-turn into arcs of about equal work.
// The work of an arc is its crossings: the pairs whose order differs
// between its two ends, counted as the inversions between the two orders.
#ifndef TOLVANE_SWEEP_ARC_SPLIT_H
#define TOLVANE_SWEEP_ARC_SPLIT_H

#include <vector>

#include "sweep/angular_sweep.h"

namespace tolvane::sweep {

// arcs - 1 split directions in increasing order, none of them an event of
// the sweep; each arc holds about 1 / arcs of the crossings.  A function of
// the sample alone, searched on up to `threads` threads.  Allocates O(n)
// per thread (std::bad_alloc).
std::vector<SplitDirection> balanced_splits(const Sample& sample, int arcs, int threads);

// Whether directions can split the half-turn of the sample: strictly inside
// it (finite, y > 0), in increasing order, none of them an event.
bool valid_splits(const Sample& sample, const std::vector<SplitDirection>& splits);

}  // namespace tolvane::sweep

#endif
