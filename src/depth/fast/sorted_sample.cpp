/*
 * Copies the sample's coordinates into the caller's arrays and permutes them in place, so each
 * turn starts from the order the last one left. Every array moves in step, which keeps point and
 * carried matched to the projection at the same position.
 */
#include "depth/fast/sorted_sample.h"

#include <cmath>

namespace tolvane::fast {

SortedSample::SortedSample(const double* x, const double* y, std::ptrdiff_t n,
                           const SortedArrays& arrays)
    : n_(n), a_(arrays) {
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    a_.x[i] = x[i];
    a_.y[i] = y[i];
    a_.point[i] = static_cast<std::int32_t>(i);
  }
}

void SortedSample::turn_to(double theta) {
  const double c = std::cos(theta);
  const double s = std::sin(theta);
  double* const x = a_.x;
  double* const y = a_.y;
  double* const cheap = a_.cheap;
  std::int32_t* const point = a_.point;
  double* const carried = a_.carried;
  for (std::ptrdiff_t i = 0; i < n_; ++i) cheap[i] = x[i] * c + y[i] * s;
  for (std::ptrdiff_t i = 1; i < n_; ++i) {
    // Strict comparisons leave ties in their previous order. With 1, 3, 2 the 2 is lifted, 3
    // shifts up, and 2 lands at position 1.
    if (!(cheap[i] < cheap[i - 1])) continue;
    const double v = cheap[i], vx = x[i], vy = y[i];
    const std::int32_t vp = point[i];
    const double vc = carried != nullptr ? carried[i] : 0.0;
    std::ptrdiff_t j = i;
    for (; j > 0 && cheap[j - 1] > v; --j) {
      cheap[j] = cheap[j - 1];
      x[j] = x[j - 1];
      y[j] = y[j - 1];
      point[j] = point[j - 1];
      if (carried != nullptr) carried[j] = carried[j - 1];
    }
    cheap[j] = v;
    x[j] = vx;
    y[j] = vy;
    point[j] = vp;
    if (carried != nullptr) carried[j] = vc;
  }
}

}  // namespace tolvane::fast
