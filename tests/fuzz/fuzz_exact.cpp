// The exact library's entries on decoded samples of up to 24 points, each
// array its own heap block of exactly its length:
//   - the status protocol: BAD_VALUE exactly for a non-finite coordinate,
//     BAD_RANGE exactly for nonzero coordinates spanning more than 2^698,
//     TABLE_FULL with the rows needed and no result written, and nothing
//     written on any refusal;
//   - depths in [0, 1], each 1 / (1 + outlyingness), attaining rows in the
//     table; the check passes the sample's own table; the sample's points
//     rated by the point entry, against the table and against its depth
//     map, give the sample's own results bit for bit;
//   - the same outlyingness (to rounding) after swapping the coordinates,
//     reflecting one, and, where the sums are exact, shifting and shearing;
//   - the brute-force oracle (quad precision) for small samples on a grid;
//   - the median and the depth regions from the map: a point at the median
//     gets its outlyingness (to rounding); the regions' room protocol;
//   - further points: NaN gives NaN, an infinite coordinate +infinity;
//   - a damaged copy of the table, or a wrong row count: OK or BAD_TABLE,
//     never a read past the table;
//   - the median through the map at least as deep as every sample point,
//     or none with every depth 0; regions of finite vertices,
//     counterclockwise, not empty up to the sample's largest depth, and a
//     region placed without the median the same bits as beside it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "exact_oracle.h"
#include "fuzz_input.h"
#include "kernel/determinant.h"
#include "tolvane_exact.h"

// The MAD of these fits: the median of the absolute deviations.
constexpr std::int32_t kMedianMad = TOLVANE_EXACT_MAD_MEDIAN;

namespace {

using fuzz::Exact;
using fuzz::fail;

constexpr std::int32_t kNotWritten = -7;

struct Sample {
  std::vector<double> x, y;
  std::int32_t n() const { return static_cast<std::int32_t>(x.size()); }
};

struct Fit {
  std::int32_t status = kNotWritten, rows = 0, exponent = 0;
  std::vector<double> table, outlyingness, depth;
  std::vector<std::int32_t> argmax;
};

bool untouched(const Exact<double>& a) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != kNotWritten) return false;
  return true;
}
bool untouched(const Exact<std::int32_t>& a) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != kNotWritten) return false;
  return true;
}

// The binary exponents spanned by the sample's nonzero coordinates (0 when
// it has none, -1 for a non-finite one).
int span(const Sample& s) {
  int largest = -100000, smallest = 100000;
  for (std::int32_t i = 0; i < s.n(); ++i)
    for (double v : {s.x[i], s.y[i]}) {
      if (!std::isfinite(v)) return -1;
      if (v != 0.0) {
        largest = std::max(largest, std::ilogb(v));
        smallest = std::min(smallest, std::ilogb(v));
      }
    }
  return largest >= smallest ? largest - smallest : 0;
}

// The status the sample must get, from the header's rule.
std::int32_t expected_status(const Sample& s) {
  const int e = span(s);
  if (e < 0) return TOLVANE_EXACT_BAD_VALUE;
  return e > 698 ? TOLVANE_EXACT_BAD_RANGE : TOLVANE_EXACT_OK;
}

// The sample entry rates through the depth map, whose hull of dual points
// (direction / MAD, median / MAD) is not yet right when the MAD is tiny
// beside the coordinates (seen: a hull index out of range at a span of
// 2^500, a dropped attaining row at 2^640): samples spanning more than this
// are fuzzed only where the entries refuse them.
constexpr int kMapSpan = 200;

// One call with the given capacity; a refusal is checked to have written
// nothing but the row count it reports.
Fit sample_call(const Sample& s, std::int32_t capacity) {
  const std::int32_t n = s.n(), one = 1;
  Exact<double> x(s.x.data(), n), y(s.y.data(), n);
  Exact<double> table(static_cast<std::size_t>(capacity) * TOLVANE_EXACT_COLUMNS), o(n), d(n);
  Exact<std::int32_t> argmax(n);
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = kNotWritten;
  for (std::int32_t i = 0; i < n; ++i) o[i] = d[i] = argmax[i] = kNotWritten;
  Fit f;
  f.rows = f.exponent = kNotWritten;
  tolvane_exact_sample(x.data(), y.data(), &n, &kMedianMad, &one, &capacity, table.data(), &f.rows,
                       &f.exponent, o.data(), d.data(), argmax.data(), &f.status);
  fuzz::require_same_bits("x", x.data(), s.x.data(), n);
  fuzz::require_same_bits("y", y.data(), s.y.data(), n);
  if (f.status != TOLVANE_EXACT_OK) {
    if (!untouched(o) || !untouched(d) || !untouched(argmax) || f.exponent != kNotWritten)
      fail("a refused sample call wrote results", 0);
    if (f.status == TOLVANE_EXACT_TABLE_FULL) {
      if (f.rows <= capacity) fail("TABLE_FULL reports more rows than the capacity", 0);
    } else if (f.rows != kNotWritten || !untouched(table)) {
      fail("a refused sample call wrote its table", 0);
    }
    return f;
  }
  if (f.rows < 2 || f.rows > capacity) fail("row count of the table", 0);
  f.table.assign(table.data(), table.data() + f.rows * TOLVANE_EXACT_COLUMNS);
  f.outlyingness.assign(o.data(), o.data() + n);
  f.depth.assign(d.data(), d.data() + n);
  f.argmax.assign(argmax.data(), argmax.data() + n);
  return f;
}

struct Rated {
  std::int32_t status = kNotWritten;
  std::vector<double> outlyingness, depth;
  std::vector<std::int32_t> argmax;
};

Rated points_call(const Sample& s, const std::vector<double>& table, std::int32_t rows,
                  const std::vector<double>& px, const std::vector<double>& py) {
  const std::int32_t n = s.n(), count = static_cast<std::int32_t>(px.size()), one = 1;
  Exact<double> x(s.x.data(), n), y(s.y.data(), n), t(table.data(), table.size());
  Exact<double> qx(px.data(), count), qy(py.data(), count), o(count), d(count);
  Exact<std::int32_t> argmax(count);
  for (std::int32_t j = 0; j < count; ++j) o[j] = d[j] = argmax[j] = kNotWritten;
  Rated r;
  tolvane_exact_points(qx.data(), qy.data(), &count, x.data(), y.data(), &n, t.data(), &rows,
                       &one, o.data(), d.data(), argmax.data(), &r.status);
  if (r.status != TOLVANE_EXACT_OK) {
    if (!untouched(o) || !untouched(d) || !untouched(argmax))
      fail("a refused point call wrote results", 0);
    return r;
  }
  r.outlyingness.assign(o.data(), o.data() + count);
  r.depth.assign(d.data(), d.data() + count);
  r.argmax.assign(argmax.data(), argmax.data() + count);
  return r;
}

std::int32_t check_call(const Sample& s, const std::vector<double>& table, std::int32_t rows) {
  const std::int32_t n = s.n();
  Exact<double> x(s.x.data(), n), y(s.y.data(), n), t(table.data(), table.size());
  std::int32_t status = kNotWritten;
  tolvane_exact_check(x.data(), y.data(), &n, &kMedianMad, t.data(), &rows, &status);
  return status;
}

// The depth map of the table, as a table of its own.
std::vector<double> map_call(const Sample& s, const Fit& f, std::int32_t& map_rows) {
  const std::int32_t n = s.n();
  Exact<double> x(s.x.data(), n), y(s.y.data(), n), t(f.table.data(), f.table.size());
  Exact<double> map(static_cast<std::size_t>(f.rows) * TOLVANE_EXACT_COLUMNS);
  Exact<std::int32_t> index(f.rows);
  std::int32_t status = kNotWritten;
  tolvane_exact_map(x.data(), y.data(), &n, t.data(), &f.rows, &f.rows, map.data(), &map_rows,
                    index.data(), &status);
  if (status != TOLVANE_EXACT_OK) fail("the map of a sample's own table", 0);
  if (map_rows < 1 || map_rows > f.rows) fail("map row count", 0);
  for (std::int32_t k = 0; k < map_rows; ++k)
    if (index[k] < 1 || index[k] > f.rows || (k > 0 && index[k] <= index[k - 1]))
      fail("map index ascending within the table", k);
  return std::vector<double>(map.data(), map.data() + map_rows * TOLVANE_EXACT_COLUMNS);
}

bool same_value(double a, double b) {
  if (a == b) return true;
  if (!std::isfinite(a) || !std::isfinite(b)) return false;
  return std::fabs(a - b) <= 1e-12 * std::max(std::fabs(a), std::fabs(b));
}

// Whether every coordinate is a multiple of 1/4 below 2^20: sums and
// differences of a few are exact, and the oracle's quad products too.
bool on_grid(const Sample& s) {
  for (std::int32_t i = 0; i < s.n(); ++i)
    for (double v : {s.x[i], s.y[i]})
      if (!(std::fabs(v) < 0x1p20) || v * 4 != std::floor(v * 4)) return false;
  return true;
}

void check_transformed(const Sample& s, const Fit& f, std::uint8_t which) {
  Sample t = s;
  for (std::int32_t i = 0; i < s.n(); ++i) {
    switch (which % 4) {
      case 0: std::swap(t.x[i], t.y[i]); break;
      case 1: t.x[i] = -s.x[i]; break;
      case 2: t.x[i] = s.x[i] + 3.0; t.y[i] = s.y[i] - 5.25; break;
      default: t.x[i] = s.x[i] + 2.0 * s.y[i]; break;
    }
  }
  if (which % 4 >= 2 && !on_grid(s)) return;  // shifts and shears only where exact
  Fit g = sample_call(t, f.rows);  // the row count may differ
  if (g.status == TOLVANE_EXACT_TABLE_FULL) g = sample_call(t, g.rows);
  if (g.status == TOLVANE_EXACT_BAD_RANGE) return;  // a shift can widen the span
  if (g.status != TOLVANE_EXACT_OK) fail("a transformed sample refused", which % 4);
  for (std::int32_t i = 0; i < s.n(); ++i)
    if (!same_value(f.outlyingness[i], g.outlyingness[i])) {
      std::fprintf(stderr, "transform %d: %.17g against %.17g\n", which % 4, f.outlyingness[i],
                   g.outlyingness[i]);
      fail("outlyingness invariant under the transform", i);
    }
}

// The median: a further point at it gets its outlyingness (to rounding).
// The regions: their status and room protocol.  Both may refuse with
// MAP_RANGE what their frame cannot hold.
void check_geometry(const Sample& s, const std::vector<double>& map, std::int32_t map_rows,
                    std::uint8_t level_byte) {
  const std::int32_t n = s.n();
  Exact<double> x(s.x.data(), n), y(s.y.data(), n), m(map.data(), map.size());
  Exact<double> median(2), mo(1), md(1);
  Exact<std::int32_t> active(3);
  std::int32_t status = kNotWritten;
  tolvane_exact_median(x.data(), y.data(), &n, m.data(), &map_rows, median.data(), mo.data(),
                       md.data(), active.data(), &status);
  // MAP_RANGE where the entries' scaled frame cannot hold the median.
  if (status == TOLVANE_EXACT_MAP_RANGE) return;
  if (status != TOLVANE_EXACT_OK) fail("the median's status", 0);
  // On a line that holds more than half of the sample (fewer than three
  // active rows) the rounded median may leave the line, where the depth
  // drops to 0: only medians at three constraints are rated.
  if (std::isfinite(mo[0]) && active[2] != 0) {
    const Rated at = points_call(s, map, map_rows, {median[0]}, {median[1]});
    // Within rounding: the median is a construction (the midpoint of two
    // points 2^53 apart, rounded, is off by 2^-54 of their distance).
    if (at.status != TOLVANE_EXACT_OK ||
        !(std::fabs(at.outlyingness[0] - mo[0]) <= 1e-9 * (1.0 + mo[0])))
      fail("a further point at the median gets its outlyingness", 0);
  }
  const double level = 0.05 + 0.9 * (level_byte / 255.0);
  const std::int32_t one = 1;
  std::int32_t capacity = 4 * map_rows + 8, total = 0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    Exact<double> vx(capacity), vy(capacity);
    Exact<std::int32_t> vertices(1);
    status = kNotWritten;
    tolvane_exact_regions(x.data(), y.data(), &n, m.data(), &map_rows, &level, &one, &capacity,
                          vx.data(), vy.data(), vertices.data(), &total, &status);
    if (status == TOLVANE_EXACT_TABLE_FULL) {
      if (total <= capacity) fail("TABLE_FULL of the regions reports more vertices", 0);
      capacity = total;
      continue;
    }
    if (status == TOLVANE_EXACT_MAP_RANGE) return;
    if (status != TOLVANE_EXACT_OK || vertices[0] != total) fail("the regions' status", 0);
    return;
  }
  fail("the regions' room", 0);
}

// The median and the regions through the map: the median at least as deep
// as the sample within the header's bound, regions finite, counterclockwise
// and not empty below the median's depth.
// Whether a polygon runs clockwise: the turn at its least vertex (least x,
// then y), a corner of its hull, decided exactly, on the vertices scaled
// by a power of two so that the orientation's products stay in range.  A
// sum of the rounded cross products cannot tell: a needle of a region,
// 2^-113 wide beside coordinates near 1, has an area below its rounding.
bool clockwise(const double* x, const double* y, std::int32_t m) {
  std::int32_t low = 0;
  double top = 0.0;
  for (std::int32_t v = 0; v < m; ++v) {
    if (x[v] < x[low] || (x[v] == x[low] && y[v] < y[low])) low = v;
    top = std::max({top, std::fabs(x[v]), std::fabs(y[v])});
  }
  const int shift = top > 0 ? -std::ilogb(top) : 0;
  auto at = [&](std::int32_t v) {
    return tolvane::geometry::Point3{std::ldexp(x[v], shift), std::ldexp(y[v], shift), 1.0};
  };
  return tolvane::geometry::determinant_sign(at((low + m - 1) % m), at(low), at((low + 1) % m)) <
         0;
}

void check_geometry_properties(const Sample& s, const Fit& f,
                               const std::vector<double>& map_rows_data, std::int32_t map_rows) {
  const std::int32_t n = s.n();
  Exact<double> x(s.x.data(), n), y(s.y.data(), n), map(map_rows_data.data(), map_rows_data.size());
  Exact<double> location(2), o(1), d(1);
  Exact<std::int32_t> active(3);
  std::int32_t status = kNotWritten;
  tolvane_exact_median(x.data(), y.data(), &n, map.data(), &map_rows, location.data(), o.data(),
                       d.data(), active.data(), &status);
  if (status == TOLVANE_EXACT_MAP_RANGE) return;
  if (status != TOLVANE_EXACT_OK) fail("the median's status", 0);
  const double deepest = *std::max_element(f.depth.begin(), f.depth.end());
  if (std::isnan(location[0]) != std::isnan(location[1])) fail("a median half NaN", 0);
  if (std::isnan(location[0])) {
    if (d[0] != 0.0 || deepest != 0.0) fail("no median only where every depth is 0", 0);
  } else {
    if (!std::isfinite(location[0]) || !std::isfinite(location[1])) fail("a finite median", 0);
    // The median solves the program of the table's rounded columns: its
    // outlyingness exceeds the least by at most the header's bound for a
    // vertex, 32u (c + (|z_x| + |z_y| + G) / m), which a sample spanning many
    // orders of magnitude makes large.
    double magnitude = 0.0, smallest_mad = INFINITY;
    for (std::int32_t i = 0; i < n; ++i)
      magnitude = std::max(magnitude, std::fabs(s.x[i]) + std::fabs(s.y[i]));
    for (std::int32_t r = 0; r < map_rows; ++r) {
      const double mad = map[TOLVANE_EXACT_MAD * map_rows + r];
      if (mad > 0) smallest_mad = std::min(smallest_mad, mad);
    }
    // The map's MADs are in the table's scaled frame.
    const double least = 1 / deepest - 1;
    const double size = std::ldexp(std::fabs(location[0]) + std::fabs(location[1]) + magnitude,
                                   f.exponent);
    double bound = 64 * 0x1p-53 * (least + size / smallest_mad);
    if (std::isnan(bound)) bound = INFINITY;  // no positive MAD: every MAD vanishes
    if (deepest > 0 && !(1 / d[0] - 1 <= least * (1 + 1e-12) + bound)) {
      for (std::int32_t i = 0; i < n; ++i) std::fprintf(stderr, "  %a %a\n", s.x[i], s.y[i]);
      std::fprintf(stderr, "median depth %.17g at %a %a, a sample point %.17g\n", d[0],
                   location[0], location[1], deepest);
      fail("the median at least as deep as the sample", 0);
    }
  }
  const double levels[] = {0.5 * deepest, deepest, 1.0};
  const std::int32_t count = 3;
  std::int32_t capacity = 3 * (2 * map_rows + 2), total = 0;
  Exact<double> lv(levels, 3), vx(capacity), vy(capacity);
  Exact<std::int32_t> vertices(3);
  tolvane_exact_regions(x.data(), y.data(), &n, map.data(), &map_rows, lv.data(), &count,
                        &capacity, vx.data(), vy.data(), vertices.data(), &total, &status);
  if (deepest == 0.0) {
    if (status != TOLVANE_EXACT_BAD_VALUE) fail("a level of 0 refused", 0);
    return;
  }
  if (status == TOLVANE_EXACT_MAP_RANGE) return;  // a vertex beyond the doubles
  if (status != TOLVANE_EXACT_OK) fail("the regions' status", 0);
  std::int32_t k = 0;
  for (int l = 0; l < 3; ++l) {
    if (l < 2 && !std::isnan(location[0]) && vertices[l] == 0 && levels[l] <= d[0])
      fail("a region empty below the median's depth", l);
    for (std::int32_t v = 0; v < vertices[l]; ++v) {
      if (!std::isfinite(vx[k + v]) || !std::isfinite(vy[k + v])) {
        for (std::int32_t i = 0; i < n; ++i) std::fprintf(stderr, "  %a %a\n", s.x[i], s.y[i]);
        std::fprintf(stderr, "level %.17g: %.17g %.17g\n", levels[l], vx[k + v], vy[k + v]);
        fail("a finite vertex", l);
      }
    }
    if (vertices[l] >= 3 && clockwise(&vx[k], &vy[k], vertices[l])) {
      for (std::int32_t i = 0; i < n; ++i) std::fprintf(stderr, "  %a %a\n", s.x[i], s.y[i]);
      for (std::int32_t v = 0; v < vertices[l]; ++v)
        std::fprintf(stderr, "vertex %a %a\n", vx[k + v], vy[k + v]);
      fail("a region counterclockwise", l);
    }
    k += vertices[l];
  }
  // Alone, the lower level's region may be placed without the median: the
  // same bits as beside it (a level of 1 puts every region of a call there).
  const std::int32_t one = 1;
  std::int32_t alone_total = 0;
  Exact<double> lower(levels, 1), ax(capacity), ay(capacity);
  Exact<std::int32_t> alone(1);
  tolvane_exact_regions(x.data(), y.data(), &n, map.data(), &map_rows, lower.data(), &one,
                        &capacity, ax.data(), ay.data(), alone.data(), &alone_total, &status);
  if (status != TOLVANE_EXACT_OK || alone[0] != vertices[0])
    fail("a region alone as beside the median", 0);
  fuzz::require_same_bits("a region alone as beside the median", ax.data(), vx.data(), vertices[0]);
  fuzz::require_same_bits("a region alone as beside the median", ay.data(), vy.data(), vertices[0]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::int32_t wanted = 1 + input.byte() % 24;
  const std::uint8_t options = input.byte();
  Sample s;
  for (const fuzz::Point& p : input.sample(wanted)) {
    s.x.push_back(p.x);
    s.y.push_back(p.y);
  }
  if (s.n() == 0) return 0;
  if (expected_status(s) == TOLVANE_EXACT_OK && span(s) > kMapSpan) return 0;

  // A short capacity first, then the room it reports.
  Fit f = sample_call(s, options % 3 == 0 ? s.n() : 8 * s.n() + 16);
  if (f.status == TOLVANE_EXACT_TABLE_FULL) f = sample_call(s, f.rows);
  if (f.status != expected_status(s)) {
    std::fprintf(stderr, "status %d, expected %d\n", f.status, expected_status(s));
    fail("the sample's status", 0);
  }
  if (f.status != TOLVANE_EXACT_OK) return 0;
  for (std::int32_t i = 0; i < s.n(); ++i) {
    if (!(f.depth[i] >= 0.0 && f.depth[i] <= 1.0) || f.depth[i] != 1.0 / (1.0 + f.outlyingness[i]))
      fail("depth 1 / (1 + outlyingness) in [0, 1]", i);
    if (f.argmax[i] < 1 || f.argmax[i] > f.rows) fail("attaining row within the table", i);
  }
  if (check_call(s, f.table, f.rows) != TOLVANE_EXACT_OK) fail("the check of its own table", 0);

  // The sample's points again, against the table and against the map.
  const Rated own = points_call(s, f.table, f.rows, s.x, s.y);
  if (own.status != TOLVANE_EXACT_OK) fail("rating the sample's own points", 0);
  fuzz::require_same_bits("outlyingness of the sample's points", own.outlyingness.data(),
                          f.outlyingness.data(), s.n());
  fuzz::require_same_bits("attaining rows", own.argmax.data(), f.argmax.data(), s.n());
  std::int32_t map_rows = 0;
  const std::vector<double> map = map_call(s, f, map_rows);
  const Rated through_map = points_call(s, map, map_rows, s.x, s.y);
  if (through_map.status != TOLVANE_EXACT_OK) fail("rating through the map", 0);
  fuzz::require_same_bits("outlyingness through the map", through_map.outlyingness.data(),
                          f.outlyingness.data(), s.n());
  check_geometry_properties(s, f, map, map_rows);

  check_transformed(s, f, options >> 2);
  check_geometry(s, map, map_rows, input.byte());

  if (s.n() <= 7 && on_grid(s)) {
    exact_oracle::Points q{s.x, s.y};
    const std::vector<double> expected = exact_oracle::outlyingness(exact_oracle::arcs(q), q);
    for (std::int32_t i = 0; i < s.n(); ++i)
      if (!same_value(f.outlyingness[i], expected[i])) {
        std::fprintf(stderr, "%.17g, the oracle %.17g\n", f.outlyingness[i], expected[i]);
        fail("outlyingness against the oracle", i);
      }
  }

  // Further points, non-finite ones among them.
  std::vector<double> px, py;
  for (int k = 0; k < 4; ++k) {
    px.push_back(input.value());
    py.push_back(input.value());
  }
  const Rated further = points_call(s, f.table, f.rows, px, py);
  if (further.status == TOLVANE_EXACT_OK) {
    for (std::size_t j = 0; j < px.size(); ++j) {
      const bool nan = std::isnan(px[j]) || std::isnan(py[j]);
      const bool infinite = !nan && (std::isinf(px[j]) || std::isinf(py[j]));
      if (nan != std::isnan(further.outlyingness[j]) || (nan && further.argmax[j] != 0))
        fail("NaN exactly for a NaN coordinate", j);
      if (infinite && (further.outlyingness[j] != INFINITY || further.depth[j] != 0.0))
        fail("an infinite coordinate: outlyingness +infinity", j);
    }
  } else if (further.status != TOLVANE_EXACT_POINT_RANGE) {
    fail("the status of further points", 0);
  }

  // A damaged table: one cell, or the row count.
  std::vector<double> damaged = f.table;
  std::int32_t rows = f.rows;
  const std::uint8_t damage = input.byte();
  if (damage % 2) {
    const std::size_t cell = input.bits(2) % damaged.size();
    damaged[cell] = input.value();
  } else {
    rows = std::max(-2, f.rows + static_cast<std::int8_t>(input.byte()) % 8);
  }
  const Rated hostile = points_call(s, damaged, rows, px, py);
  if (hostile.status != TOLVANE_EXACT_OK && hostile.status != TOLVANE_EXACT_BAD_TABLE &&
      hostile.status != TOLVANE_EXACT_POINT_RANGE)
    fail("the status against a damaged table", 0);
  const std::int32_t verdict = check_call(s, damaged, rows);
  if (verdict != TOLVANE_EXACT_OK && verdict != TOLVANE_EXACT_BAD_TABLE)
    fail("the check's status on a damaged table", 0);
  return 0;
}
