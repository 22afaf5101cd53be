// The two halving directions of an apex without an arctangent per ray: a
// cheap monotone stand-in for the ray angle (the "diamond angle", one
// division) finds the ranks, and only the rays in the error band around them
// get their exact ray angle.
#ifndef TOLVANE_DEPTH_FAST_HALVING_H
#define TOLVANE_DEPTH_FAST_HALVING_H

#include <cstddef>
#include <cstdint>

#include "depth/critical_directions.h"

namespace tolvane::fast {

// Scratch of n - 1 doubles each.
struct HalvingScratch {
  double* key;        // the stand-in of each ray, in increasing index of the other point
  double* selection;  // a copy for the rank selection
};

// Writes rows[0..1] exactly as halving_directions does for apex a of (x, y),
// taking that straightforward route itself when the band is too wide or a
// selected ray angle is zero (its sign would depend on the selection order).
void halving_directions(const double* x, const double* y, std::ptrdiff_t n, std::ptrdiff_t a,
                        const HalvingRanks& ranks, const HalvingScratch& scratch, double* input,
                        std::int32_t* index, double* rows);

}  // namespace tolvane::fast

#endif
