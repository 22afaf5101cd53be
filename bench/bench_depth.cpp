// Time of pdsample_ and of one pdpoint_ call at several sample sizes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "tolvane.h"

namespace {

// Times the sample routine, which writes the depths and the direction table, and the single-point
// routine, which reads a table filled once before its timed loop. Both benchmarks build their data
// and output arrays ahead of the timing. The seed is fixed, so a given size means the same points
// in both.
struct Sample {
  explicit Sample(std::int32_t size) : n(size), x(size), y(size), dep(size) {
    std::mt19937_64 rng(20261222);
    std::normal_distribution<double> normal;
    for (std::int32_t i = 0; i < n; ++i) {
      x[i] = normal(rng);
      y[i] = normal(rng);
    }
    // The cast comes first in the product so that it is formed in std::size_t, not 32 bits. n =
    // 400 gives 320000 rows, or 2.56 MB for each of the three columns.
    const std::size_t rows = 2 * static_cast<std::size_t>(n) * n;
    med.resize(rows);
    mad.resize(rows);
    angle.resize(rows);
  }
  std::int32_t n;
  std::vector<double> x, y, dep, med, mad, angle;
};

void BM_pdsample(benchmark::State& state) {
  Sample s(static_cast<std::int32_t>(state.range(0)));
  for (auto _ : state) {
    pdsample_(s.x.data(), s.y.data(), &s.n, s.dep.data(), s.med.data(), s.mad.data(),
              s.angle.data());
    benchmark::DoNotOptimize(s.dep.data());
  }
}

void BM_pdpoint(benchmark::State& state) {
  Sample s(static_cast<std::int32_t>(state.range(0)));
  pdsample_(s.x.data(), s.y.data(), &s.n, s.dep.data(), s.med.data(), s.mad.data(),
            s.angle.data());
  double p[2] = {0.25, -0.5};
  double dep = 0.0;
  for (auto _ : state) {
    pdpoint_(p, s.x.data(), s.y.data(), &s.n, &dep, s.med.data(), s.mad.data(),
             s.angle.data());
    benchmark::DoNotOptimize(dep);
  }
}

}  // namespace

BENCHMARK(BM_pdsample)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_pdpoint)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
