// The peak memory of one exact fit in a process of its own, as a host makes
// it: "guess" gives tolvane_exact_fit the room of 8n + 16 rows (and calls
// again with the rows it reports where that is short), "room" lets
// tolvane_exact_fit_into ask for the table's exact room.  Prints the
// seconds, the table's rows and bytes, and the process's peak resident set
// beside it, for one mode, one library and one n:
//
//   fit_peak LIBRARY guess|room N THREADS
//
// The library is opened by its path, so that a build of an earlier
// revision (without the room entry) can be measured in "guess" beside
// this one; bench/fit_peak.sh runs the modes side by side.
#include <dlfcn.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "gaussian_draws.h"
#include "tolvane_exact.h"

// The MAD of these fits: the median of the absolute deviations.
constexpr std::int32_t kMedianMad = TOLVANE_EXACT_MAD_MEDIAN;

namespace {

using FitEntry = decltype(&tolvane_exact_fit);
using FitIntoEntry = decltype(&tolvane_exact_fit_into);

// Blocks left uninitialised, as a host's arrays that the library fills.
struct Blocks {
  std::unique_ptr<double[]> table;
  std::unique_ptr<std::int32_t[]> index;
  static void* give(void* context, std::int32_t output, std::int32_t count) {
    Blocks& b = *static_cast<Blocks*>(context);
    if (output == TOLVANE_EXACT_ROOM_TABLE) {
      b.table.reset(new double[static_cast<std::size_t>(count) * TOLVANE_EXACT_COLUMNS]);
      return b.table.get();
    }
    b.index.reset(new std::int32_t[static_cast<std::size_t>(count)]);
    return b.index.get();
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: fit_peak LIBRARY guess|room N THREADS\n");
    return 2;
  }
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 2;
  }
  const bool room = std::strcmp(argv[2], "room") == 0;
  const std::int32_t n = std::atoi(argv[3]), threads = std::atoi(argv[4]);
  tolvane_bench::GaussianDraws draws(20261224);
  std::vector<double> x(n), y(n), frame(TOLVANE_EXACT_FRAME_SIZE), outlyingness(n), depth(n);
  std::vector<std::int32_t> argmax(n);
  for (std::int32_t i = 0; i < n; ++i) {
    x[i] = draws.normal();
    y[i] = draws.normal();
  }
  std::int32_t rows = 0, map_rows = 0, status = -1;
  const auto start = std::chrono::steady_clock::now();
  if (room) {
    const auto fit_into = reinterpret_cast<FitIntoEntry>(dlsym(library, "tolvane_exact_fit_into"));
    if (fit_into == nullptr) {
      std::fprintf(stderr, "no tolvane_exact_fit_into in %s\n", argv[1]);
      return 2;
    }
    Blocks blocks;
    fit_into(x.data(), y.data(), &n, &kMedianMad, &threads, &Blocks::give, &blocks, &rows,
             &map_rows, frame.data(), outlyingness.data(), depth.data(), argmax.data(), &status);
  } else {
    const auto fit = reinterpret_cast<FitEntry>(dlsym(library, "tolvane_exact_fit"));
    std::int32_t capacity = 8 * n + 16;
    for (;;) {
      std::unique_ptr<double[]> table(
          new double[static_cast<std::size_t>(capacity) * TOLVANE_EXACT_COLUMNS]);
      std::unique_ptr<std::int32_t[]> index(new std::int32_t[static_cast<std::size_t>(capacity)]);
      fit(x.data(), y.data(), &n, &kMedianMad, &threads, &capacity, table.get(), &rows, &map_rows,
          index.get(), frame.data(), outlyingness.data(), depth.data(), argmax.data(), &status);
      if (status != TOLVANE_EXACT_TABLE_FULL) break;
      capacity = rows;
    }
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  const double table_mb = 1e-6 * rows * TOLVANE_EXACT_COLUMNS * sizeof(double);
  std::printf("%-6s n=%-8d threads=%-2d status=%d %8.2f s rows=%-8d table %7.1f MB peak %7.1f MB\n",
              argv[2], n, threads, status, took.count(), rows, table_mb,
              1e-3 * static_cast<double>(usage.ru_maxrss));
  return status == TOLVANE_EXACT_OK ? 0 : 1;
}
