#include "depth/fast/halving.h"

#include <algorithm>
#include <array>

namespace tolvane::fast {
namespace {

// A stand-in for the angle of (dx, dy) in [0, 4): quarter turns, monotone in
// the angle, with 1/2 <= d(stand-in)/d(angle) <= 1 per radian.  Straight
// down, or no offset at all, is 3, where the ray angle puts those rays.
double diamond_angle(double dx, double dy) {
  if (dx == 0.0) return dy > 0.0 ? 1.0 : 3.0;
  if (dy >= 0.0) return dx > 0.0 ? dy / (dx + dy) : 1.0 + dx / (dx - dy);
  return dx < 0.0 ? 2.0 + dy / (dx + dy) : 3.0 + dx / (dx - dy);
}

// The ray angle exceeds the true angle of its ray by at most 1.8e-7 (the
// single-precision constants), so two rays whose stand-ins differ by more
// than twice that, plus rounding, are in the same order by ray angle.
constexpr double kBand = 1e-6;
constexpr std::ptrdiff_t kBandCapacity = 32;

}  // namespace

void halving_directions(const double* x, const double* y, std::ptrdiff_t n, std::ptrdiff_t a,
                        const HalvingRanks& ranks, const HalvingScratch& scratch, double* input,
                        std::int32_t* index, double* rows) {
  const std::ptrdiff_t count = n - 1;
  const double xa = x[a], ya = y[a];
  for (std::ptrdiff_t j = 0, slot = 0; j < n; ++j) {
    if (j == a) continue;
    scratch.key[slot] = diamond_angle(x[j] - xa, y[j] - ya);
    scratch.selection[slot] = scratch.key[slot];
    ++slot;
  }
  double* const sel = scratch.selection;
  std::nth_element(sel, sel + (ranks.low - 1), sel + count);
  const double low_key = sel[ranks.low - 1];
  const double high_key =
      ranks.high == ranks.low ? low_key : *std::min_element(sel + ranks.low, sel + count);

  const double floor = low_key - kBand, ceiling = high_key + kBand;
  std::array<double, kBandCapacity> band;
  std::ptrdiff_t below = 0, size = 0;
  for (std::ptrdiff_t slot = 0; slot < count; ++slot) {
    const double key = scratch.key[slot];
    if (key < floor) {
      ++below;
    } else if (key <= ceiling) {
      if (size == kBandCapacity) {
        size = -1;
        break;
      }
      const std::ptrdiff_t j = slot < a ? slot : slot + 1;
      band[size++] = ray_angle(xa, ya, x[j], y[j]);
    }
  }
  const std::ptrdiff_t low = ranks.low - 1 - below, high = ranks.high - 1 - below;
  if (size > 0 && low >= 0 && high < size) {
    std::sort(band.begin(), band.begin() + size);
    if (band[low] != 0.0 && band[high] != 0.0) {
      rows[0] = table_direction(fold(band[low]));
      rows[1] = table_direction(fold(band[high]));
      return;
    }
  }
  tolvane::halving_directions(x, y, n, a, ranks, input, index, rows);
}

}  // namespace tolvane::fast
