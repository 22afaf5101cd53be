#include "critical/order/quicksort.h"

#include <array>
#include <cstddef>

#include "critical/order/partition.h"

namespace tolvane {
namespace {

// Stretches of at most this many positions are finished by insertion.
constexpr std::ptrdiff_t kInsertionLimit = 7;

// Pending stretches as (lower, upper) pairs.  Deferring the larger part
// keeps at most log2(n) - 2 pairs pending, far inside 250 for any 32-bit n.
class PendingStretches {
 public:
  bool empty() const { return count_ == 0; }
  void push(std::ptrdiff_t lo, std::ptrdiff_t hi) {
    entries_[count_++] = static_cast<std::int32_t>(lo);
    entries_[count_++] = static_cast<std::int32_t>(hi);
  }
  void pop(std::ptrdiff_t& lo, std::ptrdiff_t& hi) {
    hi = entries_[--count_];
    lo = entries_[--count_];
  }

 private:
  std::array<std::int32_t, 500> entries_;
  std::size_t count_ = 0;
};

// Straight insertion; a value stops at the first one to its left that is not
// greater, so equal values keep their order within the stretch.
void insertion_sort(double* a, std::int32_t* idx, std::ptrdiff_t lo, std::ptrdiff_t hi) {
  for (std::ptrdiff_t j = lo + 1; j <= hi; ++j) {
    const double value = a[j];
    const std::int32_t companion = idx[j];
    std::ptrdiff_t i = j - 1;
    while (i >= lo && !(value >= a[i])) {
      a[i + 1] = a[i];
      idx[i + 1] = idx[i];
      --i;
    }
    a[i + 1] = value;
    idx[i + 1] = companion;
  }
}

}  // namespace

void quicksort(std::int32_t count, double* a, std::int32_t* idx) {
  if (count <= 1) return;
  PendingStretches pending;
  std::ptrdiff_t lo = 0;
  std::ptrdiff_t hi = count - 1;
  for (;;) {
    if (hi - lo < kInsertionLimit) {
      insertion_sort(a, idx, lo, hi);
      if (pending.empty()) return;
      pending.pop(lo, hi);
      continue;
    }
    const Split split = partition(a, idx, lo, hi);
    // On equal sizes the left part goes first.
    if (hi - split.i + 1 >= split.j - lo) {
      pending.push(split.i, hi);
      hi = split.j - 1;
    } else {
      pending.push(lo, split.j - 1);
      lo = split.i;
    }
  }
}

}  // namespace tolvane
