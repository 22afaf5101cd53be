// The halving directions of every apex and every ordered pair without an
// arctangent per ray.  A cheap monotone stand-in for the ray angle (the
// "diamond angle", one division) ranks the rays, and only those in the error
// band around the selected ranks get their exact ray angle.
//
// The rays from an apex to the points a pair does not mirror are the apex's
// own, and those points fill a half-turn seen from the apex: sorted once per
// apex, they are a sorted run for every pair.  Only the mirrored points get
// new stand-ins, and a small sample of them brackets the selected ranks, so
// that the final selection runs over a few candidates only.
#ifndef TOLVANE_CRITICAL_DEPTH_FAST_HALVING_H
#define TOLVANE_CRITICAL_DEPTH_FAST_HALVING_H

#include <cstddef>
#include <cstdint>

#include "critical/projection/critical_directions.h"

namespace tolvane::fast {

struct HalvingArrays {
  float* key;                 // n: the apex's stand-ins, ascending
  std::int32_t* point;        // n: the point of each
  double* x;                  // n: its coordinates
  double* y;                  // n
  float* mirrored_key;        // n: the stand-ins of the mirrored points of a pair
  std::uint64_t* candidates;  // n: stand-ins packed with their points for the selection
  std::uint64_t* extras;      // n: the rays of a pair outside its two runs, packed alike
  double* input;              // n - 1: the straightforward route's halving input
  std::int32_t* index;        // n - 1: its halving index
  double* reflected_x;        // n: its reflected configuration
  double* reflected_y;        // n
};

// Writes the 2n^2 folded, converted halving directions into angle, exactly
// as the straightforward route does, taking that route itself for an apex or
// pair whose band is too wide or whose selected ray angle is zero (its sign
// would depend on the selection order), and for every pair of an apex with
// other points all but on it (the stand-ins cannot tell their side).
void write_halving_directions(const double* x, const double* y, std::ptrdiff_t n,
                              const HalvingArrays& arrays, double* angle);

}  // namespace tolvane::fast

#endif
