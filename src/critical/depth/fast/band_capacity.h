// How many values inside an error band the fast path resolves exactly, sorted
// in an array on the stack.  Only ties and near-ties make a band wider; that
// direction, or that pair's halving rays, then go the straightforward way.
#ifndef TOLVANE_CRITICAL_DEPTH_FAST_BAND_CAPACITY_H
#define TOLVANE_CRITICAL_DEPTH_FAST_BAND_CAPACITY_H

#include <cstddef>

namespace tolvane::fast {

constexpr std::ptrdiff_t kBandCapacity = 48;

}  // namespace tolvane::fast

#endif
