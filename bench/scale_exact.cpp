// Fit times of the exact depth as n grows, on one thread and on several,
// side by side: seconds, table rows, swaps (crossings, n (n - 1) / 2) per
// second and the speedup over one thread, for independent and correlated
// (0.9) Gaussian samples.
//
//   scale_exact [--threads T1,T2,...] [--one-thread-up-to N] [n ...]
//
// Defaults: 8 threads, one-thread fits up to n = 30000 (beyond, the
// one-thread time is left out: 10^5 takes tens of minutes), sizes 1000
// 10000 30000 100000.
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

// Draws one sample per correlation and size, times it on one thread if n is within the bound, then
// once for each requested thread count. All those fits see the same points, so the speedup
// compares equal work. The swap rate divides the formula n (n - 1) / 2 by the wall time; nothing
// counts swaps during the fit.
struct Sample {
  std::vector<double> x, y;
};

// The same on every platform.
Sample gaussian(std::int32_t n, double correlation) {
  tolvane_bench::GaussianDraws draws(20261224);
  // Mixing two independent draws with weights c and sqrt(1 - c^2) keeps the variance of y at 1 and
  // gives correlation c. For c = 0.9 the second weight is about 0.436.
  const double rest = std::sqrt(1.0 - correlation * correlation);
  Sample s;
  for (std::int32_t i = 0; i < n; ++i) {
    // Drawn in a statement of its own, which fixes the order of the draws: x first, then the
    // independent part of y.
    const double a = draws.normal();
    s.x.push_back(a);
    s.y.push_back(correlation * a + rest * draws.normal());
  }
  return s;
}

struct Timing {
  double seconds;
  std::int32_t rows;
};

Timing fit(const Sample& s, std::int32_t threads) {
  const std::int32_t n = static_cast<std::int32_t>(s.x.size());
  std::int32_t capacity = 6 * n + 16, rows = 0, exponent = 0, status = 0;
  std::vector<double> table, outlyingness(n), depth(n);
  std::vector<std::int32_t> argmax(n);
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    table.resize(static_cast<std::size_t>(capacity) * TOLVANE_EXACT_COLUMNS);
    tolvane_exact_sample(s.x.data(), s.y.data(), &n, &kMedianMad, &threads, &capacity, table.data(),
                         &rows, &exponent, outlyingness.data(), depth.data(), argmax.data(),
                         &status);
    if (status != TOLVANE_EXACT_TABLE_FULL) break;
    capacity = rows;
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  if (status != TOLVANE_EXACT_OK) std::fprintf(stderr, "status %d at n = %d\n", status, n);
  return {took.count(), rows};
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::int32_t> thread_counts;
  long one_thread_up_to = 30000;
  std::vector<std::int32_t> sizes;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) {
      // strtok cuts the argument in place at the commas, so "4,8" yields 4 and then 8. The ++i
      // also keeps the list from being read as a size.
      for (char* part = std::strtok(argv[++i], ","); part; part = std::strtok(nullptr, ","))
        thread_counts.push_back(std::atoi(part));
    } else if (std::strcmp(argv[i], "--one-thread-up-to") == 0 && i + 1 < argc) {
      one_thread_up_to = std::atol(argv[++i]);
    } else {
      sizes.push_back(std::atoi(argv[i]));
    }
  }
  // Defaults apply only when no value was given; sizes on the command line replace the whole list.
  if (sizes.empty()) sizes = {1000, 10000, 30000, 100000};
  if (thread_counts.empty()) thread_counts = {8};
  std::printf("%-10s %7s %7s %10s %9s %8s %10s %9s %8s\n", "sample", "n", "rows", "1 thread",
              "swaps/s", "threads", "time", "swaps/s", "speedup");
  for (const double correlation : {0.0, 0.9}) {
    for (const std::int32_t n : sizes) {
      const Sample s = gaussian(n, correlation);
      // Computed in double, because n = 100000 gives 4999950000, more than 32 bits hold.
      const double swaps = 0.5 * n * (n - 1.0);
      const bool one = n <= one_thread_up_to;
      // The zero timing is only a filler: it is read below only under the same condition, and
      // otherwise the columns keep their "-".
      const Timing single = one ? fit(s, 1) : Timing{0.0, 0};
      for (const std::int32_t threads : thread_counts) {
        const Timing many = fit(s, threads);
        char single_time[32] = "-", single_rate[32] = "-", speedup[32] = "-";
        if (one) {
          std::snprintf(single_time, sizeof single_time, "%.3f s", single.seconds);
          std::snprintf(single_rate, sizeof single_rate, "%.3g", swaps / single.seconds);
          std::snprintf(speedup, sizeof speedup, "%.2f", single.seconds / many.seconds);
        }
        char label[32];
        std::snprintf(label, sizeof label, "rho = %.1f", correlation);
        std::printf("%-10s %7d %7d %10s %9s %8d %8.3f s %9.3g %8s\n", label, n, many.rows,
                    single_time, single_rate, threads, many.seconds, swaps / many.seconds,
                    speedup);
        std::fflush(stdout);
      }
    }
  }
  return 0;
}
