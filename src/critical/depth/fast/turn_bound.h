// How fast a point's ratio can change as the direction turns.  The ratio is
// translation invariant, so seen from a centre c each projection turns at
// most as fast as its point's distance from c: the median of the sample's
// projections moves by at most R per radian (R the sample's reach about c),
// each deviation and so the MAD by at most 2R, and a point's offset from the
// median by its own distance from c plus R.  Computed values lie within a
// slack of the true ones at both ends of the turn.
#ifndef TOLVANE_CRITICAL_DEPTH_FAST_TURN_BOUND_H
#define TOLVANE_CRITICAL_DEPTH_FAST_TURN_BOUND_H

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tolvane::fast {

class TurnBound {
 public:
  // The sample (x, y) in the frame, error its projection error bound.
  TurnBound(const double* x, const double* y, std::ptrdiff_t n, double error) : error_(error) {
    double low_x = x[0], high_x = x[0], low_y = y[0], high_y = y[0];
    for (std::ptrdiff_t i = 0; i < n; ++i) {
      low_x = std::min(low_x, x[i]);
      high_x = std::max(high_x, x[i]);
      low_y = std::min(low_y, y[i]);
      high_y = std::max(high_y, y[i]);
    }
    cx_ = 0.5 * low_x + 0.5 * high_x;
    cy_ = 0.5 * low_y + 0.5 * high_y;
    reach_ = 0.0;
    for (std::ptrdiff_t i = 0; i < n; ++i) reach_ = std::max(reach_, reach_of(x[i], y[i]));
  }

  // The distance of (px, py) from the centre, rounded up.
  double reach_of(double px, double py) const {
    return std::hypot(px - cx_, py - cy_) * (1.0 + kMargin);
  }

  // The largest turn from a direction where a point's computed offset from
  // the median was offset and the computed scale mad (a MAD, not its
  // zero-MAD fallback), over which the point's ratio cannot exceed best.
  // Negative or NaN when there is none.  point_reach is the point's
  // reach_of, point_error its projection error bound.  Over such a turn the
  // scale stays above the slack, so no zero-MAD fallback can occur in it.
  double safe_turn(double point_reach, double point_error, double offset, double mad,
                   double best) const {
    const double slack = 4.0 * (error_ + point_error);
    const double room = best * (1.0 - 2.0 * kMargin) * (mad - slack) - offset - slack;
    const double rate = reach_ + point_reach + 2.0 * reach_ * best;
    return room / rate * (1.0 - kMargin);
  }

 private:
  // Relative room for the rounding of the bounds themselves.
  static constexpr double kMargin = 1e-12;

  double error_;
  double cx_ = 0.0, cy_ = 0.0, reach_ = 0.0;
};

}  // namespace tolvane::fast

#endif
