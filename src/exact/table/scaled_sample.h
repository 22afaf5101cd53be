// The sample scaled by one power of two into the range where the sweep's
// predicates are exact, and points brought into the same frame.  The depth
// does not change when the sample and the points are scaled together, and
// a scaling by 2^e is exact while nothing leaves the normal range.
//
// What the predicates need: every product of two coordinates (or of their
// sums with coefficients up to 8) neither overflows nor loses bits to the
// subnormal range, and every nonzero MAD of the table stays a normal double,
// so that the rating's relative error bounds hold and no MAD rounds to 0.
// With E and F the binary exponents (ilogb) of the largest and the smallest
// nonzero coordinate in the scaled frame, the sample is in range when
//   E <= kTopExponent, F >= kBottomExponent and 2F - E >= kMadExponent;
// so its nonzero coordinates may span up to 2^698.
#ifndef TOLVANE_EXACT_TABLE_SCALED_SAMPLE_H
#define TOLVANE_EXACT_TABLE_SCALED_SAMPLE_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "exact/sweep/angular_sweep.h"
#include "kernel/combination.h"

namespace tolvane::exact {

// Sums of up to eight coordinates times 8 stay below 2^(E + 7); their
// products, summed in an expansion, below 2^(2E + 16) < 2^1023 - margin.
inline constexpr int kTopExponent = 496;
// A coordinate's last bit is at least 2^(F - 52); the product of two such
// bits, 2^(2F - 104), must be a double (>= 2^-1074): F >= -485, with margin.
inline constexpr int kBottomExponent = -480;
// A nonzero SCALE is at least 2^(2F - 104) and the MAD is SCALE / 4|k| with
// 4|k| < 2^(E + 6): a normal MAD needs 2F - E >= -912; with margin.
inline constexpr int kMadExponent = -900;

enum class Scaling { in_range, not_finite, out_of_range };

// A split direction with finite components and y > 0 in the range where
// the sweep's predicates on it are exact: the same direction times a power
// of two, its nonzero components between 2^kBottomExponent and
// 2^(kTopExponent + 1); or, when its smaller component is below 2^-976 of
// the larger, the direction on the same side of the nearest axis whose
// components are 2^kBottomExponent and 2^kTopExponent in those magnitudes.
// No event lies between the two: an event's key has components 0 or
// between 2^(F - 52) and 2^(E + 3), and F - E >= -698 in range, so an
// event off an axis is at least 2^-753 of a turn's tangent from it.
sweep::SplitDirection split_in_range(const sweep::SplitDirection& u);

// The entries' status for a sample: OK, BAD_VALUE or BAD_RANGE.
std::int32_t status_of(Scaling scaling);

// The sample times 2^exponent.  Holds its own copy only when the exponent
// is not 0.
class ScaledSample {
 public:
  // The table's frame keeps the sample as given where it is in range; the
  // geometry's is a function of the sample's binary exponents alone, so
  // that the sample times 2^k has the same scaled bits: the exponent
  // nearest to bringing its largest coordinate to 1.
  enum class Frame { table, geometry };

  // Checks the sample and chooses the exponent: for the table's frame 0
  // when the sample is in range as given, otherwise, as for the geometry's,
  // the one nearest to bringing its largest coordinate to 1.  Allocates
  // (std::bad_alloc).
  ScaledSample(const double* x, const double* y, std::ptrdiff_t n, Frame frame = Frame::table);

  Scaling scaling() const { return scaling_; }
  std::int32_t exponent() const { return exponent_; }
  // The binary exponents of the largest and the smallest nonzero
  // coordinate in the scaled frame.
  int largest() const { return largest_; }
  int smallest() const { return smallest_; }
  const sweep::Sample& sample() const { return sample_; }

  // A point in the scaled frame.  The ratio's exact stage multiplies its
  // coordinates by sums of sample coordinates, so a nonzero coordinate
  // must be large enough for those products to keep their bits and small
  // enough for them not to overflow.
  enum class Point { in_range, not_a_number, infinite, out_of_range };
  // What decides it: the frame's exponent and the binary exponents of the
  // sample's extremes there, as a fit keeps them.
  struct Range {
    std::int32_t exponent;
    int largest, smallest;
    Point scale_point(double px, double py, double& sx, double& sy) const;
  };
  Range range() const { return {exponent_, largest_, smallest_}; }
  Point scale_point(double px, double py, double& sx, double& sy) const {
    return range().scale_point(px, py, sx, sy);
  }

 private:
  Scaling scaling_ = Scaling::in_range;
  std::int32_t exponent_ = 0;
  int largest_ = 0, smallest_ = 0;  // exponents of the scaled frame
  std::vector<double> x_, y_;
  sweep::Sample sample_{};
};

}  // namespace tolvane::exact

#endif
