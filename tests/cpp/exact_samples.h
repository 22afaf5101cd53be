// Sample families for the exact-depth tests, from the tests' own generator
// (splitmix64), so that every platform sees the same points.
#ifndef TOLVANE_TESTS_EXACT_SAMPLES_H
#define TOLVANE_TESTS_EXACT_SAMPLES_H

#include <cstdint>
#include <string>
#include <vector>

#include "exact_oracle.h"

namespace exact_samples {

using exact_oracle::Points;

class SplitMix {
 public:
  explicit SplitMix(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform on (0, 1], in steps of 2^-53.
  double uniform() { return (static_cast<double>(next() >> 11) + 1.0) * 0x1p-53; }
  // Roughly standard normal: the centred sum of twelve uniforms, which
  // needs no mathematical library and so gives the same bits everywhere.
  double normal() {
    double sum = -6.0;
    for (int k = 0; k < 12; ++k) sum += uniform();
    return sum;
  }
  int integer(int low, int high) {
    return low + static_cast<int>(next() % static_cast<std::uint64_t>(high - low + 1));
  }

 private:
  std::uint64_t state_;
};

enum class Family { gaussian, heavy_tailed, integer_grid, duplicates, collinear,
                    line_majority, nearly_collinear, nearly_collinear_far, correlated,
                    coincident_third };

inline std::string name(Family f) {
  switch (f) {
    case Family::gaussian: return "gaussian";
    case Family::heavy_tailed: return "heavy_tailed";
    case Family::integer_grid: return "integer_grid";
    case Family::duplicates: return "duplicates";
    case Family::collinear: return "collinear";
    case Family::line_majority: return "line_majority";
    case Family::nearly_collinear: return "nearly_collinear";
    case Family::nearly_collinear_far: return "nearly_collinear_far";
    case Family::correlated: return "correlated";
    case Family::coincident_third: return "coincident_third";
  }
  return "?";
}

inline Points make(Family f, int n, std::uint64_t seed) {
  SplitMix rng(seed);
  Points s;
  auto put = [&](double x, double y) {
    s.x.push_back(x);
    s.y.push_back(y);
  };
  std::vector<double> base;
  for (int i = 0; i < n; ++i) {
    switch (f) {
      case Family::gaussian: {
        const double x = rng.normal();
        put(x, 0.6 * x + 0.8 * rng.normal());
        break;
      }
      // Each coordinate drawn in its own statement: the order of a call's
      // arguments is unspecified, and the samples must be the same with
      // every compiler (the second coordinate first, as the records were
      // taken).
      case Family::heavy_tailed: {  // the slash distribution: normal / uniform
        const double y = rng.normal() / rng.uniform();
        const double x = rng.normal() / rng.uniform();
        put(x, y);
        break;
      }
      case Family::integer_grid: {
        const double y = rng.integer(-2, 2);
        const double x = rng.integer(-3, 3);
        put(x, y);
        break;
      }
      case Family::duplicates: {  // four distinct points, one of them frequent
        if (base.empty())
          for (int k = 0; k < 8; ++k) base.push_back(rng.integer(-4, 4) * 0.5);
        const int which = rng.integer(0, 5);
        const int k = which > 3 ? 0 : which;
        put(base[2 * k], base[2 * k + 1]);
        break;
      }
      case Family::collinear: {  // all on the line y = 2x + 1, x in quarters
        const double t = rng.integer(-6, 6);
        put(0.25 * t, 0.5 * t + 1.0);
        break;
      }
      case Family::line_majority:  // more than half on the line y = -x + 0.5
        if (2 * i < n + 2) {
          const double t = rng.integer(-8, 8) * 0.25;
          put(t, 0.5 - t);
        } else {
          const double y = 2.0 * rng.normal();
          put(2.0 * rng.normal(), y);
        }
        break;
      case Family::nearly_collinear: {
        const double t = rng.normal();
        put(t, 0.5 * t + 1.0 + 1e-7 * rng.normal());
        break;
      }
      case Family::nearly_collinear_far: {  // far from the origin, 1e-12 off the line
        const double t = rng.normal();
        put(100.0 + t, 50.0 + 0.5 * t + 1e-12 * rng.normal());
        break;
      }
      case Family::correlated: {  // correlation 0.9: the crossings crowd near one direction
        const double x = rng.normal();
        put(x, 0.9 * x + 0.4358898943540674 * rng.normal());
        break;
      }
      case Family::coincident_third:  // every third point at (0.5, -0.25)
        if (i % 3 == 0) {
          put(0.5, -0.25);
        } else {
          const double y = rng.normal();
          put(rng.normal(), y);
        }
        break;
    }
  }
  return s;
}

}  // namespace exact_samples

#endif
