// The C entries of the fit that keeps only its depth map: arcs swept into
// map pieces, which keep only the rows that can still be the map's, and
// the join of the pieces into the map and the ratings of the sample.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "exact/entries/arc_call.h"
#include "exact/entries/guard.h"
#include "exact/entries/mad_option.h"
#include "exact/geometry/map_pieces.h"
#include "exact/parallel.h"
#include "exact/table/exact_table.h"
#include "exact/table/fit_frame.h"
#include "exact/table/geometry_frame.h"
#include "exact/table/point_rating.h"
#include "exact/table/rating.h"
#include "exact/table/scaled_sample.h"
#include "exact/table/table_check.h"
#include "tolvane_exact.h"

namespace {

using tolvane::exact::ScaledSample;
using tolvane::exact::TableView;
using tolvane::geometry::MapPiece;

// The room for a piece's kept rows that nearly always suffices: a few times
// the map's, which has about sqrt(n) rows in general position (2452 rows
// kept for a map of 2434 at n = 10^6).
constexpr double kKeptBase = 1024.0, kKeptPerRoot = 64.0;

// Rows an arc's sweep hands on at a time: about 3 MB a thread with their
// points and hull, against the sweep's own 150 bytes a point; each chunk
// costs a hull of its points and the kept ones, far less than its sweep.
constexpr std::size_t kChunk = 16384;

// Where the rows' dual points are found, from the sample alone.
tolvane::geometry::MapFrame map_frame(const ScaledSample& table_frame,
                                      const ScaledSample& geometry) {
  const tolvane::sweep::Sample& s = geometry.sample();
  return {geometry.exponent() - table_frame.exponent(),
          tolvane::exact::middle_value(s.x, s.n), tolvane::exact::middle_value(s.y, s.n)};
}

// The piece's summary as the C interface keeps it, and back.
enum { kRows, kTop, kBottom, kError, kInRange = kError + 3 };
static_assert(kInRange + 1 == TOLVANE_EXACT_PIECE_SIZE, "one cell for each part of a piece");

void store_piece(const MapPiece& piece, double* cells) {
  cells[kRows] = static_cast<double>(piece.rows);
  cells[kTop] = piece.top;
  cells[kBottom] = piece.top == 0.0 ? 0.0 : piece.bottom;  // finite for every host
  for (int j = 0; j < 3; ++j) cells[kError + j] = piece.error[j];
  cells[kInRange] = piece.in_range ? 1.0 : 0.0;
}

bool load_piece(const double* cells, MapPiece& piece) {
  const double rows = cells[kRows];
  const double top = cells[kTop], bottom = cells[kBottom];
  if (!(rows >= 0.0 && rows <= std::numeric_limits<std::int32_t>::max()) ||
      rows != std::floor(rows) || !(top >= 0.0) || !std::isfinite(top) ||
      !(top == 0.0 ? bottom == 0.0 : bottom > 0.0 && bottom <= top) ||
      (cells[kInRange] != 0.0 && cells[kInRange] != 1.0))
    return false;
  for (int j = 0; j < 3; ++j)
    if (!(cells[kError + j] >= 0.0) || !std::isfinite(cells[kError + j])) return false;
  piece.rows = static_cast<std::ptrdiff_t>(rows);
  piece.top = cells[kTop];
  piece.bottom = top == 0.0 ? std::numeric_limits<double>::infinity() : bottom;
  for (int j = 0; j < 3; ++j) piece.error[j] = cells[kError + j];
  piece.in_range = cells[kInRange] == 1.0;
  return true;
}


// The map piece of arcs first .. first + count - 1, swept on `threads`
// threads, or the status that refuses the call.
std::int32_t sweep_piece(const double* x, const double* y, const int32_t* n, const int32_t* mad,
                         const double* splits, const int32_t* arcs, const int32_t* first,
                         const int32_t* count, const int32_t* threads, MapPiece& all) {
  if (*n < 1 || *arcs < 1 || *first < 1 || *count < 1 || *first - 1 > *arcs - *count ||
      *threads < 1)
    return TOLVANE_EXACT_BAD_SIZE;
  const ScaledSample scaled(x, y, *n);
  tolvane::sweep::Sample sample{};
  const std::int32_t admitted = tolvane::exact_boundary::with_mad(scaled, mad, sample);
  if (admitted != TOLVANE_EXACT_OK) return admitted;
  const tolvane::sweep::SampleItems points(sample);
  std::vector<tolvane::sweep::SplitDirection> directions;
  const std::int32_t given = tolvane::exact_boundary::arc_directions(
      sample, points, splits, *arcs, *first, *count, directions);
  if (given != TOLVANE_EXACT_OK) return given;
  const ScaledSample geometry(x, y, *n, ScaledSample::Frame::geometry);
  const tolvane::geometry::MapFrame frame = map_frame(scaled, geometry);
  std::vector<MapPiece> pieces(*count);
  tolvane::run_parallel(*count, *threads, [&](std::ptrdiff_t k) {
    tolvane::exact::stream_arc(sample, points, directions, *first - 1 + k, kChunk,
                               [&](const TableView& chunk) {
                                 tolvane::geometry::add_rows(pieces[k], chunk, frame);
                               });
  });
  all = std::move(pieces[0]);
  for (std::size_t k = 1; k < pieces.size(); ++k)
    tolvane::geometry::append(all, std::move(pieces[k]));
  if (all.rows > std::numeric_limits<std::int32_t>::max()) return TOLVANE_EXACT_BAD_SIZE;
  return TOLVANE_EXACT_OK;
}

// The piece's kept rows column by column, their numbers from 1 and its
// summary.
void write_piece(const MapPiece& all, double* table, int32_t* numbers, double* piece) {
  const std::ptrdiff_t kept = static_cast<std::ptrdiff_t>(all.cells.size());
  for (std::ptrdiff_t r = 0; r < kept; ++r) {
    for (int c = 0; c < TOLVANE_EXACT_COLUMNS; ++c) table[c * kept + r] = all.cells[r][c];
    numbers[r] = static_cast<std::int32_t>(all.number[r] + 1);
  }
  store_piece(all, piece);
}

}  // namespace

extern "C" {

void tolvane_exact_arcs_map(const double* x, const double* y, const int32_t* n, const int32_t* mad,
                            const double* splits, const int32_t* arcs, const int32_t* first,
                            const int32_t* count, const int32_t* threads, const int32_t* capacity,
                            double* table, int32_t* rows, int32_t* numbers, double* piece,
                            int32_t* status) {
  tolvane::exact_boundary::guarded(status, [&]() -> std::int32_t {
    if (*capacity < 0) return TOLVANE_EXACT_BAD_SIZE;
    MapPiece all;
    const std::int32_t swept = sweep_piece(x, y, n, mad, splits, arcs, first, count, threads, all);
    if (swept != TOLVANE_EXACT_OK) return swept;
    const std::ptrdiff_t kept = static_cast<std::ptrdiff_t>(all.cells.size());
    tolvane::exact_boundary::write_rows(kept, rows);
    if (kept > *capacity) return TOLVANE_EXACT_TABLE_FULL;
    write_piece(all, table, numbers, piece);
    return TOLVANE_EXACT_OK;
  });
}

void tolvane_exact_arcs_map_into(const double* x, const double* y, const int32_t* n,
                                 const int32_t* mad, const double* splits, const int32_t* arcs,
                                 const int32_t* first, const int32_t* count,
                                 const int32_t* threads, tolvane_exact_room_fn room,
                                 void* context, int32_t* rows, double* piece, int32_t* status) {
  tolvane::exact_boundary::guarded(status, [&]() -> std::int32_t {
    MapPiece all;
    const std::int32_t swept = sweep_piece(x, y, n, mad, splits, arcs, first, count, threads, all);
    if (swept != TOLVANE_EXACT_OK) return swept;
    // at most the rows of the arcs, which fit int32 (checked in the sweep)
    const std::int32_t kept = static_cast<std::int32_t>(all.cells.size());
    void* table = room(context, TOLVANE_EXACT_ROOM_TABLE, kept);
    if (table == nullptr && kept > 0) return TOLVANE_EXACT_NO_MEMORY;
    void* numbers = room(context, TOLVANE_EXACT_ROOM_INDEX, kept);
    if (numbers == nullptr && kept > 0) return TOLVANE_EXACT_NO_MEMORY;
    *rows = kept;
    write_piece(all, static_cast<double*>(table), static_cast<int32_t*>(numbers), piece);
    return TOLVANE_EXACT_OK;
  });
}

void tolvane_exact_map_room(const int32_t* n, int32_t* rows) {
  const double room = kKeptBase + kKeptPerRoot * std::ceil(std::sqrt(std::max(0.0, 1.0 * *n)));
  *rows = static_cast<int32_t>(std::min<double>(room, std::numeric_limits<int32_t>::max()));
}

void tolvane_exact_join_map(const double* x, const double* y, const int32_t* n,
                            const int32_t* pieces, const double* piece,
                            const int32_t* piece_rows, const double* table,
                            const int32_t* numbers, const int32_t* threads, double* map,
                            int32_t* map_rows, int32_t* index, int32_t* table_rows,
                            double* frame, double* outlyingness, double* depth,
                            int32_t* argmax, int32_t* status) {
  tolvane::exact_boundary::guarded(status, [&]() -> std::int32_t {
    if (*n < 1 || *pieces < 1 || *threads < 1) return TOLVANE_EXACT_BAD_SIZE;
    std::int64_t given = 0;
    for (std::int32_t p = 0; p < *pieces; ++p) {
      if (piece_rows[p] < 0) return TOLVANE_EXACT_BAD_SIZE;
      given += piece_rows[p];
    }
    if (given < 1 || given > std::numeric_limits<std::int32_t>::max())
      return TOLVANE_EXACT_BAD_SIZE;
    const ScaledSample scaled(x, y, *n);
    const std::int32_t scaling = tolvane::exact::status_of(scaled.scaling());
    if (scaling != TOLVANE_EXACT_OK) return scaling;
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(given);
    const TableView view{table, count};
    if (!tolvane::exact::well_formed(view, *n)) return TOLVANE_EXACT_BAD_TABLE;
    const ScaledSample geometry(x, y, *n, ScaledSample::Frame::geometry);
    const tolvane::geometry::MapFrame frame_of_points = map_frame(scaled, geometry);
    // Each piece's rows as the arcs kept them, their points found again.
    MapPiece all;
    std::ptrdiff_t r = 0;
    for (std::int32_t p = 0; p < *pieces; ++p) {
      MapPiece next;
      if (!load_piece(piece + p * TOLVANE_EXACT_PIECE_SIZE, next)) return TOLVANE_EXACT_BAD_TABLE;
      if (!next.in_range && piece_rows[p] != 0) return TOLVANE_EXACT_BAD_TABLE;
      const std::ptrdiff_t m = piece_rows[p];
      std::vector<double> cells(m * TOLVANE_EXACT_COLUMNS);
      std::vector<std::ptrdiff_t> kept_numbers(m);
      for (std::ptrdiff_t k = 0; k < m; ++k, ++r) {
        const std::int32_t number = numbers[r];
        if (number < 1 || number > next.rows || (k > 0 && number <= numbers[r - 1]))
          return TOLVANE_EXACT_BAD_TABLE;
        kept_numbers[k] = number - 1;
        for (int c = 0; c < TOLVANE_EXACT_COLUMNS; ++c) cells[c * m + k] = view.at(c, r);
      }
      tolvane::geometry::restore_rows(next, TableView{cells.data(), m}, kept_numbers,
                                      frame_of_points);
      tolvane::geometry::append(all, std::move(next));
    }
    if (all.rows > std::numeric_limits<std::int32_t>::max()) return TOLVANE_EXACT_BAD_SIZE;
    const std::optional<std::vector<std::size_t>> found = tolvane::geometry::finish(all);
    if (!found) {
      *map_rows = 0;
      return TOLVANE_EXACT_OK;
    }
    const std::ptrdiff_t kept = static_cast<std::ptrdiff_t>(found->size());
    std::vector<std::ptrdiff_t> rows_of_map(kept);
    for (std::ptrdiff_t k = 0; k < kept; ++k) {
      const std::size_t at = (*found)[k];
      for (int c = 0; c < TOLVANE_EXACT_COLUMNS; ++c) map[c * kept + k] = all.cells[at][c];
      rows_of_map[k] = all.number[at];
    }
    // The sample rated through the map in the geometry's frame, as the fit
    // rates it; the attaining rows are the table's.
    const TableView map_view{map, kept};
    std::vector<double> scaled_columns;
    tolvane::exact::shift_frame(map_view, frame_of_points.shift, scaled_columns);
    const TableView shifted =
        frame_of_points.shift == 0 ? map_view : map_view.with_scaled(scaled_columns.data());
    const tolvane::exact::FitFrame fitted{scaled.exponent(), geometry.range(),
                                          tolvane::exact::rating_centre(geometry.sample())};
    const tolvane::exact::Rater rater(geometry.sample(), shifted, *n, fitted.centre);
    tolvane::exact::rate_points(x, y, *n, geometry.range(), rater, *threads, outlyingness,
                                depth, argmax);
    for (std::int32_t i = 0; i < *n; ++i)
      argmax[i] = static_cast<std::int32_t>(rows_of_map[argmax[i] - 1] + 1);
    for (std::ptrdiff_t k = 0; k < kept; ++k) index[k] = static_cast<std::int32_t>(rows_of_map[k] + 1);
    *map_rows = static_cast<std::int32_t>(kept);
    *table_rows = static_cast<std::int32_t>(all.rows);
    tolvane::exact::store(fitted, frame);
    return TOLVANE_EXACT_OK;
  });
}

}  // extern "C"
