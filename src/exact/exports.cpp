// The C entry points of the exact depth: check the arguments, convert them
// and call the core; no C++ exception crosses the boundary.
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

#include "exact/exact_table.h"
#include "exact/rating.h"
#include "exact/tolvane_exact.h"
#include "geometry/depth_map.h"

namespace {

double depth_of(double outlyingness) { return 1.0 / (1.0 + outlyingness); }

// Rates points against a table view, writing outlyingness, depth and the
// row (from 1) that attains each.
void rate(const double* px, const double* py, std::int32_t count,
          const tolvane::sweep::Sample& sample, const tolvane::exact::TableView& view,
          double* outlyingness, double* depth, std::int32_t* argmax) {
  const double magnitude = tolvane::exact::sample_magnitude(sample);
  for (std::int32_t j = 0; j < count; ++j) {
    const tolvane::exact::Rating r =
        tolvane::exact::outlyingness(px[j], py[j], sample, view, magnitude);
    outlyingness[j] = r.outlyingness;
    depth[j] = depth_of(r.outlyingness);
    argmax[j] = static_cast<std::int32_t>(r.row + 1);
  }
}

}  // namespace

extern "C" {

void tolvane_exact_sample(const double* x, const double* y, const int32_t* n,
                          const int32_t* threads, const int32_t* capacity, double* table,
                          int32_t* rows, int32_t* exponent, double* outlyingness,
                          double* depth, int32_t* argmax, int32_t* status) {
  if (*n < 1 || *threads < 1 || *capacity < 0) {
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
  *exponent = 0;
  // The sample's points are rated through the depth map, the same bits as
  // against the whole table; the attaining rows are the table's.
  const tolvane::exact::TableView view{table, count};
  std::vector<std::ptrdiff_t> kept;
  std::vector<double> map;
  try {
    kept = tolvane::geometry::depth_map(sample, view);
    map.resize(kept.size() * TOLVANE_EXACT_COLUMNS);
  } catch (const std::bad_alloc&) {
    *status = TOLVANE_EXACT_NO_MEMORY;
    return;
  }
  tolvane::geometry::copy_rows(view, kept, map.data());
  rate(x, y, *n, sample,
       tolvane::exact::TableView{map.data(), static_cast<std::ptrdiff_t>(kept.size())},
       outlyingness, depth, argmax);
  for (std::int32_t i = 0; i < *n; ++i) argmax[i] = static_cast<std::int32_t>(kept[argmax[i] - 1] + 1);
  *status = TOLVANE_EXACT_OK;
}

void tolvane_exact_points(const double* px, const double* py, const int32_t* count,
                          const double* x, const double* y, const int32_t* n,
                          const double* table, const int32_t* rows, const int32_t* threads,
                          double* outlyingness, double* depth, int32_t* argmax,
                          int32_t* status) {
  if (*n < 1 || *count < 0 || *threads < 1) {
    *status = TOLVANE_EXACT_BAD_SIZE;
    return;
  }
  const tolvane::sweep::Sample sample{x, y, *n};
  rate(px, py, *count, sample, tolvane::exact::TableView{table, *rows}, outlyingness, depth,
       argmax);
  *status = TOLVANE_EXACT_OK;
}

}  // extern "C"
