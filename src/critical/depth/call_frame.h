// What both depth routines do around their evaluation: find the frame bound,
// shift the caller's first coordinates into the frame, take the polar form of
// the sample, and at the end give the caller its coordinates back.
#ifndef TOLVANE_CRITICAL_DEPTH_CALL_FRAME_H
#define TOLVANE_CRITICAL_DEPTH_CALL_FRAME_H

#include <cstddef>
#include <cstdint>

namespace tolvane {

// Work arrays of the caller's routine that the frame fills or keeps.
struct FrameArrays {
  double* polar_angles;  // n
  double* radii;         // n
  std::int32_t* index;   // n, set to 1..n
  double* saved;         // n + 1 with a further point: the caller's x, then p_x
};

// One call's frame.  The shift is written into the caller's arrays; the
// caller gets back the copy saved before it, bit for bit, so that 0.1, -0,
// subnormals and infinities survive the call.
class CallFrame {
 public:
  // Shifts x (and, when p_x is not null, *p_x first) when the bound of 1,
  // *p_x and x[0..n-1] is not positive, then fills the polar form of the
  // sample.
  CallFrame(double* x, const double* y, std::ptrdiff_t n, double* p_x, const FrameArrays& arrays);
  CallFrame(const CallFrame&) = delete;
  CallFrame& operator=(const CallFrame&) = delete;

  double bound() const { return bound_; }
  bool shifted() const { return shifted_; }

  // Writes the saved coordinates back where the shift changed them.
  void give_back() const;

 private:
  double* x_;
  std::ptrdiff_t n_;
  double* p_x_;
  const double* saved_;
  double bound_;
  bool shifted_;
};

}  // namespace tolvane

#endif
