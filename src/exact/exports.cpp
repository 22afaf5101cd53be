// The C entry points of the exact depth: convert the arguments and call the
// core; no C++ exception crosses the boundary.
#include <cstdint>
#include <limits>
#include <new>

#include "exact/exact_table.h"
#include "exact/rating.h"
#include "exact/tolvane_exact.h"

namespace {

double depth_of(double outlyingness) { return 1.0 / (1.0 + outlyingness); }

}  // namespace

extern "C" {

void tolvane_exact_sample(const double* x, const double* y, const int32_t* n,
                          const int32_t* capacity, double* table, int32_t* rows,
                          double* outlyingness, double* depth, int32_t* status) {
  *rows = 0;
  if (*n < 1) {
    *status = TOLVANE_EXACT_BAD_SIZE;
    return;
  }
  const tolvane::sweep::Sample sample{x, y, *n};
  std::ptrdiff_t count;
  try {
    count = tolvane::exact::build_table(sample, table, *capacity);
  } catch (const std::bad_alloc&) {
    *status = TOLVANE_EXACT_NO_MEMORY;
    return;
  }
  if (count > std::numeric_limits<int32_t>::max()) count = std::numeric_limits<int32_t>::max();
  *rows = static_cast<int32_t>(count);
  if (count > *capacity) {
    *status = TOLVANE_EXACT_TABLE_FULL;
    return;
  }
  const tolvane::exact::TableView view{table, count};
  const double magnitude = tolvane::exact::sample_magnitude(sample);
  for (int32_t i = 0; i < *n; ++i) {
    outlyingness[i] = tolvane::exact::outlyingness(x[i], y[i], sample, view, magnitude);
    depth[i] = depth_of(outlyingness[i]);
  }
  *status = TOLVANE_EXACT_OK;
}

void tolvane_exact_points(const double* px, const double* py, const int32_t* count,
                          const double* x, const double* y, const int32_t* n,
                          const double* table, const int32_t* rows, double* outlyingness,
                          double* depth) {
  const tolvane::sweep::Sample sample{x, y, *n};
  const tolvane::exact::TableView view{table, *rows};
  const double magnitude = tolvane::exact::sample_magnitude(sample);
  for (int32_t j = 0; j < *count; ++j) {
    outlyingness[j] = tolvane::exact::outlyingness(px[j], py[j], sample, view, magnitude);
    depth[j] = depth_of(outlyingness[j]);
  }
}

}  // extern "C"
