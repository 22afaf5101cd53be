// The unit roundoff of double arithmetic, 2^-53: the relative error of one
// correctly rounded operation, the unit of every error bound in both
// libraries.  A header alone, so that the libraries share the constant and
// no code.
#ifndef TOLVANE_KERNEL_ROUNDING_H
#define TOLVANE_KERNEL_ROUNDING_H

#include <cmath>

namespace tolvane {

inline constexpr double kUnitRoundoff = 0x1.0p-53;

// Below this size a rounded product may have lost bits to the subnormal
// range, where relative error bounds fail: the exact predicates' filters
// leave such values to the exact computation.
inline constexpr double kTiny = 1e-250;

// Scaling by 2^e, rounded as std::ldexp rounds it: a product with the
// power of two where that is a normal double (the same correctly rounded
// value, a few times faster), std::ldexp beyond.
class PowerOfTwo {
 public:
  explicit PowerOfTwo(int e)
      : e_(e), factor_(e >= -1022 && e <= 1023 ? std::ldexp(1.0, e) : 0.0) {}
  double operator()(double v) const { return factor_ != 0.0 ? v * factor_ : std::ldexp(v, e_); }

 private:
  int e_;
  double factor_;
};

}  // namespace tolvane

#endif
