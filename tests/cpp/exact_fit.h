// The exact fit of a sample through the C interface, its depth map, and
// points rated against a table or a map: the helpers of the geometry tests.
#ifndef TOLVANE_TESTS_EXACT_FIT_H
#define TOLVANE_TESTS_EXACT_FIT_H

#include <cstdint>
#include <vector>

#include "exact/tolvane_exact.h"
#include "exact_oracle.h"

namespace exact_fit {

using exact_oracle::Points;

struct Table {
  std::vector<double> data;
  std::int32_t rows = 0;
};

struct Fit {
  Table table, map;
  std::vector<std::int32_t> index;  // each map row's table row, from 1
  std::vector<double> outlyingness, depth;
  std::vector<std::int32_t> argmax;
};

inline std::int32_t size_of(const Points& s) { return static_cast<std::int32_t>(s.size()); }

inline Fit fit(const Points& s) {
  const std::int32_t n = size_of(s), one = 1;
  Fit f;
  f.outlyingness.assign(n, -1.0);
  f.depth.assign(n, -1.0);
  f.argmax.assign(n, -1);
  std::int32_t capacity = 8 * n + 16, status = -1, exponent = 0;
  for (;;) {
    f.table.data.assign(static_cast<std::size_t>(capacity) * TOLVANE_EXACT_COLUMNS, 0.0);
    tolvane_exact_sample(s.x.data(), s.y.data(), &n, &one, &capacity, f.table.data.data(),
                         &f.table.rows, &exponent, f.outlyingness.data(), f.depth.data(),
                         f.argmax.data(), &status);
    if (status != TOLVANE_EXACT_TABLE_FULL) break;
    capacity = f.table.rows;
  }
  f.table.data.resize(static_cast<std::size_t>(f.table.rows) * TOLVANE_EXACT_COLUMNS);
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

}  // namespace exact_fit

#endif
