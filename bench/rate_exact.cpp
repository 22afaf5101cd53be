// One further point per call against a fit's depth map, from the kept
// frame (tolvane_exact_rate) beside the entry that works the frame out
// afresh from the sample (tolvane_exact_points), and the fit with its map
// (tolvane_exact_fit) beside the fit followed by the map entry, as hosts
// made it before: seconds side by side for Gaussian samples.
//
//   rate_exact [--threads T] [n ...]      defaults: 8 threads, 100000 1000000
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gaussian_draws.h"
#include "tolvane_exact.h"

// The MAD of these fits: the median of the absolute deviations.
constexpr std::int32_t kMedianMad = TOLVANE_EXACT_MAD_MEDIAN;

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Fit {
  std::vector<double> x, y, table, map, frame, outlyingness, depth;
  std::vector<std::int32_t> index, argmax;
  std::int32_t n = 0, rows = 0, map_rows = 0;
};

void check(std::int32_t status, const char* what) {
  if (status == TOLVANE_EXACT_OK) return;
  std::fprintf(stderr, "%s: status %d\n", what, status);
  std::exit(1);
}

// The fit, with the seconds it took.
double fit(Fit& f, std::int32_t threads) {
  std::int32_t capacity = 8 * f.n + 16, status = 0;
  f.table.resize(static_cast<std::size_t>(capacity) * TOLVANE_EXACT_COLUMNS);
  f.index.resize(capacity);
  f.frame.resize(TOLVANE_EXACT_FRAME_SIZE);
  f.outlyingness.resize(f.n);
  f.depth.resize(f.n);
  f.argmax.resize(f.n);
  const Clock::time_point start = Clock::now();
  tolvane_exact_fit(f.x.data(), f.y.data(), &f.n, &kMedianMad, &threads, &capacity, f.table.data(),
                    &f.rows, &f.map_rows, f.index.data(), f.frame.data(), f.outlyingness.data(),
                    f.depth.data(), f.argmax.data(), &status);
  const double seconds = since(start);
  check(status, "tolvane_exact_fit");
  f.map.resize(static_cast<std::size_t>(f.map_rows) * TOLVANE_EXACT_COLUMNS);
  for (int c = 0; c < TOLVANE_EXACT_COLUMNS; ++c)
    for (std::int32_t k = 0; k < f.map_rows; ++k)
      f.map[c * f.map_rows + k] = f.table[c * f.rows + f.index[k] - 1];
  return seconds;
}

// Seconds of the second map build that hosts made after the fit.
double second_map(const Fit& f) {
  std::vector<double> map(static_cast<std::size_t>(f.rows) * TOLVANE_EXACT_COLUMNS);
  std::vector<std::int32_t> index(f.rows);
  std::int32_t map_rows = 0, status = 0;
  const Clock::time_point start = Clock::now();
  tolvane_exact_map(f.x.data(), f.y.data(), &f.n, f.table.data(), &f.rows, &f.rows, map.data(),
                    &map_rows, index.data(), &status);
  const double seconds = since(start);
  check(status, "tolvane_exact_map");
  return seconds;
}

// The median seconds of one call for one point, over `calls` points.
template <class Call>
double per_call(int calls, const Call& call) {
  std::vector<double> seconds;
  tolvane_bench::GaussianDraws draws(7);
  for (int k = 0; k < calls; ++k) {
    const double px = 2.0 * draws.normal(), py = 2.0 * draws.normal();
    const Clock::time_point start = Clock::now();
    call(px, py);
    seconds.push_back(since(start));
  }
  std::nth_element(seconds.begin(), seconds.begin() + calls / 2, seconds.end());
  return seconds[calls / 2];
}

}  // namespace

int main(int argc, char** argv) {
  std::int32_t threads = 8;
  std::vector<std::int32_t> sizes;
  for (int a = 1; a < argc; ++a) {
    if (std::strcmp(argv[a], "--threads") == 0 && a + 1 < argc) {
      threads = std::atoi(argv[++a]);
    } else {
      sizes.push_back(std::atoi(argv[a]));
    }
  }
  if (sizes.empty()) sizes = {100000, 1000000};
  std::printf("%9s %8s %6s %9s %10s %12s %12s\n", "n", "rows", "map", "fit s", "2nd map s",
              "points us", "rate us");
  for (const std::int32_t n : sizes) {
    Fit f;
    f.n = n;
    tolvane_bench::GaussianDraws draws(20261224);
    for (std::int32_t i = 0; i < n; ++i) {
      f.x.push_back(draws.normal());
      f.y.push_back(draws.normal());
    }
    const double fit_seconds = fit(f, threads);
    const double map_seconds = second_map(f);
    const std::int32_t one = 1, single = 1;
    double o = 0, d = 0;
    std::int32_t row = 0, status = 0;
    const double afresh = per_call(200, [&](double px, double py) {
      tolvane_exact_points(&px, &py, &single, f.x.data(), f.y.data(), &f.n, f.map.data(),
                           &f.map_rows, &one, &o, &d, &row, &status);
    });
    check(status, "tolvane_exact_points");
    const double kept = per_call(2000, [&](double px, double py) {
      tolvane_exact_rate(&px, &py, &single, f.x.data(), f.y.data(), &f.n, f.frame.data(),
                         f.map.data(), &f.map_rows, &one, &o, &d, &row, &status);
    });
    check(status, "tolvane_exact_rate");
    std::printf("%9d %8d %6d %9.3f %10.3f %12.1f %12.1f\n", n, f.rows, f.map_rows, fit_seconds,
                map_seconds, 1e6 * afresh, 1e6 * kept);
  }
  return 0;
}
