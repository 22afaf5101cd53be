#ifndef TOLVANE_CRITICAL_ORDER_SELECT_H
#define TOLVANE_CRITICAL_ORDER_SELECT_H

#include <cstddef>
#include <cstdint>

namespace tolvane {

// The rank-th smallest (rank counted from 1) of a[0..count-1], found by
// repeated partitioning in place; idx is moved in step with a.  Needs
// 1 <= rank <= count; any values, NaN included, keep it inside the array.
double select_kth(std::ptrdiff_t rank, std::ptrdiff_t count, double* a, std::int32_t* idx);

}  // namespace tolvane

#endif
