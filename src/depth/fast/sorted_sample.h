// The sample sorted by cheap projection along a direction that turns in
// small steps: each step recomputes the cheap projections and repairs the
// order by insertion, which costs little when the order barely changes.
#ifndef TOLVANE_DEPTH_FAST_SORTED_SAMPLE_H
#define TOLVANE_DEPTH_FAST_SORTED_SAMPLE_H

#include <cstddef>
#include <cstdint>

namespace tolvane::fast {

// Work arrays of n entries each, by position in the sorted order.
struct SortedArrays {
  double* x;
  double* y;
  double* cheap;        // x cos(theta) + y sin(theta)
  std::int32_t* point;  // the sample position (from 0) of the point at each position
  double* carried;      // one value per point that moves with it; may be null
};

class SortedSample {
 public:
  // Starts in sample order; carried (when given) is left to the caller to fill.
  SortedSample(const double* x, const double* y, std::ptrdiff_t n, const SortedArrays& arrays);

  // Cheap projections along theta, in ascending order.
  void turn_to(double theta);

  std::ptrdiff_t size() const { return n_; }
  const double* cheap() const { return a_.cheap; }
  const std::int32_t* point() const { return a_.point; }
  double* carried() const { return a_.carried; }

 private:
  std::ptrdiff_t n_;
  SortedArrays a_;
};

}  // namespace tolvane::fast

#endif
