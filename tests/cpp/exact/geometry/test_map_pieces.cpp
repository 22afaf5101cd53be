// The depth map found from pieces of the table, without holding it: the
// rows a piece keeps, chunk by chunk and joined, give the rows of the map
// of the whole table, and the entries that sweep arcs into pieces and join
// them give the fit's map, frame and ratings bit for bit, on every sample
// family, in any split and on any number of threads.  Where the pieces
// cannot decide the map, it is the whole table, or the sample is steep (its
// rounding hides more of the envelope than the pieces' margin).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "exact/geometry/map_pieces.h"
#include "exact/table/exact_table.h"
#include "exact/table/rating.h"
#include "exact/table/scaled_sample.h"
#include "exact_fit.h"
#include "exact_samples.h"
#include "tolvane_exact.h"

// The MAD of these fits: the median of the absolute deviations.
constexpr std::int32_t kMedianMad = TOLVANE_EXACT_MAD_MEDIAN;

namespace {

using exact_oracle::Points;
using exact_samples::Family;
using tolvane::geometry::MapPiece;

struct Case {
  Family family;
  int n;
  bool steep = false;  // points on a line in decimals: a MAD tiny beside the coordinates
};

const std::vector<Case> kCases = {
    {Family::gaussian, 1},          {Family::gaussian, 4},
    {Family::gaussian, 61},         {Family::gaussian, 400},
    {Family::heavy_tailed, 120},    {Family::integer_grid, 50},
    {Family::integer_grid, 300},    {Family::duplicates, 31},
    {Family::duplicates, 200},      {Family::coincident_third, 46},
    {Family::collinear, 20},        {Family::line_majority, 26},
    {Family::nearly_collinear, 30, true}, {Family::nearly_collinear_far, 31, true},
    {Family::correlated, 250}};

std::vector<std::int32_t> every_row(std::int32_t rows) {
  std::vector<std::int32_t> all(rows);
  for (std::int32_t r = 0; r < rows; ++r) all[r] = r + 1;
  return all;
}

bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// The table's rows cut into `pieces` runs, each handed to its piece in
// chunks of `chunk` rows, the pieces joined in order.
std::optional<std::vector<std::int32_t>> map_of_pieces(const Points& s,
                                                       const exact_fit::Table& table,
                                                       int pieces, std::size_t chunk) {
  const std::int32_t n = exact_fit::size_of(s);
  const tolvane::exact::ScaledSample scaled(s.x.data(), s.y.data(), n);
  const tolvane::exact::ScaledSample geometry(s.x.data(), s.y.data(), n,
                                              tolvane::exact::ScaledSample::Frame::geometry);
  const tolvane::geometry::MapFrame frame{
      geometry.exponent() - scaled.exponent(),
      tolvane::exact::middle_value(geometry.sample().x, n),
      tolvane::exact::middle_value(geometry.sample().y, n)};
  const std::int32_t rows = table.rows;
  MapPiece all;
  for (int p = 0; p < pieces; ++p) {
    MapPiece piece;
    const std::int32_t begin = rows * p / pieces, end = rows * (p + 1) / pieces;
    for (std::int32_t r = begin; r < end;) {
      const std::int32_t m = std::min<std::int32_t>(end - r, static_cast<std::int32_t>(chunk));
      std::vector<double> part(static_cast<std::size_t>(m) * TOLVANE_EXACT_COLUMNS);
      for (int c = 0; c < TOLVANE_EXACT_COLUMNS; ++c)
        for (std::int32_t k = 0; k < m; ++k) part[c * m + k] = table.data[c * rows + r + k];
      tolvane::geometry::add_rows(piece, tolvane::exact::TableView{part.data(), m}, frame);
      r += m;
    }
    if (p == 0)
      all = std::move(piece);
    else
      tolvane::geometry::append(all, std::move(piece));
  }
  EXPECT_EQ(all.rows, rows);
  const std::optional<std::vector<std::size_t>> found = tolvane::geometry::finish(all);
  if (!found) return std::nullopt;
  std::vector<std::int32_t> index;
  for (const std::size_t k : *found) index.push_back(static_cast<std::int32_t>(all.number[k] + 1));
  return index;
}

TEST(MapPieces, KeepTheRowsOfTheWholeTablesMap) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(exact_samples::name(c.family) + " n=" + std::to_string(c.n));
    const Points s = exact_samples::make(c.family, c.n, 500 + c.n);
    const exact_fit::Fit whole = exact_fit::fit(s);
    for (const int pieces : {1, 3, 8})
      for (const std::size_t chunk : {std::size_t{7}, std::size_t{100}, std::size_t{100000}}) {
        SCOPED_TRACE(std::to_string(pieces) + " pieces, chunks of " + std::to_string(chunk));
        const std::optional<std::vector<std::int32_t>> index =
            map_of_pieces(s, whole.table, pieces, chunk);
        if (index) {
          EXPECT_EQ(*index, whole.index);
        } else if (!c.steep) {
          EXPECT_EQ(whole.index, every_row(whole.table.rows)) << "undecided, yet not all rows";
        }
      }
  }
}

// The fit through the C interface, its table's map rows as a table.
struct Whole {
  std::int32_t rows = 0, map_rows = 0;
  std::vector<double> map, frame, outlyingness, depth;
  std::vector<std::int32_t> index, argmax;
};

Whole whole_fit(const Points& s) {
  const std::int32_t n = exact_fit::size_of(s), threads = 1;
  std::int32_t capacity = 8 * n + 16, status = -1;
  Whole w;
  std::vector<double> table(static_cast<std::size_t>(capacity) * TOLVANE_EXACT_COLUMNS);
  w.index.assign(capacity, 0);
  w.frame.assign(TOLVANE_EXACT_FRAME_SIZE, 0.0);
  w.outlyingness.assign(n, 0.0);
  w.depth.assign(n, 0.0);
  w.argmax.assign(n, 0);
  tolvane_exact_fit(s.x.data(), s.y.data(), &n, &kMedianMad, &threads, &capacity, table.data(),
                    &w.rows, &w.map_rows, w.index.data(), w.frame.data(), w.outlyingness.data(),
                    w.depth.data(), w.argmax.data(), &status);
  EXPECT_EQ(status, TOLVANE_EXACT_OK);
  w.index.resize(w.map_rows);
  for (int c = 0; c < TOLVANE_EXACT_COLUMNS; ++c)
    for (const std::int32_t r : w.index) w.map.push_back(table[c * w.rows + r - 1]);
  return w;
}

// The pieces of the entries, for one call each of arcs first .. first +
// count - 1, as a caller gathers them.
struct Pieces {
  std::int32_t count = 0;
  std::vector<double> piece;
  std::vector<std::int32_t> piece_rows;
  std::vector<std::vector<double>> tables;
  std::vector<std::int32_t> numbers;
};

void sweep_into(Pieces& p, const Points& s, const std::vector<double>& splits,
                std::int32_t arcs, std::int32_t first, std::int32_t count,
                std::int32_t threads) {
  const std::int32_t n = exact_fit::size_of(s);
  std::int32_t capacity = 0, rows = -1, status = -1;
  std::vector<double> table, piece(TOLVANE_EXACT_PIECE_SIZE);
  std::vector<std::int32_t> numbers;
  for (;;) {
    table.assign(static_cast<std::size_t>(capacity) * TOLVANE_EXACT_COLUMNS, 0.0);
    numbers.assign(capacity, 0);
    tolvane_exact_arcs_map(s.x.data(), s.y.data(), &n, &kMedianMad, splits.data(), &arcs, &first,
                           &count, &threads, &capacity, table.data(), &rows, numbers.data(),
                           piece.data(), &status);
    if (status != TOLVANE_EXACT_TABLE_FULL) break;
    ASSERT_GT(rows, capacity);
    capacity = rows;
  }
  ASSERT_EQ(status, TOLVANE_EXACT_OK);
  table.resize(static_cast<std::size_t>(rows) * TOLVANE_EXACT_COLUMNS);
  numbers.resize(rows);
  ++p.count;
  p.piece.insert(p.piece.end(), piece.begin(), piece.end());
  p.piece_rows.push_back(rows);
  p.tables.push_back(table);
  p.numbers.insert(p.numbers.end(), numbers.begin(), numbers.end());
}

struct Joined {
  std::int32_t status = -1, map_rows = -1, table_rows = -1;
  std::vector<double> map, frame, outlyingness, depth;
  std::vector<std::int32_t> index, argmax;
};

Joined join(const Points& s, const Pieces& p, std::int32_t threads) {
  const std::int32_t n = exact_fit::size_of(s);
  std::int32_t total = 0;
  for (const std::int32_t r : p.piece_rows) total += r;
  std::vector<double> table(static_cast<std::size_t>(total) * TOLVANE_EXACT_COLUMNS);
  std::int32_t at = 0;
  for (std::size_t k = 0; k < p.tables.size(); ++k) {
    const std::int32_t rows = p.piece_rows[k];
    for (int c = 0; c < TOLVANE_EXACT_COLUMNS; ++c)
      for (std::int32_t r = 0; r < rows; ++r) table[c * total + at + r] = p.tables[k][c * rows + r];
    at += rows;
  }
  Joined j;
  j.map.assign(static_cast<std::size_t>(total) * TOLVANE_EXACT_COLUMNS, 0.0);
  j.index.assign(total, 0);
  j.frame.assign(TOLVANE_EXACT_FRAME_SIZE, 0.0);
  j.outlyingness.assign(n, 0.0);
  j.depth.assign(n, 0.0);
  j.argmax.assign(n, 0);
  tolvane_exact_join_map(s.x.data(), s.y.data(), &n, &p.count, p.piece.data(),
                         p.piece_rows.data(), table.data(), p.numbers.data(), &threads,
                         j.map.data(), &j.map_rows, j.index.data(), &j.table_rows,
                         j.frame.data(), j.outlyingness.data(), j.depth.data(), j.argmax.data(),
                         &j.status);
  j.map.resize(static_cast<std::size_t>(std::max(j.map_rows, 0)) * TOLVANE_EXACT_COLUMNS);
  j.index.resize(std::max(j.map_rows, 0));
  return j;
}

std::vector<double> split(const Points& s, std::int32_t arcs) {
  const std::int32_t n = exact_fit::size_of(s);
  std::vector<double> splits(2 * (arcs - 1) + 1);
  std::int32_t status = -1;
  tolvane_exact_splits(s.x.data(), s.y.data(), &n, &kMedianMad, &arcs, splits.data(), &status);
  EXPECT_EQ(status, TOLVANE_EXACT_OK);
  return splits;
}

void expect_the_fit(const Joined& j, const Whole& w, bool steep) {
  ASSERT_EQ(j.status, TOLVANE_EXACT_OK);
  if (j.map_rows == 0) {
    if (!steep) {
      EXPECT_EQ(w.index, every_row(w.rows)) << "undecided, yet not all rows";
    }
    return;
  }
  EXPECT_EQ(j.table_rows, w.rows);
  EXPECT_EQ(j.index, w.index);
  EXPECT_TRUE(same_bits(j.map, w.map));
  EXPECT_TRUE(same_bits(j.frame, w.frame));
  EXPECT_TRUE(same_bits(j.outlyingness, w.outlyingness));
  EXPECT_TRUE(same_bits(j.depth, w.depth));
  EXPECT_EQ(j.argmax, w.argmax);
}

TEST(MapPieces, ArcsAndJoinGiveTheFit) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(exact_samples::name(c.family) + " n=" + std::to_string(c.n));
    const Points s = exact_samples::make(c.family, c.n, 500 + c.n);
    const Whole w = whole_fit(s);
    for (const std::int32_t arcs : {1, 3, 8}) {
      SCOPED_TRACE(std::to_string(arcs) + " arcs");
      const std::vector<double> splits = split(s, arcs);
      Pieces one_by_one, at_once;
      for (std::int32_t a = 1; a <= arcs; ++a) sweep_into(one_by_one, s, splits, arcs, a, 1, 1);
      sweep_into(at_once, s, splits, arcs, 1, arcs, 8);
      expect_the_fit(join(s, one_by_one, 1), w, c.steep);
      expect_the_fit(join(s, at_once, 8), w, c.steep);
    }
  }
}

TEST(MapPieces, JoinRefusesPiecesOutOfForm) {
  const Points s = exact_samples::make(Family::gaussian, 200, 9);
  const std::vector<double> splits = split(s, 2);
  Pieces good;
  sweep_into(good, s, splits, 2, 1, 1, 1);
  sweep_into(good, s, splits, 2, 2, 1, 1);
  ASSERT_EQ(join(s, good, 1).status, TOLVANE_EXACT_OK);
  ASSERT_GE(good.piece_rows[0], 2);

  Pieces unordered = good;
  std::swap(unordered.numbers[0], unordered.numbers[1]);
  EXPECT_EQ(join(s, unordered, 1).status, TOLVANE_EXACT_BAD_TABLE);
  Pieces beyond = good;
  beyond.numbers[good.piece_rows[0] - 1] = static_cast<std::int32_t>(good.piece[0]) + 1;
  EXPECT_EQ(join(s, beyond, 1).status, TOLVANE_EXACT_BAD_TABLE);
  Pieces torn = good;
  torn.piece[TOLVANE_EXACT_PIECE_SIZE] = 0.5;  // the second piece's row count
  EXPECT_EQ(join(s, torn, 1).status, TOLVANE_EXACT_BAD_TABLE);
  Pieces foreign = good;
  foreign.tables[1][(TOLVANE_EXACT_MEDIAN1) * good.piece_rows[1]] = 201.0;
  EXPECT_EQ(join(s, foreign, 1).status, TOLVANE_EXACT_BAD_TABLE);
  Pieces none = good;
  none.piece_rows = {0, 0};
  EXPECT_EQ(join(s, none, 1).status, TOLVANE_EXACT_BAD_SIZE);
}

}  // namespace
