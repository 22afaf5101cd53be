// Time of the exact depth: all sample points of Gaussian samples, and one
// further point against the exact table of R's 'faithful' data.  The table
// rows per sample are reported as the counter "rows".
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "faithful.h"
#include "gaussian_draws.h"
#include "tolvane_exact.h"

// The MAD of these fits: the median of the absolute deviations.
constexpr std::int32_t kMedianMad = TOLVANE_EXACT_MAD_MEDIAN;

namespace {

// A Gaussian-like sample, the same on every platform.
struct Sample {
  explicit Sample(std::int32_t size) : n(size), x(size), y(size) {
    tolvane_bench::GaussianDraws draws(20261222);
    for (std::int32_t i = 0; i < n; ++i) {
      x[i] = draws.normal();
      y[i] = draws.normal();
    }
  }
  Sample(const double* xs, const double* ys, std::int32_t size)
      : n(size), x(xs, xs + size), y(ys, ys + size) {}
  std::int32_t n;
  std::vector<double> x, y;
};

struct Fit {
  explicit Fit(const Sample& s)
      : outlyingness(s.n), depth(s.n), argmax(s.n) {
    std::int32_t capacity = 8 * s.n + 16, status = 0, exponent = 0;
    const std::int32_t one = 1;
    for (;;) {
      table.resize(static_cast<std::size_t>(capacity) * TOLVANE_EXACT_COLUMNS);
      tolvane_exact_sample(s.x.data(), s.y.data(), &s.n, &kMedianMad, &one, &capacity, table.data(),
                           &rows, &exponent, outlyingness.data(), depth.data(), argmax.data(),
                           &status);
      if (status != TOLVANE_EXACT_TABLE_FULL) break;
      capacity = rows;
    }
  }
  std::vector<double> table, outlyingness, depth;
  std::vector<std::int32_t> argmax;
  std::int32_t rows = 0;
};

void BM_exact_sample(benchmark::State& state) {
  const Sample s(static_cast<std::int32_t>(state.range(0)));
  std::int32_t rows = 0;
  for (auto _ : state) {
    // Built inside the loop, so allocating the table and result vectors counts towards the
    // measured time, as does a second call after a short guess.
    Fit fit(s);
    rows = fit.rows;
    benchmark::DoNotOptimize(fit.depth.data());
  }
  state.counters["rows"] = rows;
  // A ratio that stays level as n grows shows a table that grows linearly with the sample.
  state.counters["rows_per_n"] = static_cast<double>(rows) / s.n;
}

void BM_exact_point_faithful(benchmark::State& state) {
  std::vector<double> xs, ys;
  for (const auto& eruption : tolvane_bench::kFaithful) {
    xs.push_back(eruption.first);
    ys.push_back(eruption.second);
  }
  const Sample s(xs.data(), ys.data(), static_cast<std::int32_t>(xs.size()));
  const Fit fit(s);
  // Points across the data's range, one call each.
  std::vector<double> px, py;
  // A 16 by 16 grid of 256 points, from (1.5, 43) to (5.2, 97) with both ends included.
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < 16; ++j) {
      px.push_back(1.5 + 3.7 * i / 15.0);
      py.push_back(43.0 + 54.0 * j / 15.0);
    }
  // Passed twice below, as the number of points and as the number of threads.
  const std::int32_t one = 1;
  double outlyingness = 0.0, depth = 0.0;
  std::int32_t argmax = 0, status = 0;
  std::size_t k = 0;
  for (auto _ : state) {
    tolvane_exact_points(&px[k], &py[k], &one, s.x.data(), s.y.data(), &s.n, fit.table.data(),
                         &fit.rows, &one, &outlyingness, &depth, &argmax, &status);
    benchmark::DoNotOptimize(depth);
    // Steps through the grid and wraps from 255 to 0, so the reported time averages over near and
    // far points instead of resting on one position.
    k = (k + 1) % px.size();
  }
  state.counters["rows"] = fit.rows;
}

}  // namespace

// The lines that hold most of a sample of rounded data: n points drawn
// from 10 distinct values on a 2 x 5 grid, in a fixed order.
void BM_exact_lines_of_rounded_data(benchmark::State& state) {
  const std::int32_t n = static_cast<std::int32_t>(state.range(0));
  std::vector<double> x(n), y(n);
  for (std::int32_t i = 0; i < n; ++i) {
    const std::uint32_t k = (static_cast<std::uint32_t>(i) * 2654435761u) >> 28;
    x[i] = k % 2;
    y[i] = (k / 2) % 5;
  }
  const std::int32_t capacity = 64;
  std::vector<std::int32_t> sizes(capacity), off(n);
  std::int32_t count = 0, status = 0;
  double ends[4];
  for (auto _ : state) {
    tolvane_exact_lines(x.data(), y.data(), &n, &capacity, sizes.data(), &count, off.data(), ends,
                        &status);
    if (status != TOLVANE_EXACT_OK) state.SkipWithError("lines refused");
  }
  state.counters["lines"] = count;
}

BENCHMARK(BM_exact_sample)->Arg(100)->Arg(272)->Arg(1000)->Arg(1001)->Unit(benchmark::kMillisecond);
// The iteration count is fixed at one because the library would otherwise choose it, and each
// iteration is a whole fit.
BENCHMARK(BM_exact_sample)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_exact_point_faithful)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_exact_lines_of_rounded_data)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
