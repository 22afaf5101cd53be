// What the library's own work needs and costs, said once for every host:
// the room of a table, and one model of the code, its constants measured
// against it, which hosts add their own arrays to.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "exact/table/exact_table.h"
#include "tolvane_exact.h"

namespace {

double n_log_n(double n) { return n * std::log2(std::max(n, 2.0)); }

// The sweep follows the ranks that define the median and the MAD, about
// d log d for d distinct points (coincident points move as one); sorting
// and rating all n points add about n log n, far less a point.  The least
// of repeated fits on one pinned thread: Gaussian samples of 3000 to 10^5
// points (0.059 s to 2.56 s, 1.5e-6 to 1.7e-6 s per n log n) and tied ones
// of 10^5 and 3 x 10^5 points on 100 to 4237 distinct points (2e-8 to
// 3e-8 s per n log n beyond their sweep).
constexpr double kSweepSeconds = 1.5e-6, kSortSeconds = 3e-8;

// The sweep's state and the sample's projections in sorted order on each
// thread, and the scaled points of the sample's rating.
constexpr double kSweepBytes = 200.0, kFixedBytes = 1e5, kPointBytes = 17.0;

// A further point: a microsecond and 3 ns a row rated against, from a
// million points against the map of a fit of 2000 points.
constexpr double kPointSeconds = 1e-6, kRowSeconds = 3e-9;

// The rater's reciprocals, blocks and each thread's bounds, 8 bytes a row
// each, and every row's exact vectors, 312 bytes, kept for a table of up to
// 4096 rows when a call rates at least one point for every 8 rows.
constexpr double kRowBytes = 8.0, kVectorBytes = 312.0;
constexpr double kKeptRows = 4096.0, kRowsPerPoint = 8.0;

}  // namespace

extern "C" void tolvane_exact_room(const int32_t* n, int32_t* rows, int32_t* largest) {
  constexpr std::int64_t most = std::numeric_limits<int32_t>::max();
  *rows = static_cast<int32_t>(std::min(tolvane::exact::first_room(*n), most));
  *largest = static_cast<int32_t>(
      (most / TOLVANE_EXACT_COLUMNS - tolvane::exact::kRoomBase) / tolvane::exact::kRoomPerPoint);
}

extern "C" void tolvane_exact_costs(const int32_t* n, const int32_t* distinct,
                                    const int32_t* rows, const double* points,
                                    const int32_t* threads, double* fit_seconds,
                                    double* fit_bytes, double* rating_seconds,
                                    double* rating_bytes) {
  const double size = *n, d = *distinct, r = *rows, count = *points;
  const double t = std::max<int32_t>(*threads, 1);
  *fit_seconds = (kSweepSeconds * n_log_n(d) + kSortSeconds * n_log_n(size)) / t;
  *fit_bytes = t * kSweepBytes * size + kPointBytes * size + kFixedBytes;
  *rating_seconds = count * (kPointSeconds + kRowSeconds * r) / t;
  const bool kept = r <= kKeptRows && count * kRowsPerPoint >= r;
  *rating_bytes = kPointBytes * count + kRowBytes * r * (2.0 + t) +
                  (kept ? kVectorBytes * r : 0.0) + kFixedBytes;
}
