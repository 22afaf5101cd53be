// The partitioning step shared by selection and sorting.
#ifndef TOLVANE_CRITICAL_ORDER_PARTITION_H
#define TOLVANE_CRITICAL_ORDER_PARTITION_H

#include <cstddef>
#include <cstdint>
#include <utility>

namespace tolvane {

// Positions here count from 0.  The companion index only rides along: it is
// moved with the values and never compared.
inline void exchange(double* a, std::int32_t* idx, std::ptrdiff_t p, std::ptrdiff_t q) {
  std::swap(a[p], a[q]);
  std::swap(idx[p], idx[q]);
}

struct Split {
  std::ptrdiff_t i;  // first position of the right part
  std::ptrdiff_t j;  // final position of the pivot
};

// Partitions a[lo..hi] (at least three positions) around the median of
// a[lo], a[mid], a[hi].  Afterwards a[lo..j-1] <= a[j] <= a[i..hi], and i is
// j + 1 or j + 2.  The comparisons are strict and ordered: a value equal to
// the pivot, or a NaN, stops either scan, so the scans need no bounds tests.
inline Split partition(double* a, std::int32_t* idx, std::ptrdiff_t lo, std::ptrdiff_t hi) {
  const std::ptrdiff_t mid = lo + (hi - lo) / 2;
  exchange(a, idx, mid, lo + 1);
  if (a[lo] > a[hi]) exchange(a, idx, lo, hi);
  if (a[lo + 1] > a[hi]) exchange(a, idx, lo + 1, hi);
  if (a[lo] > a[lo + 1]) exchange(a, idx, lo, lo + 1);

  const double pivot = a[lo + 1];
  const std::int32_t companion = idx[lo + 1];
  std::ptrdiff_t i = lo + 1;
  std::ptrdiff_t j = hi;
  for (;;) {
    do ++i; while (a[i] < pivot);
    do --j; while (a[j] > pivot);
    if (j < i) break;
    exchange(a, idx, i, j);
  }
  a[lo + 1] = a[j];
  idx[lo + 1] = idx[j];
  a[j] = pivot;
  idx[j] = companion;
  return {i, j};
}

}  // namespace tolvane

#endif
