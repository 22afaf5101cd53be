// Gaussian-like draws for the benchmarks: splitmix64 and centred sums of
// twelve uniforms, the same on every platform.
#ifndef TOLVANE_BENCH_GAUSSIAN_DRAWS_H
#define TOLVANE_BENCH_GAUSSIAN_DRAWS_H

#include <cstdint>

namespace tolvane_bench {

class GaussianDraws {
 public:
  explicit GaussianDraws(std::uint64_t seed) : state_(seed) {}

  double normal() {
    double sum = -6.0;
    for (int k = 0; k < 12; ++k) sum += uniform();
    return sum;
  }

 private:
  double uniform() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<double>((z ^ (z >> 31)) >> 11) * 0x1p-53;
  }

  std::uint64_t state_;
};

}  // namespace tolvane_bench

#endif
