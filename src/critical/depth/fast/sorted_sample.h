// The sample sorted by cheap projection along a direction that turns in
// small steps: each step recomputes the cheap projections and repairs the
// order by insertion, which costs little when the order barely changes.
#ifndef TOLVANE_CRITICAL_DEPTH_FAST_SORTED_SAMPLE_H
#define TOLVANE_CRITICAL_DEPTH_FAST_SORTED_SAMPLE_H

#include <cstddef>
#include <cstdint>

namespace tolvane::fast {

// The cheap projection of (x, y) onto the direction of cosine c and sine s.
inline double cheap_projection(double x, double y, double c, double s) { return x * c + y * s; }

// Work arrays of n entries each, by position in the sorted order.
struct SortedArrays {
  double* x;
  double* y;
  double* cheap;        // the cheap projections, ascending
  std::int32_t* point;  // the sample position (from 0) of the point at each position
};

class SortedSample {
 public:
  // Starts in sample order.
  SortedSample(const double* x, const double* y, std::ptrdiff_t n, const SortedArrays& arrays);

  // Cheap projections along theta, in ascending order.
  void turn_to(double theta);

  std::ptrdiff_t size() const { return n_; }
  const double* cheap() const { return a_.cheap; }
  const std::int32_t* point() const { return a_.point; }
  // The cosine and sine of the direction of the last turn.
  double cosine() const { return c_; }
  double sine() const { return s_; }

 private:
  // Moves the point at position i down to its place among those before it.
  void insert(std::ptrdiff_t i);

  std::ptrdiff_t n_;
  SortedArrays a_;
  double c_ = 1.0, s_ = 0.0;
};

}  // namespace tolvane::fast

#endif
