// The project's own sample generator: a splitmix64 stream and pure
// arithmetic on it, so the same seed gives the same samples with every
// compiler and C library (unlike std::normal_distribution).  Used by the
// golden records and by the differential tests of the fast depth path.
#ifndef TOLVANE_TESTS_SAMPLE_FAMILIES_H
#define TOLVANE_TESTS_SAMPLE_FAMILIES_H

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace families {

class SplitMix64 {
 public:
  explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // Uniform on [0, 1), 53 bits.
  double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
  // Approximately standard normal: twelve uniforms less 6 (no libm involved).
  double gauss() {
    double sum = 0.0;
    for (int i = 0; i < 12; ++i) sum += uniform();
    return sum - 6.0;
  }
  // Heavy-tailed: a normal over a uniform near 0 (tails like a t with 1 df).
  double heavy() { return gauss() / (uniform() + 0.02); }
  int integer(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1)); }

 private:
  std::uint64_t state_;
};

struct Sample {
  std::vector<double> x, y;
};

// The families, in a fixed order: the index and the name go into records.
inline const std::vector<std::string>& names() {
  static const std::vector<std::string> list = {
      "gaussian",          "heavy",          "grid",           "duplicates",
      "third-coincident",  "collinear",      "near-collinear", "signed-zero-y",
      "offset-1e6",        "offset-1e12",    "tiny-spread",    "left-of-zero"};
  return list;
}

inline Sample generate(std::size_t family, int n, std::uint64_t seed) {
  SplitMix64 rng(seed * 1000003ULL + family * 7919ULL + static_cast<std::uint64_t>(n));
  Sample s;
  std::vector<std::pair<double, double>> pool;
  const double slope = 0.5 + rng.uniform(), intercept = rng.gauss();
  for (int i = 0; i < n; ++i) {
    double x = 0.0, y = 0.0;
    switch (family) {
      case 0: x = rng.gauss(); y = rng.gauss(); break;
      case 1: x = rng.heavy(); y = rng.heavy(); break;
      case 2: x = rng.integer(-3, 3); y = rng.integer(-2, 2); break;
      case 3:  // every point drawn from a pool of about n/3 locations
        if (pool.empty() || static_cast<int>(pool.size()) < (n + 2) / 3) {
          // apart: the order of a call's arguments is unspecified, and the
          // second coordinate was drawn first when the records were taken
          const double second = rng.gauss();
          pool.emplace_back(rng.gauss(), second);
        }
        std::tie(x, y) = pool[static_cast<std::size_t>(rng.next() % pool.size())];
        break;
      case 4:
        if (3 * i < n) { x = 0.75; y = -0.5; } else { x = rng.gauss(); y = rng.gauss(); }
        break;
      case 5: { const double t = rng.gauss(); x = 2.0 + t; y = slope * t + intercept; break; }
      case 6: {
        const double t = rng.gauss();
        x = 2.0 + t;
        y = slope * t + intercept + 1e-9 * rng.gauss();
        break;
      }
      case 7: x = rng.gauss(); y = (rng.next() & 1) ? 0.0 : -0.0; if (i % 4 == 3) y = rng.gauss(); break;
      case 8: x = 1e6 + rng.gauss(); y = 1e6 + rng.gauss(); break;
      case 9: x = 1e12 + rng.gauss(); y = -1e12 + rng.gauss(); break;
      case 10: x = 1e-9 * rng.gauss(); y = 1e-9 * rng.gauss(); break;
      default: x = -3.0 + 0.5 * rng.gauss(); y = 10.0 * rng.gauss(); break;
    }
    s.x.push_back(x);
    s.y.push_back(y);
  }
  return s;
}

// Further points for a sample: on, between, level with, above, left of and
// far from the sample points, the origin, and a second coordinate of -0.
inline std::vector<std::pair<double, double>> further_points(const Sample& s, std::size_t on_sample) {
  std::vector<std::pair<double, double>> points;
  const std::size_t n = s.x.size();
  if (n == 0) return {{0.5, 0.5}, {-0.3, 1.0}};
  for (std::size_t k = 0; k < n && k < on_sample; ++k) points.emplace_back(s.x[k], s.y[k]);
  if (on_sample < n) points.emplace_back(s.x[n - 1], s.y[n - 1]);
  double lowest = s.x[0];
  for (double v : s.x) lowest = v < lowest ? v : lowest;
  const std::size_t last = n - 1;
  const double dx = s.x[last] - s.x[0], dy = s.y[last] - s.y[0];
  for (const double t : {0.5, 3.0, -10.0}) points.emplace_back(s.x[0] + t * dx, s.y[0] + t * dy);
  points.emplace_back(s.x[0] + 0.75, s.y[0]);
  points.emplace_back(s.x[last], s.y[last] + 2.0);
  points.emplace_back(lowest - 1.5, s.y[0]);
  points.emplace_back(0.0, 0.0);
  points.emplace_back(s.x[0], -0.0);
  return points;
}

}  // namespace families

#endif
