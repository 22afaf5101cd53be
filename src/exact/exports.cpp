// The C entry points of the exact depth: check the arguments, convert them
// and call the core; no C++ exception crosses the boundary.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

#include "exact/exact_table.h"
#include "exact/parallel.h"
#include "exact/rating.h"
#include "exact/tolvane_exact.h"
#include "sweep/arc_split.h"
#include "geometry/depth_map.h"

namespace {

// An outlyingness of 0 gives depth 1, 3 gives 0.25, and +infinity, from a row whose MAD vanishes,
// gives exactly 0, so no case needs a branch.
double depth_of(double outlyingness) { return 1.0 / (1.0 + outlyingness); }

// Points per task when rating is spread over threads.
constexpr std::ptrdiff_t kPointsPerTask = 64;

// Rates points against a table view on up to `threads` threads, writing
// outlyingness, depth and the row (from 1) that attains each.
void rate(const double* px, const double* py, std::int32_t count,
          const tolvane::sweep::Sample& sample, const tolvane::exact::TableView& view,
          std::int32_t threads, double* outlyingness, double* depth, std::int32_t* argmax) {
  // Built once, before the tasks start, and shared by them: outlyingness() is const and keeps its
  // working values in the vector passed to it.
  const tolvane::exact::Rater rater(sample, view);
  // Rounded up so that a partial block gets its own task: 130 points give 193 / 64 = 3 tasks, the
  // last clipped below to points 128 and 129. With no points there are no tasks.
  const std::ptrdiff_t tasks = (count + kPointsPerTask - 1) / kPointsPerTask;
  tolvane::exact::run_parallel(tasks, threads, [&](std::ptrdiff_t task) {
    const std::ptrdiff_t end = std::min<std::ptrdiff_t>(count, (task + 1) * kPointsPerTask);
    // One buffer per task: its storage is reused from point to point, and no two tasks write to
    // the same one.
    std::vector<double> upper;
    for (std::ptrdiff_t j = task * kPointsPerTask; j < end; ++j) {
      const tolvane::exact::Rating r = rater.outlyingness(px[j], py[j], upper);
      outlyingness[j] = r.outlyingness;
      depth[j] = depth_of(r.outlyingness);
      argmax[j] = static_cast<std::int32_t>(r.row + 1);
    }
  });
}

// Writes a row count that the table may need, capped at what int32 holds:
// false when it exceeds the capacity.
bool fits(std::ptrdiff_t count, std::int32_t capacity, std::int32_t* rows) {
  *rows = static_cast<int32_t>(std::min<std::ptrdiff_t>(count, std::numeric_limits<int32_t>::max()));
  // Compares the uncapped count, so a table too long for int32 is still refused. The count has
  // been written by then in either case, which tells the caller the capacity to come back with.
  return count <= capacity;
}

// The sample's points are rated through the depth map, the same bits as
// against the whole table; the attaining rows are the table's.  Returns the
// status.
std::int32_t rate_sample(const tolvane::sweep::Sample& sample,
                         const tolvane::exact::TableView& view, std::int32_t threads,
                         double* outlyingness, double* depth, std::int32_t* argmax) {
  // Declared outside the try block because the row translation after it still needs the list.
  std::vector<std::ptrdiff_t> kept;
  std::vector<double> map;
  try {
    kept = tolvane::geometry::depth_map(sample, view);
    map.resize(kept.size() * TOLVANE_EXACT_COLUMNS);
    tolvane::geometry::copy_rows(view, kept, map.data());
    // The view takes the copy's own row count, since that is the stride between its columns. The
    // argmax written here numbers rows of the copy, not of the table.
    rate(sample.x, sample.y, static_cast<std::int32_t>(sample.n), sample,
         tolvane::exact::TableView{map.data(), static_cast<std::ptrdiff_t>(kept.size())},
         threads, outlyingness, depth, argmax);
  } catch (const std::bad_alloc&) {
    return TOLVANE_EXACT_NO_MEMORY;
  }
  // From a row of the copy to a row of the table, both from 1: with kept = {0, 4, 9}, an argmax of
  // 2 reads kept[1] = 4 and becomes 5.
  for (std::ptrdiff_t i = 0; i < sample.n; ++i)
    argmax[i] = static_cast<std::int32_t>(kept[argmax[i] - 1] + 1);
  return TOLVANE_EXACT_OK;
}

}  // namespace

extern "C" {

// Builds the whole table, then rates the sample's own points against it. The rating starts only
// once the table fits, so on any earlier return outlyingness, depth and argmax are untouched and
// only status, and for a full table rows, has been set.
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
    // A count above the capacity comes back with table unwritten, so a capacity of 0 asks for the
    // size alone, at the cost of a full sweep.
    count = tolvane::exact::build_table(sample, *threads, table, *capacity);
  } catch (const std::bad_alloc&) {
    *status = TOLVANE_EXACT_NO_MEMORY;
    return;
  }
  if (!fits(count, *capacity, rows)) {
    *status = TOLVANE_EXACT_TABLE_FULL;
    return;
  }
  *exponent = 0;
  *status = rate_sample(sample, tolvane::exact::TableView{table, count}, *threads, outlyingness,
                        depth, argmax);
}

// Rates arbitrary points against every row of a finished table, so argmax needs no translation.
// The table must belong to this same sample in the same order: its key, median and MAD columns
// hold point numbers that are looked up in x and y.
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
  try {
    rate(px, py, *count, sample, tolvane::exact::TableView{table, *rows}, *threads,
         outlyingness, depth, argmax);
  } catch (const std::bad_alloc&) {
    *status = TOLVANE_EXACT_NO_MEMORY;
    return;
  }
  *status = TOLVANE_EXACT_OK;
}

// First step of a sweep done in pieces: the splits go to tolvane_exact_arcs for each range of
// arcs, and the joined rows to tolvane_exact_join.
void tolvane_exact_splits(const double* x, const double* y, const int32_t* n,
                          const int32_t* arcs, double* splits, int32_t* status) {
  if (*n < 1 || *arcs < 1) {
    *status = TOLVANE_EXACT_BAD_SIZE;
    return;
  }
  const tolvane::sweep::Sample sample{x, y, *n};
  try {
    const std::vector<tolvane::sweep::SplitDirection> directions =
        tolvane::sweep::balanced_splits(sample, *arcs);
    // Split j takes places 2j and 2j + 1, the layout that tolvane_exact_arcs reads back.
    for (std::size_t j = 0; j < directions.size(); ++j) {
      splits[2 * j] = directions[j].x;
      splits[2 * j + 1] = directions[j].y;
    }
  } catch (const std::bad_alloc&) {
    *status = TOLVANE_EXACT_NO_MEMORY;
    return;
  }
  *status = TOLVANE_EXACT_OK;
}

// Sweeps arcs first .. first + count - 1, numbered from 1. The piece is stored by columns with its
// own row count as stride, so pieces must be joined column by column, in arc order.
void tolvane_exact_arcs(const double* x, const double* y, const int32_t* n,
                        const double* splits, const int32_t* arcs, const int32_t* first,
                        const int32_t* count, const int32_t* threads, const int32_t* capacity,
                        double* table, int32_t* rows, int32_t* status) {
  // The range test subtracts rather than forming first + count, which could overflow int32. With 4
  // arcs and first = 3, a count of 2 passes (2 > 2 is false) and 3 does not.
  if (*n < 1 || *arcs < 1 || *first < 1 || *count < 0 || *first - 1 > *arcs - *count ||
      *threads < 1 || *capacity < 0) {
    *status = TOLVANE_EXACT_BAD_SIZE;
    return;
  }
  const tolvane::sweep::Sample sample{x, y, *n};
  std::ptrdiff_t total;
  try {
    // A single arc has no splits, and the array is then not read.
    std::vector<tolvane::sweep::SplitDirection> directions(*arcs - 1);
    for (std::size_t j = 0; j < directions.size(); ++j)
      directions[j] = {splits[2 * j], splits[2 * j + 1]};
    // The splits that bound the arcs asked for.
    const std::ptrdiff_t low = std::max(*first - 2, 0);
    // One past the last bounding split, counted from 0. Of 4 arcs, arc 2 alone gives low = 0 and
    // high = 2, both its ends; arc 4 gives low = 2 and high = 3, as it ends at t = pi and not at a
    // split.
    const std::ptrdiff_t high = std::min<std::ptrdiff_t>(*first - 1 + *count, *arcs - 1);
    // Splits that bound none of the requested arcs are not checked here.
    if (low < high && !tolvane::sweep::valid_splits(sample, {directions.begin() + low,
                                                              directions.begin() + high})) {
      *status = TOLVANE_EXACT_BAD_VALUE;
      return;
    }
    total = tolvane::exact::build_arcs(sample, directions, *first - 1, *count, *threads, table,
                                       *capacity);
  } catch (const std::bad_alloc&) {
    *status = TOLVANE_EXACT_NO_MEMORY;
    return;
  }
  *status = fits(total, *capacity, rows) ? TOLVANE_EXACT_OK : TOLVANE_EXACT_TABLE_FULL;
}

// Last step of a sweep done in pieces: rates the sample as tolvane_exact_sample does, but on a
// table the caller has joined. It must hold the rows of all arcs, with columns exactly rows apart.
void tolvane_exact_join(const double* x, const double* y, const int32_t* n, const double* table,
                        const int32_t* rows, const int32_t* threads, double* outlyingness,
                        double* depth, int32_t* argmax, int32_t* status) {
  if (*n < 1 || *rows < 1 || *threads < 1) {
    *status = TOLVANE_EXACT_BAD_SIZE;
    return;
  }
  const tolvane::sweep::Sample sample{x, y, *n};
  *status =
      rate_sample(sample, tolvane::exact::TableView{table, *rows}, *threads, outlyingness, depth,
                  argmax);
}

}  // extern "C"
