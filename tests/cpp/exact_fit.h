// The exact fit of a sample through the C interface, its depth map, and
// points rated against a table or a map: the helpers of the geometry tests.
#ifndef TOLVANE_TESTS_EXACT_FIT_H
#define TOLVANE_TESTS_EXACT_FIT_H

#include <cstdint>
#include <vector>

#include "exact_oracle.h"
#include "tolvane_exact.h"

namespace exact_fit {

using exact_oracle::Points;

// Carries the exact fit between the C interface and the geometry tests. Values lie column after
// column, TOLVANE_EXACT_COLUMNS of them with rows entries each, so row r of column c is data[c *
// rows + r]. fit() fills one such table from the sample and derives a second, the depth map, from
// it; rate(), regions() and median() then read either one together with the sample. Where the size
// of a result is not known beforehand, the call is repeated with the size it reported.
struct Table {
  std::vector<double> data;
  std::int32_t rows = 0;
};

struct Fit {
  Table table, map;
  std::vector<std::int32_t> index;  // each map row's table row, from 1
  std::vector<double> outlyingness, depth;
  std::vector<std::int32_t> argmax;
  // The table's columns are those of the sample times 2^exponent.
  std::int32_t exponent = 0;
};

inline std::int32_t size_of(const Points& s) { return static_cast<std::int32_t>(s.size()); }

inline Fit fit(const Points& s, std::int32_t mad = TOLVANE_EXACT_MAD_MEDIAN) {
  const std::int32_t n = size_of(s), one = 1;
  Fit f;
  // The outputs start at -1, which no outlyingness or depth takes, so an entry the call leaves
  // unwritten stands out.
  f.outlyingness.assign(n, -1.0);
  f.depth.assign(n, -1.0);
  f.argmax.assign(n, -1);
  // A first guess at the row count: 96 rows for 10 points.
  std::int32_t capacity = 8 * n + 16, status = -1;
  for (;;) {
    f.table.data.assign(static_cast<std::size_t>(capacity) * TOLVANE_EXACT_COLUMNS, 0.0);
    tolvane_exact_sample(s.x.data(), s.y.data(), &n, &mad, &one, &capacity, f.table.data.data(),
                         &f.table.rows, &f.exponent, f.outlyingness.data(), f.depth.data(),
                         f.argmax.data(), &status);
    if (status != TOLVANE_EXACT_TABLE_FULL) break;
    // When the table is full, rows holds the count needed rather than the count stored, so the
    // next round allocates that much.
    capacity = f.table.rows;
  }
  // Drops the unused tail of the guess. Readers step from column to column by rows, not by
  // capacity, so the values kept are the leading rows * TOLVANE_EXACT_COLUMNS.
  f.table.data.resize(static_cast<std::size_t>(f.table.rows) * TOLVANE_EXACT_COLUMNS);
  // Starting without room makes the first call a size query; the second has the exact room.
  std::int32_t room = 0;
  for (;;) {
    f.map.data.assign(static_cast<std::size_t>(room) * TOLVANE_EXACT_COLUMNS, 0.0);
    f.index.assign(room, 0);
    tolvane_exact_map(s.x.data(), s.y.data(), &n, f.table.data.data(), &f.table.rows, &room,
                      f.map.data.data(), &f.map.rows, f.index.data(), &status);
    if (status != TOLVANE_EXACT_TABLE_FULL) break;
    room = f.map.rows;
  }
  return f;
}

struct Rated {
  std::vector<double> outlyingness, depth;
  std::vector<std::int32_t> argmax;
};

inline Rated rate(const Points& s, const Table& t, const Points& p) {
  const std::int32_t n = size_of(s), count = size_of(p), one = 1;
  Rated r;
  r.outlyingness.assign(count, -1.0);
  r.depth.assign(count, -1.0);
  r.argmax.assign(count, -1);
  std::int32_t status = -1;
  tolvane_exact_points(p.x.data(), p.y.data(), &count, s.x.data(), s.y.data(), &n,
                       t.data.data(), &t.rows, &one, r.outlyingness.data(), r.depth.data(),
                       r.argmax.data(), &status);
  return r;
}

struct Vertex {
  double x, y;
};
using Region = std::vector<Vertex>;

// The regions of the given levels, from a table or a map.
inline std::vector<Region> regions(const Points& s, const Table& t,
                                   const std::vector<double>& levels) {
  const std::int32_t n = size_of(s), count = static_cast<std::int32_t>(levels.size());
  // Zero capacity again asks for the size first, here the vertex total over all levels.
  std::int32_t capacity = 0, total = 0, status = -1;
  std::vector<double> vx, vy;
  std::vector<std::int32_t> vertices(count, -1);
  for (;;) {
    vx.assign(capacity, 0.0);
    vy.assign(capacity, 0.0);
    tolvane_exact_regions(s.x.data(), s.y.data(), &n, t.data.data(), &t.rows, levels.data(),
                          &count, &capacity, vx.data(), vy.data(), vertices.data(), &total,
                          &status);
    if (status != TOLVANE_EXACT_TABLE_FULL) break;
    capacity = total;
  }
  std::vector<Region> result(count);
  // The vertices of all levels lie end to end, so k runs on across levels: with counts 4 and 3,
  // the first region takes entries 0 to 3 and the second 4 to 6.
  std::size_t k = 0;
  // Unless the status is OK, each region stays empty, though the result still has one per level.
  for (std::int32_t l = 0; l < count && status == TOLVANE_EXACT_OK; ++l)
    for (std::int32_t v = 0; v < vertices[l]; ++v, ++k) result[l].push_back({vx[k], vy[k]});
  return result;
}

struct Median {
  double x, y, outlyingness, depth;
  std::int32_t active[3];
  // Handed on to the caller, since median() does not check it.
  std::int32_t status;
};

inline Median median(const Points& s, const Table& t) {
  const std::int32_t n = size_of(s);
  Median m;
  double location[2];
  tolvane_exact_median(s.x.data(), s.y.data(), &n, t.data.data(), &t.rows, location,
                       &m.outlyingness, &m.depth, m.active, &m.status);
  m.x = location[0];
  m.y = location[1];
  return m;
}

}  // namespace exact_fit

#endif
