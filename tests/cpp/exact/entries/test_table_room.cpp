// The entries that ask for their room: the fit and the arcs ask once for
// the table, with exactly the rows they then write (every cell of the block
// written, none beyond), the fit then for the map's index and a map piece
// for its rows' numbers; the regions for their vertices and the lines for
// their sizes.  The bits are those of the
// entries given a capacity, on generic, tied and degenerate samples, on
// every thread count from 1 to 8 and for arcs one by one or at once; a room
// refused stops the call with its status.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tolvane_exact.h"
#include "exact_samples.h"

// The MAD of these fits: the median of the absolute deviations.
constexpr std::int32_t kMedianMad = TOLVANE_EXACT_MAD_MEDIAN;

namespace {

using exact_samples::Family;
using exact_samples::Points;

// A NaN whose payload no entry writes, so that a cell left unwritten shows.
const std::uint64_t kUnwritten = 0x7ff4dead5eed0001ull;

// The room function's record: each request in order, its block filled
// with kUnwritten (as many bytes again after it, to catch a write past the
// count asked), and which requests to refuse.
struct Room {
  struct Request {
    std::int32_t output, count;
  };
  std::vector<Request> asked;
  std::vector<std::unique_ptr<std::uint64_t[]>> blocks;
  std::vector<std::size_t> words;
  int refuse = -1;  // the request (from 0) answered with NULL

  static std::size_t bytes_per(std::int32_t output) {
    switch (output) {
      case TOLVANE_EXACT_ROOM_TABLE: return TOLVANE_EXACT_COLUMNS * sizeof(double);
      case TOLVANE_EXACT_ROOM_VERTICES: return 2 * sizeof(double);
      default: return sizeof(std::int32_t);
    }
  }

  static void* give(void* context, std::int32_t output, std::int32_t count) {
    Room& room = *static_cast<Room*>(context);
    room.asked.push_back({output, count});
    if (static_cast<int>(room.asked.size()) - 1 == room.refuse) return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(count) * bytes_per(output);
    const std::size_t total = 2 * ((bytes + 7) / 8) + 1;
    room.blocks.emplace_back(new std::uint64_t[total]);
    for (std::size_t k = 0; k < total; ++k) room.blocks.back()[k] = kUnwritten;
    room.words.push_back(total);
    return room.blocks.back().get();
  }

  // Block k's first `bytes`, and whether the bytes after them are untouched.
  std::vector<unsigned char> bytes_of(std::size_t k, std::size_t bytes, bool& untouched) const {
    const unsigned char* start = reinterpret_cast<const unsigned char*>(blocks[k].get());
    untouched = true;
    const std::uint64_t* after = blocks[k].get() + (bytes + 7) / 8;
    for (const std::uint64_t* w = after; w < blocks[k].get() + words[k]; ++w)
      untouched = untouched && *w == kUnwritten;
    return {start, start + bytes};
  }
};

bool any_unwritten(const std::vector<double>& cells) {
  for (const double c : cells) {
    std::uint64_t bits;
    std::memcpy(&bits, &c, sizeof bits);
    if (bits == kUnwritten) return true;
  }
  return false;
}

std::vector<double> as_doubles(const std::vector<unsigned char>& bytes) {
  std::vector<double> out(bytes.size() / sizeof(double));
  if (!out.empty()) std::memcpy(out.data(), bytes.data(), bytes.size());
  return out;
}

bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

struct Fit {
  std::int32_t status = -1, rows = 0, map_rows = 0;
  std::vector<double> table, frame, outlyingness, depth;
  std::vector<std::int32_t> index, argmax;
};

// The entry given a capacity, with room for every row of these samples.
Fit fit_with_capacity(const Points& s) {
  const std::int32_t n = static_cast<std::int32_t>(s.size()), threads = 1;
  std::int32_t capacity = 8 * n + 16;
  Fit f;
  f.table.resize(static_cast<std::size_t>(capacity) * TOLVANE_EXACT_COLUMNS);
  f.index.resize(capacity);
  f.frame.resize(TOLVANE_EXACT_FRAME_SIZE);
  f.outlyingness.resize(n);
  f.depth.resize(n);
  f.argmax.resize(n);
  tolvane_exact_fit(s.x.data(), s.y.data(), &n, &kMedianMad, &threads, &capacity, f.table.data(),
                    &f.rows, &f.map_rows, f.index.data(), f.frame.data(), f.outlyingness.data(),
                    f.depth.data(), f.argmax.data(), &f.status);
  f.table.resize(static_cast<std::size_t>(f.rows) * TOLVANE_EXACT_COLUMNS);
  f.index.resize(f.map_rows);
  return f;
}

// The entry asking for its room; the table and index read from the blocks.
Fit fit_into(const Points& s, std::int32_t threads, Room& room) {
  const std::int32_t n = static_cast<std::int32_t>(s.size());
  Fit f;
  f.frame.resize(TOLVANE_EXACT_FRAME_SIZE);
  f.outlyingness.resize(n);
  f.depth.resize(n);
  f.argmax.resize(n);
  tolvane_exact_fit_into(s.x.data(), s.y.data(), &n, &kMedianMad, &threads, &Room::give, &room,
                         &f.rows, &f.map_rows, f.frame.data(), f.outlyingness.data(),
                         f.depth.data(), f.argmax.data(), &f.status);
  if (f.status != TOLVANE_EXACT_OK) return f;
  bool untouched = false;
  f.table = as_doubles(room.bytes_of(
      0, static_cast<std::size_t>(f.rows) * TOLVANE_EXACT_COLUMNS * sizeof(double), untouched));
  EXPECT_TRUE(untouched) << "a write past the table's room";
  const std::vector<unsigned char> index =
      room.bytes_of(1, static_cast<std::size_t>(f.map_rows) * sizeof(std::int32_t), untouched);
  EXPECT_TRUE(untouched) << "a write past the index's room";
  f.index.resize(f.map_rows);
  if (f.map_rows > 0) std::memcpy(f.index.data(), index.data(), index.size());
  return f;
}

struct Case {
  Family family;
  int n;
};

// Small samples of every kind, one arc each, and samples large enough for
// every thread to sweep an arc of its own.
const std::vector<Case>& cases() {
  static const std::vector<Case> list = {
      {Family::gaussian, 1},          {Family::gaussian, 2},         {Family::gaussian, 3},
      {Family::gaussian, 61},         {Family::heavy_tailed, 40},    {Family::integer_grid, 50},
      {Family::duplicates, 31},       {Family::coincident_third, 46}, {Family::collinear, 20},
      {Family::line_majority, 25},    {Family::nearly_collinear, 30}, {Family::correlated, 80},
      {Family::gaussian, 900},        {Family::integer_grid, 900},   {Family::line_majority, 901},
      {Family::coincident_third, 900}};
  return list;
}

TEST(TableRoom, FitAsksOnceForTheRowsItWritesOnEveryThreadCount) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(exact_samples::name(c.family) + " n=" + std::to_string(c.n));
    const Points s = exact_samples::make(c.family, c.n, 500 + c.n);
    const Fit given = fit_with_capacity(s);
    ASSERT_EQ(given.status, TOLVANE_EXACT_OK);
    for (std::int32_t threads = 1; threads <= (c.n < 900 ? 2 : 8); ++threads) {
      SCOPED_TRACE("threads " + std::to_string(threads));
      Room room;
      const Fit asked = fit_into(s, threads, room);
      ASSERT_EQ(asked.status, TOLVANE_EXACT_OK);
      ASSERT_EQ(room.asked.size(), 2u);
      EXPECT_EQ(room.asked[0].output, TOLVANE_EXACT_ROOM_TABLE);
      EXPECT_EQ(room.asked[0].count, asked.rows);
      EXPECT_EQ(room.asked[1].output, TOLVANE_EXACT_ROOM_INDEX);
      EXPECT_EQ(room.asked[1].count, asked.map_rows);
      EXPECT_FALSE(any_unwritten(asked.table)) << "a row of the room left unwritten";
      EXPECT_EQ(asked.rows, given.rows);
      EXPECT_TRUE(same_bits(asked.table, given.table));
      EXPECT_EQ(asked.index, given.index);
      EXPECT_TRUE(same_bits(asked.frame, given.frame));
      EXPECT_TRUE(same_bits(asked.outlyingness, given.outlyingness));
      EXPECT_TRUE(same_bits(asked.depth, given.depth));
      EXPECT_EQ(asked.argmax, given.argmax);
    }
  }
}

TEST(TableRoom, ArcsAskForTheirRowsOneByOneAndAtOnce) {
  for (const Case& c : cases()) {
    if (c.n < 3) continue;
    SCOPED_TRACE(exact_samples::name(c.family) + " n=" + std::to_string(c.n));
    const Points s = exact_samples::make(c.family, c.n, 700 + c.n);
    const Fit given = fit_with_capacity(s);
    ASSERT_EQ(given.status, TOLVANE_EXACT_OK);
    const std::int32_t n = static_cast<std::int32_t>(s.size()), arcs = 5;
    std::vector<double> splits(2 * (arcs - 1));
    std::int32_t status = -1;
    tolvane_exact_splits(s.x.data(), s.y.data(), &n, &kMedianMad, &arcs, splits.data(), &status);
    ASSERT_EQ(status, TOLVANE_EXACT_OK);
    // Arcs 1..5 one by one on one thread, then all five on 1 to 5 threads:
    // each call's rows are the next rows of the whole table.
    std::vector<std::int32_t> firsts = {1, 2, 3, 4, 5}, counts = {1, 1, 1, 1, 1};
    for (std::int32_t threads = 1; threads <= 5; ++threads) {
      firsts.push_back(1);
      counts.push_back(arcs);
    }
    std::int32_t next = 0;  // the whole table's row where the next call starts
    for (std::size_t k = 0; k < firsts.size(); ++k) {
      const std::int32_t threads = k < 5 ? 1 : static_cast<std::int32_t>(k) - 4;
      SCOPED_TRACE("first " + std::to_string(firsts[k]) + " count " + std::to_string(counts[k]) +
                   " threads " + std::to_string(threads));
      Room room;
      std::int32_t rows = -1;
      tolvane_exact_arcs_into(s.x.data(), s.y.data(), &n, &kMedianMad, splits.data(), &arcs,
                              &firsts[k], &counts[k], &threads, &Room::give, &room, &rows, &status);
      ASSERT_EQ(status, TOLVANE_EXACT_OK);
      ASSERT_EQ(room.asked.size(), 1u);
      EXPECT_EQ(room.asked[0].output, TOLVANE_EXACT_ROOM_TABLE);
      ASSERT_EQ(room.asked[0].count, rows);
      bool untouched = false;
      const std::vector<double> part = as_doubles(room.bytes_of(
          0, static_cast<std::size_t>(rows) * TOLVANE_EXACT_COLUMNS * sizeof(double), untouched));
      EXPECT_TRUE(untouched) << "a write past the room";
      EXPECT_FALSE(any_unwritten(part));
      if (counts[k] == arcs) next = 0;
      ASSERT_LE(next + rows, given.rows);
      bool same = true;
      for (int col = 0; col < TOLVANE_EXACT_COLUMNS && rows > 0; ++col)
        same = same &&
               std::memcmp(part.data() + static_cast<std::size_t>(col) * rows,
                           given.table.data() + static_cast<std::size_t>(col) * given.rows + next,
                           sizeof(double) * static_cast<std::size_t>(rows)) == 0;
      EXPECT_TRUE(same) << "rows from " << next;
      next += rows;
      if (k == 4 || counts[k] == arcs) {
        EXPECT_EQ(next, given.rows);
      }
    }
  }
}

TEST(TableRoom, MapPiecesAskForTheRowsTheyKeepOneByOneAndAtOnce) {
  for (const Case& c : cases()) {
    if (c.n < 3) continue;
    SCOPED_TRACE(exact_samples::name(c.family) + " n=" + std::to_string(c.n));
    const Points s = exact_samples::make(c.family, c.n, 800 + c.n);
    const std::int32_t n = static_cast<std::int32_t>(s.size()), arcs = 5;
    std::vector<double> splits(2 * (arcs - 1));
    std::int32_t status = -1;
    tolvane_exact_splits(s.x.data(), s.y.data(), &n, &kMedianMad, &arcs, splits.data(), &status);
    ASSERT_EQ(status, TOLVANE_EXACT_OK);
    // Arcs 1..5 one by one on one thread, then all five on 3 threads.
    const std::vector<std::int32_t> firsts = {1, 2, 3, 4, 5, 1}, counts = {1, 1, 1, 1, 1, arcs},
                                    thread_counts = {1, 1, 1, 1, 1, 3};
    for (std::size_t k = 0; k < firsts.size(); ++k) {
      SCOPED_TRACE("first " + std::to_string(firsts[k]) + " count " + std::to_string(counts[k]));
      // The entry given a capacity: room for every row of the arcs.
      std::int32_t capacity = 8 * n + 16, rows = -1;
      std::vector<double> table(static_cast<std::size_t>(capacity) * TOLVANE_EXACT_COLUMNS),
          piece(TOLVANE_EXACT_PIECE_SIZE), asked_piece(TOLVANE_EXACT_PIECE_SIZE);
      std::vector<std::int32_t> numbers(capacity);
      tolvane_exact_arcs_map(s.x.data(), s.y.data(), &n, &kMedianMad, splits.data(), &arcs,
                             &firsts[k], &counts[k], &thread_counts[k], &capacity, table.data(),
                             &rows, numbers.data(), piece.data(), &status);
      ASSERT_EQ(status, TOLVANE_EXACT_OK);
      table.resize(static_cast<std::size_t>(rows) * TOLVANE_EXACT_COLUMNS);
      numbers.resize(rows);
      Room room;
      std::int32_t asked_rows = -1;
      tolvane_exact_arcs_map_into(s.x.data(), s.y.data(), &n, &kMedianMad, splits.data(), &arcs,
                                  &firsts[k], &counts[k], &thread_counts[k], &Room::give, &room,
                                  &asked_rows, asked_piece.data(), &status);
      ASSERT_EQ(status, TOLVANE_EXACT_OK);
      ASSERT_EQ(asked_rows, rows);
      ASSERT_EQ(room.asked.size(), 2u);
      EXPECT_EQ(room.asked[0].output, TOLVANE_EXACT_ROOM_TABLE);
      EXPECT_EQ(room.asked[0].count, rows);
      EXPECT_EQ(room.asked[1].output, TOLVANE_EXACT_ROOM_INDEX);
      EXPECT_EQ(room.asked[1].count, rows);
      bool untouched = false;
      const std::vector<double> kept = as_doubles(room.bytes_of(
          0, static_cast<std::size_t>(rows) * TOLVANE_EXACT_COLUMNS * sizeof(double), untouched));
      EXPECT_TRUE(untouched) << "a write past the table's room";
      EXPECT_FALSE(any_unwritten(kept)) << "a row of the room left unwritten";
      EXPECT_TRUE(same_bits(kept, table));
      const std::vector<unsigned char> written =
          room.bytes_of(1, static_cast<std::size_t>(rows) * sizeof(std::int32_t), untouched);
      EXPECT_TRUE(untouched) << "a write past the numbers' room";
      std::vector<std::int32_t> asked_numbers(rows);
      if (rows > 0) std::memcpy(asked_numbers.data(), written.data(), written.size());
      EXPECT_EQ(asked_numbers, numbers);
      EXPECT_TRUE(same_bits(asked_piece, piece));
    }
  }
}

TEST(TableRoom, RegionsAndLinesAskForWhatTheyWrite) {
  for (const Case& c : cases()) {
    if (c.n >= 900) continue;
    SCOPED_TRACE(exact_samples::name(c.family) + " n=" + std::to_string(c.n));
    const Points s = exact_samples::make(c.family, c.n, 900 + c.n);
    const Fit given = fit_with_capacity(s);
    ASSERT_EQ(given.status, TOLVANE_EXACT_OK);
    const std::int32_t n = static_cast<std::int32_t>(s.size()), rows = given.rows;
    // Every level from the deepest point's down to a tenth, and one above it.
    std::vector<double> levels = {1.0, 0.9, 0.5, 0.3, 0.1};
    const std::int32_t count = static_cast<std::int32_t>(levels.size());
    std::int32_t capacity = count * (2 * rows + 2) + n, total = -1, status = -1;
    std::vector<double> vx(capacity), vy(capacity);
    std::vector<std::int32_t> vertices(count), asked_vertices(count);
    tolvane_exact_regions(s.x.data(), s.y.data(), &n, given.table.data(), &rows, levels.data(),
                          &count, &capacity, vx.data(), vy.data(), vertices.data(), &total,
                          &status);
    ASSERT_EQ(status, TOLVANE_EXACT_OK);
    Room room;
    std::int32_t asked_total = -1;
    tolvane_exact_regions_into(s.x.data(), s.y.data(), &n, given.table.data(), &rows,
                               levels.data(), &count, &Room::give, &room, asked_vertices.data(),
                               &asked_total, &status);
    ASSERT_EQ(status, TOLVANE_EXACT_OK);
    ASSERT_EQ(room.asked.size(), 1u);
    EXPECT_EQ(room.asked[0].output, TOLVANE_EXACT_ROOM_VERTICES);
    EXPECT_EQ(room.asked[0].count, total);
    EXPECT_EQ(asked_total, total);
    EXPECT_EQ(asked_vertices, vertices);
    bool untouched = false;
    const std::vector<double> block = as_doubles(
        room.bytes_of(0, 2 * static_cast<std::size_t>(total) * sizeof(double), untouched));
    EXPECT_TRUE(untouched);
    vx.resize(total);
    vy.resize(total);
    EXPECT_TRUE(same_bits({block.begin(), block.begin() + total}, vx));
    EXPECT_TRUE(same_bits({block.begin() + total, block.end()}, vy));

    std::int32_t lines = -1, most = n;
    std::vector<std::int32_t> sizes(n), off(n), asked_off(n);
    std::vector<double> ends(4), asked_ends(4);
    tolvane_exact_lines(s.x.data(), s.y.data(), &n, &most, sizes.data(), &lines, off.data(),
                        ends.data(), &status);
    ASSERT_EQ(status, TOLVANE_EXACT_OK);
    Room line_room;
    std::int32_t asked_lines = -1;
    tolvane_exact_lines_into(s.x.data(), s.y.data(), &n, &Room::give, &line_room, &asked_lines,
                             asked_off.data(), asked_ends.data(), &status);
    ASSERT_EQ(status, TOLVANE_EXACT_OK);
    ASSERT_EQ(line_room.asked.size(), 1u);
    EXPECT_EQ(line_room.asked[0].output, TOLVANE_EXACT_ROOM_LINES);
    EXPECT_EQ(line_room.asked[0].count, lines);
    EXPECT_EQ(asked_lines, lines);
    const std::vector<unsigned char> written =
        line_room.bytes_of(0, static_cast<std::size_t>(lines) * sizeof(std::int32_t), untouched);
    EXPECT_TRUE(untouched);
    sizes.resize(lines);
    std::vector<std::int32_t> asked_sizes(lines);
    if (lines > 0) std::memcpy(asked_sizes.data(), written.data(), written.size());
    EXPECT_EQ(asked_sizes, sizes);
    EXPECT_TRUE(same_bits(asked_ends, ends));
    EXPECT_EQ(asked_off, off);
  }
}

// A room refused (the table's, or the index's after it) stops the fit or
// the map piece with NO_MEMORY and asks nothing more; an entry refused
// before its work (its size, its sample's range) asks for no room.
TEST(TableRoom, RefusalsAndArgumentErrorsAskNoMore) {
  const Points s = exact_samples::make(Family::gaussian, 40, 9);
  const std::int32_t threads = 2;
  for (const int refuse : {0, 1}) {
    Room room;
    room.refuse = refuse;
    const Fit f = fit_into(s, threads, room);
    EXPECT_EQ(f.status, TOLVANE_EXACT_NO_MEMORY) << refuse;
    EXPECT_EQ(room.asked.size(), static_cast<std::size_t>(refuse + 1));
  }
  Points far = s;
  far.x[0] = 1e300;
  far.y[0] = 1e-300;
  Room room;
  EXPECT_EQ(fit_into(far, threads, room).status, TOLVANE_EXACT_BAD_RANGE);
  EXPECT_EQ(fit_into(Points{}, threads, room).status, TOLVANE_EXACT_BAD_SIZE);
  EXPECT_EQ(fit_into(s, 0, room).status, TOLVANE_EXACT_BAD_SIZE);
  const std::int32_t n = 40, arcs = 2, first = 1, count = 1;
  const std::vector<double> backwards = {1.0, 0.0};  // y must be positive
  std::int32_t rows = -1, status = -1;
  room.refuse = 0;
  tolvane_exact_arcs_into(s.x.data(), s.y.data(), &n, &kMedianMad, backwards.data(), &arcs, &first,
                          &count, &threads, &Room::give, &room, &rows, &status);
  EXPECT_EQ(status, TOLVANE_EXACT_BAD_VALUE);
  EXPECT_TRUE(room.asked.empty());
  const std::vector<double> splits = {0.0, 1.0};
  tolvane_exact_arcs_into(s.x.data(), s.y.data(), &n, &kMedianMad, splits.data(), &arcs, &first,
                          &count, &threads, &Room::give, &room, &rows, &status);
  EXPECT_EQ(status, TOLVANE_EXACT_NO_MEMORY);
  EXPECT_EQ(room.asked.size(), 1u);
  // A map piece refused its table's room, or its numbers' after it.
  std::vector<double> piece(TOLVANE_EXACT_PIECE_SIZE);
  for (const int refuse : {0, 1}) {
    Room piece_room;
    piece_room.refuse = refuse;
    tolvane_exact_arcs_map_into(s.x.data(), s.y.data(), &n, &kMedianMad, splits.data(), &arcs,
                                &first, &count, &threads, &Room::give, &piece_room, &rows,
                                piece.data(), &status);
    EXPECT_EQ(status, TOLVANE_EXACT_NO_MEMORY) << refuse;
    EXPECT_EQ(piece_room.asked.size(), static_cast<std::size_t>(refuse + 1));
  }
  Room piece_room;
  tolvane_exact_arcs_map_into(s.x.data(), s.y.data(), &n, &kMedianMad, backwards.data(), &arcs,
                              &first, &count, &threads, &Room::give, &piece_room, &rows,
                              piece.data(), &status);
  EXPECT_EQ(status, TOLVANE_EXACT_BAD_VALUE);
  EXPECT_TRUE(piece_room.asked.empty());
}

}  // namespace
