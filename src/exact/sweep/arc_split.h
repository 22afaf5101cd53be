// Split directions that cut the half-turn into arcs of about equal work.
// The work of an arc is its crossings: the pairs whose order differs
// between its two ends, counted as the inversions between the two orders.
#ifndef TOLVANE_EXACT_SWEEP_ARC_SPLIT_H
#define TOLVANE_EXACT_SWEEP_ARC_SPLIT_H

#include <vector>

#include "exact/sweep/angular_sweep.h"

namespace tolvane::sweep {

// arcs - 1 split directions in increasing order, none of them an event of
// the sweep; each arc holds about 1 / arcs of the crossings.  A function of
// the sample alone, searched on up to `threads` threads.  Allocates O(n)
// per thread (std::bad_alloc).
std::vector<SplitDirection> balanced_splits(const Sample& sample, int arcs, int threads);

// Whether directions lie strictly inside the half-turn (finite, y > 0) in
// increasing order, decided exactly for vectors of any length.  To split
// the half-turn of a sample, none of them may be an event (is_event).
bool increasing_splits(const std::vector<SplitDirection>& splits);

}  // namespace tolvane::sweep

#endif
