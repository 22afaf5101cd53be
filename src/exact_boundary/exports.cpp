// The C entry points of the exact depth: check the arguments, bring the
// sample into its scaled frame and call the core, inside the guard.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "exact/exact_table.h"
#include "exact/geometry_frame.h"
#include "exact_boundary/admission.h"
#include "exact_boundary/guard.h"
#include "exact/point_rating.h"
#include "exact/scaled_sample.h"
#include "exact/table_check.h"
#include "exact/tolvane_exact.h"
#include "sweep/arc_split.h"
#include "geometry/depth_map.h"

namespace {

using tolvane::exact::ScaledSample;
using tolvane::exact_boundary::admission;
using tolvane::exact_boundary::guarded;
using tolvane::exact::TableView;
using tolvane::exact::rate_points;

// Writes a row count that the table may need, capped at what int32 holds:
// false when it exceeds the capacity.
bool fits(std::ptrdiff_t count, std::int32_t capacity, std::int32_t* rows) {
  *rows = static_cast<int32_t>(std::min<std::ptrdiff_t>(count, std::numeric_limits<int32_t>::max()));
  return count <= capacity;
}

// The sample's points (in range by construction) are rated through the
// depth map, the same bits as against the whole table; the attaining rows
// are the table's.  Both in the geometry's frame, as the map entry finds
// it.
void rate_sample(const double* x, const double* y, const ScaledSample& scaled,
                 const TableView& view, std::int32_t threads, double* outlyingness,
                 double* depth, std::int32_t* argmax) {
  const tolvane::exact::GeometryFrame frame(x, y, scaled, view);
  // kept holds 0-based row numbers in increasing order, and row 0 is among them, so the map built
  // below has at least one row.
  const std::vector<std::ptrdiff_t> kept =
      tolvane::geometry::depth_map(frame.sample(), frame.table(), threads);
  // copy_rows stores the map column by column with kept.size() as the stride, so the view handed
  // to rate_points must carry exactly that row count; any other count would read the wrong
  // columns.
  std::vector<double> map(kept.size() * TOLVANE_EXACT_COLUMNS);
  tolvane::geometry::copy_rows(frame.table(), kept, map.data());
  const std::int32_t n = static_cast<std::int32_t>(scaled.sample().n);
  rate_points(x, y, n, frame.scaled(), TableView{map.data(), static_cast<std::ptrdiff_t>(kept.size())},
       threads, outlyingness, depth, argmax);
  // rate_points numbers rows from 1 within the map, while callers expect 1-based rows of the full
  // table. With kept = {0, 4, 9}, an argmax of 2 becomes kept[1] + 1 = 5.
  for (std::int32_t i = 0; i < n; ++i)
    argmax[i] = static_cast<std::int32_t>(kept[argmax[i] - 1] + 1);
}

}  // namespace

extern "C" {

// Builds the table and rates the sample against it in one call. *rows is written even when the
// table does not fit, so a caller can read the count from a TABLE_FULL result and call again with
// that capacity. The exponent and the ratings are written only once the table fits.
void tolvane_exact_sample(const double* x, const double* y, const int32_t* n,
                          const int32_t* threads, const int32_t* capacity, double* table,
                          int32_t* rows, int32_t* exponent, double* outlyingness,
                          double* depth, int32_t* argmax, int32_t* status) {
  guarded(status, [&]() -> std::int32_t {
    // Sizes are tested before any array is touched. A capacity of 0 is accepted: the call can then
    // serve to ask how many rows are needed.
    if (*n < 1 || *threads < 1 || *capacity < 0) return TOLVANE_EXACT_BAD_SIZE;
    const ScaledSample scaled(x, y, *n);
    const std::int32_t scaling = tolvane::exact::status_of(scaled.scaling());
    // The scaled sample may be used only after this test; every entry point here keeps that order.
    if (scaling != TOLVANE_EXACT_OK) return scaling;
    const std::ptrdiff_t count =
        tolvane::exact::build_table(scaled.sample(), *threads, table, *capacity);
    // This return has to precede the rating: count may exceed the capacity, and a view of count
    // rows would then reach past the caller's buffer.
    if (!fits(count, *capacity, rows)) return TOLVANE_EXACT_TABLE_FULL;
    rate_sample(x, y, scaled, TableView{table, count}, *threads, outlyingness, depth, argmax);
    *exponent = scaled.exponent();
    return TOLVANE_EXACT_OK;
  });
}

void tolvane_exact_check(const double* x, const double* y, const int32_t* n,
                         const double* table, const int32_t* rows, int32_t* status) {
  guarded(status, [&]() -> std::int32_t {
    if (*n < 1) return TOLVANE_EXACT_BAD_SIZE;
    const ScaledSample scaled(x, y, *n);
    const std::int32_t scaling = tolvane::exact::status_of(scaled.scaling());
    if (scaling != TOLVANE_EXACT_OK) return scaling;
    // The table is compared with the scaled sample, the same one the builders work from, not with
    // the caller's raw coordinates.
    return tolvane::exact::is_table_of(TableView{table, *rows}, scaled.sample())
               ? TOLVANE_EXACT_OK
               : TOLVANE_EXACT_BAD_TABLE;
  });
}

// Rates arbitrary points against a table the caller supplies. Unlike the sample's own points,
// these can be out of range, so the result of rate_points is turned into a status. The whole table
// is used rather than a reduced map, so argmax needs no renumbering. A count of 0 is accepted.
void tolvane_exact_points(const double* px, const double* py, const int32_t* count,
                          const double* x, const double* y, const int32_t* n,
                          const double* table, const int32_t* rows, const int32_t* threads,
                          double* outlyingness, double* depth, int32_t* argmax,
                          int32_t* status) {
  guarded(status, [&]() -> std::int32_t {
    if (*n < 1 || *count < 0 || *threads < 1) return TOLVANE_EXACT_BAD_SIZE;
    const ScaledSample scaled(x, y, *n);
    const TableView view{table, *rows};
    // Stands in for the separate scaling and table tests of the other entry points, and must pass
    // before the frame is built from the sample and view.
    const std::int32_t admitted = admission(scaled, view);
    if (admitted != TOLVANE_EXACT_OK) return admitted;
    // Rated in the geometry's frame, whose points' range is the widest.
    const tolvane::exact::GeometryFrame frame(x, y, scaled, view);
    return rate_points(px, py, *count, frame.scaled(), frame.table(), *threads, outlyingness, depth,
                argmax)
               ? TOLVANE_EXACT_OK
               : TOLVANE_EXACT_POINT_RANGE;
  });
}

void tolvane_exact_splits(const double* x, const double* y, const int32_t* n,
                          const int32_t* arcs, double* splits, int32_t* status) {
  guarded(status, [&]() -> std::int32_t {
    if (*n < 1 || *arcs < 1) return TOLVANE_EXACT_BAD_SIZE;
    const ScaledSample scaled(x, y, *n);
    const std::int32_t scaling = tolvane::exact::status_of(scaled.scaling());
    if (scaling != TOLVANE_EXACT_OK) return scaling;
    const std::vector<tolvane::sweep::SplitDirection> directions =
        tolvane::sweep::balanced_splits(scaled.sample(), *arcs, 1);
    // Directions are written as interleaved x, y pairs, the layout tolvane_exact_arcs reads back:
    // direction 2 goes to splits[4] and splits[5].
    for (std::size_t j = 0; j < directions.size(); ++j) {
      splits[2 * j] = directions[j].x;
      splits[2 * j + 1] = directions[j].y;
    }
    return TOLVANE_EXACT_OK;
  });
}

// Builds the table rows of a run of consecutive arcs, so that the half-turn can be worked through
// in separate calls. first counts from 1, and all arcs - 1 splits must be supplied even though
// only those bounding the requested arcs are checked.
void tolvane_exact_arcs(const double* x, const double* y, const int32_t* n,
                        const double* splits, const int32_t* arcs, const int32_t* first,
                        const int32_t* count, const int32_t* threads, const int32_t* capacity,
                        double* table, int32_t* rows, int32_t* status) {
  guarded(status, [&]() -> std::int32_t {
    // The range test is written as a subtraction so that first + count cannot overflow. With 8
    // arcs and a count of 2, first = 7 passes (6 > 6 is false) and first = 8 fails (7 > 6).
    if (*n < 1 || *arcs < 1 || *first < 1 || *count < 0 || *first - 1 > *arcs - *count ||
        *threads < 1 || *capacity < 0)
      return TOLVANE_EXACT_BAD_SIZE;
    const ScaledSample scaled(x, y, *n);
    const std::int32_t scaling = tolvane::exact::status_of(scaled.scaling());
    if (scaling != TOLVANE_EXACT_OK) return scaling;
    const tolvane::sweep::Sample& sample = scaled.sample();
    // One arc has no inner split: the vector is then empty and splits is never read.
    std::vector<tolvane::sweep::SplitDirection> directions(*arcs - 1);
    for (std::size_t j = 0; j < directions.size(); ++j)
      directions[j] = {splits[2 * j], splits[2 * j + 1]};
    // The splits that bound the arcs asked for, checked as given and then
    // in the sweep's range.
    const std::ptrdiff_t low = std::max(*first - 2, 0);
    // Split j separates 0-based arcs j and j + 1. For arcs = 8, first = 3, count = 2, low is 1 and
    // high is 4, so splits 1 to 3 are checked. The clamps cover the first and last arcs, which
    // have a split on one side only.
    const std::ptrdiff_t high = std::min<std::ptrdiff_t>(*first - 1 + *count, *arcs - 1);
    if (!tolvane::sweep::increasing_splits({directions.begin() + low,
                                            directions.begin() + std::max(low, high)}))
      return TOLVANE_EXACT_BAD_VALUE;
    const tolvane::sweep::SampleItems points(sample);
    for (std::ptrdiff_t j = low; j < high; ++j) {
      // The converted direction is stored back before the event test, so build_arcs receives
      // exactly the direction that was tested.
      directions[j] = tolvane::exact::split_in_range(directions[j]);
      if (tolvane::sweep::is_event(sample, points, directions[j])) return TOLVANE_EXACT_BAD_VALUE;
    }
    const std::ptrdiff_t total = tolvane::exact::build_arcs(sample, directions, *first - 1,
                                                            *count, *threads, table, *capacity);
    // The total covers just the arcs asked for, so the capacity is per call, not for the whole
    // table.
    return fits(total, *capacity, rows) ? TOLVANE_EXACT_OK : TOLVANE_EXACT_TABLE_FULL;
  });
}

// Finishes what tolvane_exact_sample does in one call, starting from a complete table supplied by
// the caller, such as one assembled from separate runs of arcs.
void tolvane_exact_join(const double* x, const double* y, const int32_t* n, const double* table,
                        const int32_t* rows, const int32_t* threads, int32_t* exponent,
                        double* outlyingness, double* depth, int32_t* argmax,
                        int32_t* status) {
  guarded(status, [&]() -> std::int32_t {
    // At least one row is required because depth_map marks row 0 as kept without looking at the
    // row count.
    if (*n < 1 || *rows < 1 || *threads < 1) return TOLVANE_EXACT_BAD_SIZE;
    const ScaledSample scaled(x, y, *n);
    const std::int32_t scaling = tolvane::exact::status_of(scaled.scaling());
    if (scaling != TOLVANE_EXACT_OK) return scaling;
    const TableView view{table, *rows};
    // The table comes from outside, so it is matched against the sample before the rating relies
    // on it; tolvane_exact_sample skips this because it has just built its own.
    if (!tolvane::exact::is_table_of(view, scaled.sample())) return TOLVANE_EXACT_BAD_TABLE;
    rate_sample(x, y, scaled, view, *threads, outlyingness, depth, argmax);
    *exponent = scaled.exponent();
    return TOLVANE_EXACT_OK;
  });
}

}  // extern "C"
