// The exact library's entries on hostile tables: a sample's own table and
// map damaged one way (a row dropped or repeated, a point number changed, a
// MAD and SCALE set to 0, any cell set to a decoded value) or given with
// another sample (a point moved, one appended), every array its own heap
// block of exactly its length:
//   - no entry reads past its arrays or fails but with its statuses;
//   - the check passes a table exactly when it is the sample's own table,
//     bit for bit;
//   - what the geometry entries write on OK is finite (a median may be NaN).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "fuzz_input.h"
#include "tolvane_exact.h"

// The MAD of these fits: the median of the absolute deviations.
constexpr std::int32_t kMedianMad = TOLVANE_EXACT_MAD_MEDIAN;

namespace {

using fuzz::Exact;
using fuzz::fail;

struct Sample {
  std::vector<double> x, y;
  std::int32_t n() const { return static_cast<std::int32_t>(x.size()); }
};

struct Table {
  std::vector<double> cells;
  std::int32_t rows = 0;
  double& at(int column, std::int32_t row) { return cells[column * rows + row]; }
};

// The sample's own table; rows 0 where it is refused.
Table own_table(const Sample& s) {
  const std::int32_t n = s.n(), one = 1;
  std::int32_t capacity = 8 * n + 16, exponent = 0, status = -1;
  std::vector<double> o(n), d(n);
  std::vector<std::int32_t> argmax(n);
  Table t;
  for (int attempt = 0; attempt < 2; ++attempt) {
    t.cells.assign(static_cast<std::size_t>(capacity) * TOLVANE_EXACT_COLUMNS, 0.0);
    tolvane_exact_sample(s.x.data(), s.y.data(), &n, &kMedianMad, &one, &capacity, t.cells.data(),
                         &t.rows, &exponent, o.data(), d.data(), argmax.data(), &status);
    if (status != TOLVANE_EXACT_TABLE_FULL) break;
    capacity = t.rows;
  }
  if (status != TOLVANE_EXACT_OK) return {};
  t.cells.resize(static_cast<std::size_t>(t.rows) * TOLVANE_EXACT_COLUMNS);
  return t;
}

Table map_of(const Sample& s, const Table& t) {
  const std::int32_t n = s.n();
  Exact<double> x(s.x.data(), n), y(s.y.data(), n), cells(t.cells.data(), t.cells.size());
  Exact<double> map(t.cells.size());
  Exact<std::int32_t> index(t.rows);
  Table m;
  std::int32_t status = -1;
  tolvane_exact_map(x.data(), y.data(), &n, cells.data(), &t.rows, &t.rows, map.data(), &m.rows,
                    index.data(), &status);
  if (status != TOLVANE_EXACT_OK && status != TOLVANE_EXACT_BAD_TABLE &&
      status != TOLVANE_EXACT_BAD_SIZE)
    fail("the map's status", 0);
  if (status != TOLVANE_EXACT_OK) return {};
  if (m.rows < 1 || m.rows > t.rows) fail("the map's rows", 0);
  m.cells.assign(map.data(), map.data() + static_cast<std::size_t>(m.rows) * TOLVANE_EXACT_COLUMNS);
  return m;
}

bool allowed(std::int32_t status) {
  return status == TOLVANE_EXACT_OK || status == TOLVANE_EXACT_BAD_TABLE ||
         status == TOLVANE_EXACT_BAD_SIZE || status == TOLVANE_EXACT_MAP_RANGE ||
         status == TOLVANE_EXACT_POINT_RANGE;
}

// Every entry that reads a table or a map, on this one.
void every_entry(const Sample& s, const Table& t, std::int32_t rows) {
  const std::int32_t n = s.n(), one = 1;
  const std::size_t size = t.cells.size();
  Exact<double> x(s.x.data(), n), y(s.y.data(), n), cells(t.cells.data(), size);
  std::int32_t status = -1;
  {
    Exact<double> o(n), d(n);
    Exact<std::int32_t> argmax(n);
    tolvane_exact_points(x.data(), y.data(), &n, x.data(), y.data(), &n, cells.data(), &rows,
                         &one, o.data(), d.data(), argmax.data(), &status);
    if (!allowed(status)) fail("the points' status", 0);
  }
  if (size < static_cast<std::size_t>(std::max(rows, 0)) * TOLVANE_EXACT_COLUMNS) return;
  {
    Exact<double> median(2), o(1), d(1);
    Exact<std::int32_t> active(3);
    tolvane_exact_median(x.data(), y.data(), &n, cells.data(), &rows, median.data(), o.data(),
                         d.data(), active.data(), &status);
    if (!allowed(status)) fail("the median's status", 0);
    if (status == TOLVANE_EXACT_OK && (std::isinf(median[0]) || std::isinf(median[1])))
      fail("a finite median", 0);
  }
  {
    const double levels[] = {0.1, 0.4};
    const std::int32_t count = 2;
    std::int32_t capacity = 4 * std::max(rows, 0) + 8, total = 0;
    Exact<double> lv(levels, 2), vx(capacity), vy(capacity);
    Exact<std::int32_t> vertices(2);
    tolvane_exact_regions(x.data(), y.data(), &n, cells.data(), &rows, lv.data(), &count,
                          &capacity, vx.data(), vy.data(), vertices.data(), &total, &status);
    if (!allowed(status) && status != TOLVANE_EXACT_TABLE_FULL) fail("the regions' status", 0);
    if (status == TOLVANE_EXACT_OK)
      for (std::int32_t k = 0; k < total; ++k)
        if (!std::isfinite(vx[k]) || !std::isfinite(vy[k])) fail("a finite vertex", k);
  }
  {
    Exact<double> o(n), d(n), frame(TOLVANE_EXACT_FRAME_SIZE);
    Exact<std::int32_t> argmax(n), index(std::max(rows, 0));
    std::int32_t exponent = 0, map_rows = 0;
    tolvane_exact_join(x.data(), y.data(), &n, cells.data(), &rows, &one, &exponent, &map_rows,
                       index.data(), frame.data(), o.data(), d.data(), argmax.data(), &status);
    if (!allowed(status)) fail("the join's status", 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::int32_t wanted = 1 + input.byte() % 12;
  Sample s;
  for (const fuzz::Point& p : input.sample(wanted)) {
    s.x.push_back(p.x);
    s.y.push_back(p.y);
  }
  if (s.n() == 0) return 0;
  const Table own = own_table(s);
  if (own.rows == 0) return 0;
  const Table own_map = map_of(s, own);

  Sample other = s;
  Table table = own, map = own_map;
  std::int32_t rows = own.rows;
  const std::uint8_t damage = input.byte();
  const std::int32_t row = static_cast<std::int32_t>(input.bits(2) % own.rows);
  const int column = input.byte() % TOLVANE_EXACT_COLUMNS;
  auto drop = [](Table& t, std::int32_t r, bool repeat) {
    Table d;
    d.rows = t.rows + (repeat ? 1 : -1);
    for (int c = 0; c < TOLVANE_EXACT_COLUMNS; ++c)
      for (std::int32_t k = 0; k < t.rows; ++k) {
        if (k != r || repeat) d.cells.push_back(t.at(c, k));
        if (k == r && repeat) d.cells.push_back(t.at(c, k));
      }
    t = d;
  };
  switch (damage % 7) {
    case 0: drop(table, row, false); break;
    case 1: drop(table, row, true); break;
    case 2:
      if (column >= TOLVANE_EXACT_KEY1)
        table.at(column, row) = static_cast<double>(input.count(-s.n(), s.n()));
      break;
    case 3: table.at(TOLVANE_EXACT_MAD, row) = table.at(TOLVANE_EXACT_SCALE, row) = 0.0; break;
    case 4: table.at(column, row) = input.value(); break;
    case 5: {
      const std::size_t i = input.byte() % other.x.size();
      other.x[i] = input.value();
      other.y[i] = input.value();
      break;
    }
    default:
      other.x.push_back(input.value());
      other.y.push_back(input.value());
      break;
  }
  rows = table.rows;
  if (damage % 7 <= 4 && own_map.rows > 0) {
    // The same damage to the map, where the row is one of its rows.
    const std::int32_t r = row % own_map.rows;
    if (damage % 7 == 0 && own_map.rows > 1) drop(map, r, false);
    if (damage % 7 == 1) drop(map, r, true);
    if (damage % 7 == 2 && column >= TOLVANE_EXACT_KEY1) map.at(column, r) = table.at(column, row);
    if (damage % 7 == 3) map.at(TOLVANE_EXACT_MAD, r) = map.at(TOLVANE_EXACT_SCALE, r) = 0.0;
    if (damage % 7 == 4) map.at(column, r) = table.at(column, row);
  }

  // The check passes exactly the other sample's own table.
  {
    const std::int32_t n = other.n();
    Exact<double> x(other.x.data(), n), y(other.y.data(), n), cells(table.cells.data(), table.cells.size());
    std::int32_t status = -1;
    tolvane_exact_check(x.data(), y.data(), &n, &kMedianMad, cells.data(), &rows, &status);
    if (status != TOLVANE_EXACT_OK && status != TOLVANE_EXACT_BAD_TABLE &&
        status != TOLVANE_EXACT_BAD_VALUE && status != TOLVANE_EXACT_BAD_RANGE)
      fail("the check's status", 0);
    if (status == TOLVANE_EXACT_OK) {
      const Table theirs = own_table(other);
      if (theirs.rows != rows || theirs.cells != table.cells)
        fail("the check passes only the sample's own table", 0);
    }
    if (status == TOLVANE_EXACT_BAD_VALUE || status == TOLVANE_EXACT_BAD_RANGE) return 0;
  }
  every_entry(other, table, rows);
  if (map.rows > 0) every_entry(other, map, map.rows);
  return 0;
}
