#include "depth/fast/halving.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace tolvane::fast {
namespace {

// A stand-in for the angle of (dx, dy) in [0, 4): quarter turns, monotone in
// the angle, with 1/2 <= d(stand-in)/d(angle) <= 1 per radian.  Straight
// down, or no offset at all, is 3, where the ray angle puts those rays.  No
// branches: the quadrant picks among r, 2 - r, 2 + r and 4 - r.
inline double diamond_angle(double dx, double dy) {
  const double ax = std::fabs(dx), ay = std::fabs(dy);
  const double sum = ax + ay;
  const double r = ay / (sum == 0.0 ? 1.0 : sum);
  const double turned = dy >= 0.0 ? (dx >= 0.0 ? r : 2.0 - r) : (dx >= 0.0 ? 4.0 - r : 2.0 + r);
  return sum == 0.0 ? 3.0 : turned;
}

// Stand-ins are kept in single precision (within 1.2e-7 of the double one).
// A ray angle exceeds the true angle of its ray by at most 1.8e-7 (the
// single-precision constants), so two rays whose stored stand-ins differ by
// more than 2 * (1.8e-7 + 1.2e-7) are in the same order by ray angle.
constexpr float kBand = 1.5e-6f;
constexpr std::ptrdiff_t kBandCapacity = 32;

float key_of(double dx, double dy) { return static_cast<float>(diamond_angle(dx, dy)) + 0.0f; }

// Non-negative floats order like their bit patterns; the point rides below.
std::uint64_t pack(float key, std::ptrdiff_t point) {
  std::uint32_t bits;
  std::memcpy(&bits, &key, sizeof bits);
  return (static_cast<std::uint64_t>(bits) << 32) | static_cast<std::uint32_t>(point);
}

float key_in(std::uint64_t packed) {
  const auto bits = static_cast<std::uint32_t>(packed >> 32);
  float key;
  std::memcpy(&key, &bits, sizeof key);
  return key;
}

std::ptrdiff_t point_in(std::uint64_t packed) {
  return static_cast<std::ptrdiff_t>(packed & 0xffffffffu);
}

// The configuration of one apex: the sample itself, or the pair (c, a) with
// every point strictly right of the directed line c -> a mirrored through c.
struct Configuration {
  const double* x;
  const double* y;
  std::ptrdiff_t apex;
  std::ptrdiff_t centre;  // -1 for the sample itself

  bool mirrored(std::ptrdiff_t m) const {
    if (centre < 0 || m == centre || m == apex) return false;
    const double xc = x[centre], yc = y[centre];
    return right_of_line(x[apex] - xc, y[apex] - yc, x[m] - xc, y[m] - yc);
  }
  double ray_to(std::ptrdiff_t m) const {
    if (!mirrored(m)) return ray_angle(x[apex], y[apex], x[m], y[m]);
    return ray_angle(x[apex], y[apex], 2.0 * x[centre] - x[m], 2.0 * y[centre] - y[m]);
  }
};

// Rows[0..1] from the ranked stand-ins of one configuration; false when the
// straightforward route must decide.
bool rows_from_ranked(const Configuration& config, std::uint64_t* ranked, std::ptrdiff_t count,
                      const HalvingRanks& ranks, double* rows) {
  std::nth_element(ranked, ranked + (ranks.low - 1), ranked + count);
  const float low_key = key_in(ranked[ranks.low - 1]);
  const float high_key =
      ranks.high == ranks.low ? low_key : key_in(*std::min_element(ranked + ranks.low, ranked + count));
  const float floor = low_key - kBand, ceiling = high_key + kBand;
  std::array<double, kBandCapacity> band;
  std::ptrdiff_t below = 0, size = 0;
  for (std::ptrdiff_t k = 0; k < count; ++k) {
    const float key = key_in(ranked[k]);
    if (key < floor) {
      ++below;
    } else if (key <= ceiling) {
      if (size == kBandCapacity) return false;
      band[size++] = config.ray_to(point_in(ranked[k]));
    }
  }
  const std::ptrdiff_t low = ranks.low - 1 - below, high = ranks.high - 1 - below;
  if (low < 0 || high >= size) return false;
  std::sort(band.begin(), band.begin() + size);
  if (band[low] == 0.0 || band[high] == 0.0) return false;
  rows[0] = table_direction(fold(band[low]));
  rows[1] = table_direction(fold(band[high]));
  return true;
}


}  // namespace

void write_halving_directions(const double* x, const double* y, std::ptrdiff_t n,
                              const HalvingArrays& arrays, double* angle) {
  const HalvingRanks ranks(n);
  const std::ptrdiff_t count = n - 1;
  float* const key = arrays.key;
  // One configuration's rows: through a rank selection on the packed
  // stand-ins, else the straightforward way.
  const auto halve = [&](const Configuration& config, double* rows) {
    std::ptrdiff_t slot = 0;
    for (std::ptrdiff_t j = 0; j < n; ++j)
      if (j != config.apex) arrays.ranked[slot++] = pack(key[j], j);
    if (rows_from_ranked(config, arrays.ranked, count, ranks, rows)) return;
    const double* cx = x;
    const double* cy = y;
    if (config.centre >= 0) {
      reflect_configuration(x, y, n, config.centre, config.apex, arrays.reflected_x,
                            arrays.reflected_y);
      cx = arrays.reflected_x;
      cy = arrays.reflected_y;
    }
    halving_directions(cx, cy, n, config.apex, ranks, arrays.input, arrays.index, rows);
  };
  // The apex in the outer loop: the rays to the points a pair does not
  // mirror keep the apex's own stand-ins.
  for (std::ptrdiff_t a = 0; a < n; ++a) {
    const double xa = x[a], ya = y[a];
    for (std::ptrdiff_t j = 0; j < n; ++j) arrays.apex_key[j] = key_of(x[j] - xa, y[j] - ya);
    std::copy(arrays.apex_key, arrays.apex_key + n, key);
    halve({x, y, a, -1}, angle + 2 * a);
    for (std::ptrdiff_t c = 0; c < n; ++c) {
      if (c == a) continue;
      const double xc = x[c], yc = y[c];
      const double ux = xa - xc, uy = ya - yc;
      for (std::ptrdiff_t j = 0; j < n; ++j) {
        key[j] = right_of_line(ux, uy, x[j] - xc, y[j] - yc) ? key_of((2.0 * xc - x[j]) - xa, (2.0 * yc - y[j]) - ya)
                          : arrays.apex_key[j];
      }
      halve({x, y, a, c}, angle + 2 * n + 2 * (c * (n - 1) + a - (a > c ? 1 : 0)));
    }
  }
}

}  // namespace tolvane::fast
