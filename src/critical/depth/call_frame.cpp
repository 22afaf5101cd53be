/*
 * Shifts the first coordinates in place after copying them aside, then takes the polar form; no
 * destructor restores them, so give_back must be called.
 */
#include "critical/depth/call_frame.h"

#include <algorithm>

#include "critical/projection/frame.h"

namespace tolvane {

CallFrame::CallFrame(double* x, const double* y, std::ptrdiff_t n, double* p_x,
                     const FrameArrays& arrays)
    : x_(x), n_(n), p_x_(p_x), saved_(arrays.saved) {
  // A further point takes part in the bound: it starts at p_x when that is
  // at most 1.
  double bound = p_x != nullptr ? lower_bound(1.0, *p_x) : 1.0;
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    arrays.index[i] = static_cast<std::int32_t>(i + 1);
    bound = lower_bound(bound, x[i]);
  }
  bound_ = bound;
  shifted_ = frame_shifts(bound);
  if (shifted_) {
    // The copy must come first, since the shift overwrites x.
    std::copy(x, x + n, arrays.saved);
    if (p_x != nullptr) {
      arrays.saved[n] = *p_x;
      *p_x = shift(bound, *p_x);
    }
    shift_all(bound, x, n);
  }
  // Reads x after any shift; y is never shifted.
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    arrays.polar_angles[i] = polar_angle(x[i], y[i]);
    arrays.radii[i] = radius(x[i], y[i]);
  }
}

// Without a shift the constructor never fills saved_, so copying it back would overwrite x with
// stale values.
void CallFrame::give_back() const {
  if (!shifted_) return;
  if (p_x_ != nullptr) *p_x_ = saved_[n_];
  std::copy(saved_, saved_ + n_, x_);
}

}  // namespace tolvane
