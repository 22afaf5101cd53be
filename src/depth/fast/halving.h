// The halving directions of every apex and every ordered pair without an
// arctangent per ray: a cheap monotone stand-in for the ray angle (the
// "diamond angle", one division) ranks the rays, and only those in the error
// band around the selected ranks get their exact ray angle.
#ifndef TOLVANE_DEPTH_FAST_HALVING_H
#define TOLVANE_DEPTH_FAST_HALVING_H

#include <cstddef>
#include <cstdint>

#include "depth/critical_directions.h"

namespace tolvane::fast {

struct HalvingArrays {
  float* apex_key;         // n: the stand-in from the current apex to each point
  float* key;              // n: the stand-ins of the current configuration
  std::uint64_t* ranked;   // n - 1: stand-in and point, packed for the rank selection
  double* input;           // n - 1: the straightforward route's halving input
  std::int32_t* index;     // n - 1: its halving index
  double* reflected_x;     // n: its reflected configuration
  double* reflected_y;     // n
};

// Writes the 2n^2 folded, converted halving directions into angle, exactly
// as the straightforward route does, taking that route itself for an apex or
// pair whose band is too wide or whose selected ray angle is zero (its sign
// would depend on the selection order).
void write_halving_directions(const double* x, const double* y, std::ptrdiff_t n,
                              const HalvingArrays& arrays, double* angle);

}  // namespace tolvane::fast

#endif
