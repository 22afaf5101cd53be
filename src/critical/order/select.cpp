#include "critical/order/select.h"

#include "critical/order/partition.h"

namespace tolvane {

double select_kth(std::ptrdiff_t rank, std::ptrdiff_t count, double* a, std::int32_t* idx) {
  const std::ptrdiff_t k = rank - 1;
  std::ptrdiff_t lo = 0;
  std::ptrdiff_t hi = count - 1;
  for (;;) {
    if (hi - lo <= 1) {
      if (hi - lo == 1 && a[lo] > a[hi]) exchange(a, idx, lo, hi);
      return a[k];
    }
    const Split split = partition(a, idx, lo, hi);
    // When the pivot lands on k both bounds move and the stretch is empty.
    if (split.j >= k) hi = split.j - 1;
    if (split.j <= k) lo = split.i;
  }
}

}  // namespace tolvane
