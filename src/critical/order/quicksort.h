#ifndef TOLVANE_CRITICAL_ORDER_QUICKSORT_H
#define TOLVANE_CRITICAL_ORDER_QUICKSORT_H

#include <cstdint>

namespace tolvane {

// Sorts a[0..count-1] ascending, idx in step; count <= 1 touches nothing.
void quicksort(std::int32_t count, double* a, std::int32_t* idx);

}  // namespace tolvane

#endif
