// The C entry points of the exact depth: check the arguments, bring the
// sample into its scaled frame and call the core, inside the guard.
#include <cstdint>
#include <limits>
#include <vector>

#include "exact/entries/admission.h"
#include "exact/entries/arc_call.h"
#include "exact/entries/guard.h"
#include "exact/entries/mad_option.h"
#include "exact/geometry/depth_map.h"
#include "exact/sweep/arc_split.h"
#include "exact/table/exact_table.h"
#include "exact/table/fit_frame.h"
#include "exact/table/geometry_frame.h"
#include "exact/table/point_rating.h"
#include "exact/table/rating.h"
#include "exact/table/scaled_sample.h"
#include "exact/table/table_check.h"
#include "tolvane_exact.h"

namespace {

using tolvane::exact::FitFrame;
using tolvane::exact::rate_points;
using tolvane::exact::Rater;
using tolvane::exact::ScaledSample;
using tolvane::exact::TableView;
using tolvane::exact_boundary::admission;
using tolvane::exact_boundary::guarded;
using tolvane::exact_boundary::with_mad;
using tolvane::exact_boundary::write_rows;

using tolvane::exact::TableRoom;

// The caller's table of `capacity` rows, as the room of a table that fits;
// `refused` where it does not.
TableRoom within(double* table, std::int32_t capacity, bool& refused) {
  // The flag is captured by reference and set when the room is called, so it must outlive the
  // returned function; the entries keep it as a local of the guarded body. A table of exactly
  // `capacity` rows still fits: with a capacity of 10, 10 rows get the caller's block, while 11
  // get nullptr and set `refused`.
  return [table, capacity, &refused](std::ptrdiff_t rows) {
    refused = rows > capacity;
    return refused ? nullptr : table;
  };
}

// A room function's block for `count` elements of `output`, or nullptr
// where the count is beyond int32 (set `beyond` then) or the caller has
// none.
void* asked(tolvane_exact_room_fn room, void* context, std::int32_t output, std::ptrdiff_t count,
            bool& beyond) {
  // Tested before the narrowing cast, so the caller's function is not asked for a wrapped count.
  // 2147483647 elements are still asked for; 2147483648 set `beyond` and skip the call.
  beyond = count > std::numeric_limits<int32_t>::max();
  return beyond ? nullptr : room(context, output, static_cast<std::int32_t>(count));
}

// The table's room from a room function; `refused` where it gives no block
// for rows to write, or their count is beyond int32 (`beyond`).
TableRoom from(tolvane_exact_room_fn room, void* context, bool& beyond, bool& refused) {
  return [room, context, &beyond, &refused](std::ptrdiff_t rows) {
    double* table =
        static_cast<double*>(asked(room, context, TOLVANE_EXACT_ROOM_TABLE, rows, beyond));
    // A nullptr for zero rows is no refusal, as there is nothing to write. A count beyond int32
    // sets both flags, which lets an entry tell a size it cannot express from memory it was not
    // given.
    refused = beyond || (table == nullptr && rows > 0);
    return table;
  };
}

// The sample's points (in range by construction) are rated through the
// depth map, the same bits as against the whole table; the attaining rows
// are the table's.  Both in the geometry's frame, as the map entry finds
// it.  Returns the map's rows (from 0) and the frame that rates further
// points.
struct SampleRating {
  // Indices into the full table, not into the compact copy of the map's rows that the points are
  // rated against.
  std::vector<std::ptrdiff_t> map;
  // Holds the exponent, range and centre used for the sample, which tolvane_exact_rate loads back
  // to rate further points.
  FitFrame frame;
};
// Picks the map's rows out of the table, copies them into a compact table, rates the n points
// against that copy and then translates the attaining rows back. The callers have had the scaling
// accepted before they come here: fit_sample through with_mad, tolvane_exact_join through
// status_of and is_table_of.
SampleRating rate_sample(const double* x, const double* y, const ScaledSample& scaled,
                         const TableView& view, std::int32_t threads, double* outlyingness,
                         double* depth, std::int32_t* argmax) {
  const tolvane::exact::GeometryFrame geometry(x, y, scaled, view);
  // The inner braces fill FitFrame by position: exponent, range, centre. A change to the order of
  // its fields has to be matched here.
  SampleRating out{tolvane::geometry::depth_map(geometry.sample(), geometry.table(), threads),
                   {scaled.exponent(), geometry.scaled().range(),
                    tolvane::exact::rating_centre(geometry.sample())}};
  // A reference into the result, not a copy, so out.map must stay as it is until the attaining
  // rows have been translated below.
  const std::vector<std::ptrdiff_t>& kept = out.map;
  std::vector<double> map(kept.size() * TOLVANE_EXACT_COLUMNS);
  // Copied from the geometry's table and not from `view`, since the rater below takes its sample
  // from that same frame.
  tolvane::geometry::copy_rows(geometry.table(), kept, map.data());
  const std::int32_t n = static_cast<std::int32_t>(scaled.sample().n);
  // The rater takes the centre from the frame that is returned, so the sample and points rated
  // later through the stored frame use one centre.
  const Rater rater(geometry.sample(),
                    TableView{map.data(), static_cast<std::ptrdiff_t>(kept.size())}, n,
                    out.frame.centre);
  rate_points(x, y, n, geometry.scaled().range(), rater, threads, outlyingness, depth, argmax);
  // The rater numbers rows from 1 within the map, so the value goes through `kept` to a table row,
  // again from 1. With kept = {2, 5, 9} and argmax 2, kept[1] + 1 gives table row 6.
  for (std::int32_t i = 0; i < n; ++i)
    argmax[i] = static_cast<std::int32_t>(kept[argmax[i] - 1] + 1);
  return out;
}

// The map's rows as the C interface numbers them, from 1, and the frame.
void write_map(const SampleRating& rating, int32_t* map_rows, int32_t* index, double* frame) {
  *map_rows = static_cast<int32_t>(rating.map.size());
  // A map of table rows {0, 4, 7} is written as 1, 5, 8; `index` needs room for as many entries as
  // *map_rows says.
  for (std::size_t k = 0; k < rating.map.size(); ++k)
    index[k] = static_cast<int32_t>(rating.map[k] + 1);
  tolvane::exact::store(rating.frame, frame);
}

// The table, written where its room says, and the sample's ratings, or
// the status that stops them (`refusal` where the room is `refused`).
std::int32_t fit_sample(const double* x, const double* y, const int32_t* n, const int32_t* mad,
                        const int32_t* threads, const TableRoom& room, const bool& refused,
                        std::int32_t refusal,
                        int32_t* rows, int32_t* exponent, double* outlyingness, double* depth,
                        int32_t* argmax, SampleRating& rating) {
  // Tested before anything reads x or y, because the scaled sample is built from *n points and the
  // sweep runs on *threads threads.
  if (*n < 1 || *threads < 1) return TOLVANE_EXACT_BAD_SIZE;
  const ScaledSample scaled(x, y, *n);
  tolvane::sweep::Sample sample{};
  // with_mad fills `sample` from the scaled points and the caller's option; unless it returns OK
  // the sweep must not use it.
  const std::int32_t admitted = with_mad(scaled, mad, sample);
  if (admitted != TOLVANE_EXACT_OK) return admitted;
  double* table = nullptr;
  // The row count is known only inside build_table, so it asks for its block through this lambda,
  // which also keeps the pointer in `table` for the rating below.
  const std::ptrdiff_t count = tolvane::exact::build_table(
      sample, *threads, [&](std::ptrdiff_t needed) { return table = room(needed); });
  // Written before the refusal is looked at, so a caller whose table was too small still learns
  // how many rows are needed and can call again with that capacity.
  write_rows(count, rows);
  // `refused` is a reference because the room sets it during build_table; passed by value it would
  // still hold false from before the call. Without this return the rating would read a table that
  // was not written.
  if (refused) return refusal;
  rating = rate_sample(x, y, scaled, TableView{table, count}, *threads, outlyingness, depth,
                       argmax);
  *exponent = scaled.exponent();
  return TOLVANE_EXACT_OK;
}

// The rows of arcs first .. first + count - 1, written where their room
// says, or the status that stops them.
std::int32_t sweep_arcs(const double* x, const double* y, const int32_t* n, const int32_t* mad,
                        const double* splits, const int32_t* arcs, const int32_t* first,
                        const int32_t* count, const int32_t* threads, const TableRoom& room,
                        const bool& refused, std::int32_t refusal, int32_t* rows) {
  // The arc range is tested without forming first + count, which could overflow. With 8 arcs,
  // first = 6 and count = 3 pass (5 > 5 is false) and cover arcs 6 to 8; first = 7 fails (6 > 5).
  // The earlier tests come first so that neither subtraction can overflow. A count of 0 is
  // allowed.
  if (*n < 1 || *arcs < 1 || *first < 1 || *count < 0 || *first - 1 > *arcs - *count ||
      *threads < 1)
    return TOLVANE_EXACT_BAD_SIZE;
  const ScaledSample scaled(x, y, *n);
  tolvane::sweep::Sample sample{};
  const std::int32_t admitted = with_mad(scaled, mad, sample);
  if (admitted != TOLVANE_EXACT_OK) return admitted;
  // Built once from the admitted sample and shared by the reading of the directions and by the
  // sweep.
  const tolvane::sweep::SampleItems points(sample);
  std::vector<tolvane::sweep::SplitDirection> directions;
  // Turns the caller's splits into the directions that bound the wanted arcs; a status other than
  // OK ends the call before the room is asked for a block.
  const std::int32_t given = tolvane::exact_boundary::arc_directions(
      sample, points, splits, *arcs, *first, *count, directions);
  if (given != TOLVANE_EXACT_OK) return given;
  // The C interface counts arcs from 1 and the core from 0, hence *first - 1.
  const std::ptrdiff_t total =
      tolvane::exact::build_arcs(sample, points, directions, *first - 1, *count, *threads, room);
  // As in fit_sample, the count goes out before the refusal is returned, so the caller can size
  // the next attempt.
  write_rows(total, rows);
  return refused ? refusal : TOLVANE_EXACT_OK;
}

}  // namespace

extern "C" {

// Builds the table in the caller's array and rates the sample in one call. The map and frame that
// fit_sample also produces are dropped with the local `rating`; tolvane_exact_fit is the entry
// that returns them.
void tolvane_exact_sample(const double* x, const double* y, const int32_t* n, const int32_t* mad,
                          const int32_t* threads, const int32_t* capacity, double* table,
                          int32_t* rows, int32_t* exponent, double* outlyingness, double* depth,
                          int32_t* argmax, int32_t* status) {
  guarded(status, [&]() -> std::int32_t {
    // A capacity of 0 passes: a table with rows is then refused as full, yet `rows` reports its
    // size.
    if (*capacity < 0) return TOLVANE_EXACT_BAD_SIZE;
    SampleRating rating;
    bool refused = false;
    return fit_sample(x, y, n, mad, threads, within(table, *capacity, refused), refused,
                      TOLVANE_EXACT_TABLE_FULL, rows, exponent, outlyingness, depth, argmax,
                      rating);
  });
}

// Works as tolvane_exact_sample, but hands out the map's rows and the frame in place of the
// separate exponent.
void tolvane_exact_fit(const double* x, const double* y, const int32_t* n, const int32_t* mad,
                       const int32_t* threads, const int32_t* capacity, double* table,
                       int32_t* rows, int32_t* map_rows, int32_t* index, double* frame,
                       double* outlyingness, double* depth, int32_t* argmax, int32_t* status) {
  guarded(status, [&]() -> std::int32_t {
    if (*capacity < 0) return TOLVANE_EXACT_BAD_SIZE;
    SampleRating rating;
    // fit_sample needs somewhere to write the exponent; here it goes to the caller as part of the
    // frame.
    std::int32_t exponent = 0;
    bool refused = false;
    const std::int32_t fitted =
        fit_sample(x, y, n, mad, threads, within(table, *capacity, refused), refused,
                   TOLVANE_EXACT_TABLE_FULL, rows, &exponent, outlyingness, depth, argmax,
                   rating);
    // After a failure the rating is still empty, so the map and the frame are written only on OK.
    if (fitted == TOLVANE_EXACT_OK) write_map(rating, map_rows, index, frame);
    return fitted;
  });
}

// The counterpart of tolvane_exact_fit for callers that supply memory on demand. The room function
// is asked for the table during the sweep and for the index once the map is known, so it must cope
// with two requests in one call, told apart by their output code.
void tolvane_exact_fit_into(const double* x, const double* y, const int32_t* n, const int32_t* mad,
                            const int32_t* threads, tolvane_exact_room_fn room, void* context,
                            int32_t* rows, int32_t* map_rows, double* frame, double* outlyingness,
                            double* depth, int32_t* argmax, int32_t* status) {
  guarded(status, [&]() -> std::int32_t {
    SampleRating rating;
    std::int32_t exponent = 0;
    bool beyond = false, refused = false;
    const std::int32_t fitted =
        fit_sample(x, y, n, mad, threads, from(room, context, beyond, refused), refused,
                   TOLVANE_EXACT_NO_MEMORY, rows, &exponent, outlyingness, depth, argmax, rating);
    // fit_sample can only report the refusal it was given, NO_MEMORY; where the real reason was a
    // row count beyond int32, `beyond` turns it into BAD_SIZE.
    if (fitted != TOLVANE_EXACT_OK) return beyond ? TOLVANE_EXACT_BAD_SIZE : fitted;
    // The map's size is known only after the rating, so this request cannot be made together with
    // the table's.
    void* index = asked(room, context, TOLVANE_EXACT_ROOM_INDEX,
                        static_cast<std::ptrdiff_t>(rating.map.size()), beyond);
    if (index == nullptr) return TOLVANE_EXACT_NO_MEMORY;
    write_map(rating, map_rows, static_cast<int32_t*>(index), frame);
    return TOLVANE_EXACT_OK;
  });
}

// Computes the frame from the sample alone, with neither a table nor a MAD option, so the
// scaling's own status is tested in place of with_mad.
void tolvane_exact_frame(const double* x, const double* y, const int32_t* n, double* frame,
                         int32_t* status) {
  guarded(status, [&]() -> std::int32_t {
    if (*n < 1) return TOLVANE_EXACT_BAD_SIZE;
    const ScaledSample scaled(x, y, *n);
    const std::int32_t scaling = tolvane::exact::status_of(scaled.scaling());
    if (scaling != TOLVANE_EXACT_OK) return scaling;
    tolvane::exact::store(tolvane::exact::fit_frame(x, y, scaled), frame);
    return TOLVANE_EXACT_OK;
  });
}

// Rates new points from a stored frame and table. Nothing is swept here; `table` and `frame` must
// belong to the sample given in x and y.
void tolvane_exact_rate(const double* px, const double* py, const int32_t* count,
                        const double* x, const double* y, const int32_t* n, const double* frame,
                        const double* table, const int32_t* rows, const int32_t* threads,
                        double* outlyingness, double* depth, int32_t* argmax, int32_t* status) {
  guarded(status, [&]() -> std::int32_t {
    if (*n < 1 || *count < 0 || *threads < 1) return TOLVANE_EXACT_BAD_SIZE;
    const TableView view{table, *rows};
    FitFrame kept;
    // load fills `kept` from the caller's array and reports whether it could. Both tests come
    // before the rater is built, since it works from the frame and the rows.
    if (!tolvane::exact::load(frame, kept) || !tolvane::exact::readable(view, *n))
      return TOLVANE_EXACT_BAD_TABLE;
    const tolvane::exact::FrameRater rating(x, y, kept, view, *count);
    // False from rate_points means that a point lies outside the range the frame can rate, and
    // becomes POINT_RANGE. A count of 0 is accepted.
    return rate_points(px, py, *count, rating.range(), rating.rater(), *threads, outlyingness,
                       depth, argmax)
               ? TOLVANE_EXACT_OK
               : TOLVANE_EXACT_POINT_RANGE;
  });
}

// Scales and admits the sample as a fit does, then compares the caller's table with it under the
// same MAD option. A table made with another option is therefore judged against the wrong sample.
void tolvane_exact_check(const double* x, const double* y, const int32_t* n, const int32_t* mad,
                         const double* table, const int32_t* rows, int32_t* status) {
  guarded(status, [&]() -> std::int32_t {
    if (*n < 1) return TOLVANE_EXACT_BAD_SIZE;
    const ScaledSample scaled(x, y, *n);
    tolvane::sweep::Sample sample{};
    const std::int32_t admitted = with_mad(scaled, mad, sample);
    if (admitted != TOLVANE_EXACT_OK) return admitted;
    return tolvane::exact::is_exact_table_of(TableView{table, *rows}, sample)
               ? TOLVANE_EXACT_OK
               : TOLVANE_EXACT_BAD_TABLE;
  });
}

// Like tolvane_exact_rate but without a stored frame: the scaling and the geometry's frame are
// worked out anew from the sample and table in this call, after admission has accepted the pair.
void tolvane_exact_points(const double* px, const double* py, const int32_t* count,
                          const double* x, const double* y, const int32_t* n,
                          const double* table, const int32_t* rows, const int32_t* threads,
                          double* outlyingness, double* depth, int32_t* argmax,
                          int32_t* status) {
  guarded(status, [&]() -> std::int32_t {
    if (*n < 1 || *count < 0 || *threads < 1) return TOLVANE_EXACT_BAD_SIZE;
    const ScaledSample scaled(x, y, *n);
    const TableView view{table, *rows};
    const std::int32_t admitted = admission(scaled, view);
    if (admitted != TOLVANE_EXACT_OK) return admitted;
    // Rated in the geometry's frame, whose points' range is the widest.
    const tolvane::exact::GeometryFrame frame(x, y, scaled, view);
    return rate_points(px, py, *count, frame.scaled(), frame.table(), *threads, outlyingness,
                       depth, argmax)
               ? TOLVANE_EXACT_OK
               : TOLVANE_EXACT_POINT_RANGE;
  });
}

// Supplies the directions that tolvane_exact_arcs takes as `splits`. Both calls need the same
// sample, MAD option and number of arcs for the arcs to fit together.
void tolvane_exact_splits(const double* x, const double* y, const int32_t* n, const int32_t* mad,
                          const int32_t* arcs, double* splits, int32_t* status) {
  guarded(status, [&]() -> std::int32_t {
    if (*n < 1 || *arcs < 1) return TOLVANE_EXACT_BAD_SIZE;
    const ScaledSample scaled(x, y, *n);
    tolvane::sweep::Sample sample{};
    const std::int32_t admitted = with_mad(scaled, mad, sample);
    if (admitted != TOLVANE_EXACT_OK) return admitted;
    const std::vector<tolvane::sweep::SplitDirection> directions =
        tolvane::sweep::balanced_splits(sample, *arcs, 1);
    // Directions are stored as x, y pairs: direction 3 goes to splits[6] and splits[7].
    for (std::size_t j = 0; j < directions.size(); ++j) {
      splits[2 * j] = directions[j].x;
      splits[2 * j + 1] = directions[j].y;
    }
    return TOLVANE_EXACT_OK;
  });
}

// Sweeps a run of arcs into the caller's array, so that the arcs of one sample can be divided
// between calls. No rating is done here; tolvane_exact_join does it for a whole table.
void tolvane_exact_arcs(const double* x, const double* y, const int32_t* n, const int32_t* mad,
                        const double* splits, const int32_t* arcs, const int32_t* first,
                        const int32_t* count, const int32_t* threads, const int32_t* capacity,
                        double* table, int32_t* rows, int32_t* status) {
  guarded(status, [&]() -> std::int32_t {
    if (*capacity < 0) return TOLVANE_EXACT_BAD_SIZE;
    bool refused = false;
    return sweep_arcs(x, y, n, mad, splits, arcs, first, count, threads,
                      within(table, *capacity, refused), refused, TOLVANE_EXACT_TABLE_FULL, rows);
  });
}

void tolvane_exact_arcs_into(const double* x, const double* y, const int32_t* n, const int32_t* mad,
                             const double* splits, const int32_t* arcs, const int32_t* first,
                             const int32_t* count, const int32_t* threads,
                             tolvane_exact_room_fn room, void* context, int32_t* rows,
                             int32_t* status) {
  guarded(status, [&]() -> std::int32_t {
    bool beyond = false, refused = false;
    const std::int32_t swept =
        sweep_arcs(x, y, n, mad, splits, arcs, first, count, threads,
                   from(room, context, beyond, refused), refused, TOLVANE_EXACT_NO_MEMORY, rows);
    // When `beyond` is set, the sweep has returned NO_MEMORY for a count that no int32 request can
    // express, so the status becomes BAD_SIZE.
    return beyond ? TOLVANE_EXACT_BAD_SIZE : swept;
  });
}

// The second half of a fit, for a table that already exists: it checks the table against the
// sample, then rates the points and writes the map and frame as tolvane_exact_fit does.
void tolvane_exact_join(const double* x, const double* y, const int32_t* n, const double* table,
                        const int32_t* rows, const int32_t* threads, int32_t* exponent,
                        int32_t* map_rows, int32_t* index, double* frame, double* outlyingness,
                        double* depth, int32_t* argmax, int32_t* status) {
  guarded(status, [&]() -> std::int32_t {
    if (*n < 1 || *rows < 1 || *threads < 1) return TOLVANE_EXACT_BAD_SIZE;
    const ScaledSample scaled(x, y, *n);
    const std::int32_t scaling = tolvane::exact::status_of(scaled.scaling());
    if (scaling != TOLVANE_EXACT_OK) return scaling;
    const TableView view{table, *rows};
    // Checked in the sample's scaled frame, which is why the scaling's status has to be settled
    // first.
    if (!tolvane::exact::is_table_of(view, scaled.sample())) return TOLVANE_EXACT_BAD_TABLE;
    write_map(rate_sample(x, y, scaled, view, *threads, outlyingness, depth, argmax), map_rows,
              index, frame);
    *exponent = scaled.exponent();
    return TOLVANE_EXACT_OK;
  });
}

}  // extern "C"
