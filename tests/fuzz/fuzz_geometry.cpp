// The exact library's geometry on decoded samples of up to 16 points,
// through its C entries, against properties that do not trust its code:
//   - a sample times 2^k (where that is exact) has the same map rows, and its
//     median and regions are the same bits times 2^k; the sample reversed
//     has the same median and regions;
//   - each region holds every sample point its level admits (the sample's
//     own depths, and levels drawn), decided by exact orientations;
//   - the median is at least as deep as every sample point.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "fuzz_input.h"
#include "kernel/determinant.h"
#include "tolvane_exact.h"

// The MAD of these fits: the median of the absolute deviations.
constexpr std::int32_t kMedianMad = TOLVANE_EXACT_MAD_MEDIAN;

namespace {

using fuzz::fail;

struct Sample {
  std::vector<double> x, y;
  std::int32_t n() const { return static_cast<std::int32_t>(x.size()); }
};

struct Geometry {
  std::int32_t status = -1, rows = 0, map_rows = 0, median_status = -1, regions_status = -1;
  std::vector<double> table, map, depth;
  std::vector<std::int32_t> index;
  double median[2] = {0, 0}, median_depth = 0;
  std::vector<std::vector<std::array<double, 2>>> regions;
};

Geometry geometry(const Sample& s, const std::vector<double>& levels) {
  Geometry g;
  const std::int32_t n = s.n(), one = 1;
  std::int32_t capacity = 8 * n + 16, exponent = 0;
  std::vector<double> o(n);
  std::vector<std::int32_t> argmax(n);
  g.depth.resize(n);
  for (int attempt = 0; attempt < 2; ++attempt) {
    g.table.assign(static_cast<std::size_t>(capacity) * TOLVANE_EXACT_COLUMNS, 0.0);
    tolvane_exact_sample(s.x.data(), s.y.data(), &n, &kMedianMad, &one, &capacity, g.table.data(),
                         &g.rows, &exponent, o.data(), g.depth.data(), argmax.data(), &g.status);
    if (g.status != TOLVANE_EXACT_TABLE_FULL) break;
    capacity = g.rows;
  }
  if (g.status != TOLVANE_EXACT_OK) return g;
  g.map.resize(static_cast<std::size_t>(g.rows) * TOLVANE_EXACT_COLUMNS);
  g.index.resize(g.rows);
  std::int32_t status = -1;
  tolvane_exact_map(s.x.data(), s.y.data(), &n, g.table.data(), &g.rows, &g.rows, g.map.data(),
                    &g.map_rows, g.index.data(), &status);
  if (status != TOLVANE_EXACT_OK) fail("the map of the sample's own table", 0);
  g.index.resize(g.map_rows);
  g.map.resize(static_cast<std::size_t>(g.map_rows) * TOLVANE_EXACT_COLUMNS);
  double mo = 0;
  std::int32_t active[3];
  tolvane_exact_median(s.x.data(), s.y.data(), &n, g.map.data(), &g.map_rows, g.median, &mo,
                       &g.median_depth, active, &g.median_status);
  const std::int32_t count = static_cast<std::int32_t>(levels.size());
  std::int32_t room = 0, total = 0;
  std::vector<std::int32_t> vertices(count);
  std::vector<double> vx, vy;
  for (int attempt = 0; attempt < 2; ++attempt) {
    vx.assign(room, 0.0);
    vy.assign(room, 0.0);
    tolvane_exact_regions(s.x.data(), s.y.data(), &n, g.map.data(), &g.map_rows, levels.data(),
                          &count, &room, vx.data(), vy.data(), vertices.data(), &total,
                          &g.regions_status);
    if (g.regions_status != TOLVANE_EXACT_TABLE_FULL) break;
    room = total;
  }
  if (g.regions_status != TOLVANE_EXACT_OK) return g;
  std::size_t k = 0;
  for (std::int32_t l = 0; l < count; ++l) {
    g.regions.emplace_back();
    for (std::int32_t v = 0; v < vertices[l]; ++v, ++k) g.regions.back().push_back({vx[k], vy[k]});
  }
  return g;
}

bool normal_or_zero(double v) { return v == 0.0 || std::fabs(v) >= 0x1p-1022; }

// Whether q is in the region: a polygon decided exactly on its given
// vertices; a segment's ends are rounded off the line that holds its points,
// so q may be off their line by their rounding.
bool holds(std::vector<std::array<double, 2>> r, double qx, double qy) {
  using tolvane::geometry::determinant_sign;
  const std::size_t m = r.size();
  if (m == 0) return false;
  // The orientations' products stay in range for values near 1: scaled by
  // a power of two, which changes no orientation (where nothing is
  // subnormal, as the callers make sure).
  double top = std::max(std::fabs(qx), std::fabs(qy));
  for (const auto& v : r) top = std::max({top, std::fabs(v[0]), std::fabs(v[1])});
  const int shift = top > 0 ? -std::ilogb(top) : 0;
  for (auto& v : r) v = {std::ldexp(v[0], shift), std::ldexp(v[1], shift)};
  qx = std::ldexp(qx, shift);
  qy = std::ldexp(qy, shift);
  if (m == 1) return r[0][0] == qx && r[0][1] == qy;
  if (m == 2) {
    const long double ex = static_cast<long double>(r[1][0]) - r[0][0];
    const long double ey = static_cast<long double>(r[1][1]) - r[0][1];
    const long double cross = ex * (qy - static_cast<long double>(r[0][1])) -
                              ey * (qx - static_cast<long double>(r[0][0]));
    const long double size = std::fabs(r[0][0]) + std::fabs(r[0][1]) + std::fabs(r[1][0]) +
                             std::fabs(r[1][1]) + std::fabs(qx) + std::fabs(qy);
    const long double slack = 0x1p-48L * size * (std::fabs(ex) + std::fabs(ey));
    const long double along = ex * (qx - static_cast<long double>(r[0][0])) +
                              ey * (qy - static_cast<long double>(r[0][1]));
    return std::fabs(cross) <= slack && along >= -slack && along <= ex * ex + ey * ey + slack;
  }
  for (std::size_t i = 0; i < m; ++i) {
    const auto& a = r[i];
    const auto& b = r[(i + 1) % m];
    if (determinant_sign({a[0], a[1], 1.0}, {b[0], b[1], 1.0}, {qx, qy, 1.0}) < 0) return false;
  }
  return true;
}

void dump(const Sample& s) {
  for (std::int32_t i = 0; i < s.n(); ++i) std::fprintf(stderr, "  %a %a\n", s.x[i], s.y[i]);
}

// The geometry of the sample times 2^k is that of the sample times 2^k,
// rounded once where it is subnormal: the larger frame's value, where it is
// normal, scaled into the smaller one gives the smaller frame's bits.
void same_geometry(const Geometry& a, const Geometry& b, int k, const char* what) {
  const Geometry& big = k >= 0 ? b : a;
  const Geometry& small = k >= 0 ? a : b;
  // Only the larger frame's vertices may leave the doubles.
  if (b.median_status != a.median_status ||
      (b.regions_status != a.regions_status && big.regions_status != TOLVANE_EXACT_MAP_RANGE))
    fail(what, 0);
  const int down = k >= 0 ? -k : k;
  auto same = [down](double large, double little) {
    return !normal_or_zero(large) || std::ldexp(large, down) == little;
  };
  if (a.median_status == TOLVANE_EXACT_OK) {
    if (std::isnan(a.median[0]) != std::isnan(b.median[0])) fail(what, 1);
    if (!std::isnan(a.median[0]) &&
        (!same(big.median[0], small.median[0]) || !same(big.median[1], small.median[1]) ||
         b.median_depth != a.median_depth))
      fail(what, 1);
  }
  if (a.regions_status != TOLVANE_EXACT_OK || b.regions_status != TOLVANE_EXACT_OK) return;
  for (std::size_t l = 0; l < a.regions.size(); ++l) {
    if (a.regions[l].size() != b.regions[l].size()) fail(what, 2);
    for (std::size_t v = 0; v < a.regions[l].size(); ++v)
      if (!same(big.regions[l][v][0], small.regions[l][v][0]) ||
          !same(big.regions[l][v][1], small.regions[l][v][1]))
        fail(what, 3);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::int32_t wanted = 1 + input.byte() % 16;
  const int k = static_cast<int>(input.bits(2) % 1201) - 600;
  Sample s;
  for (const fuzz::Point& p : input.sample(wanted)) {
    s.x.push_back(p.x);
    s.y.push_back(p.y);
  }
  if (s.n() == 0) return 0;
  std::vector<double> levels;
  for (int l = 0; l < 3; ++l) levels.push_back((1 + input.byte()) / 256.0);
  Geometry g = geometry(s, levels);
  if (g.status != TOLVANE_EXACT_OK) return 0;
  // The sample's own depths as levels too: its points lie on their regions'
  // boundaries.
  for (double d : g.depth)
    if (d > 0 && levels.size() < 8) levels.push_back(d);
  std::sort(levels.begin(), levels.end());
  g = geometry(s, levels);
  if (g.median_status != TOLVANE_EXACT_OK || g.regions_status != TOLVANE_EXACT_OK) return 0;

  double deepest = 0;
  for (const double d : g.depth) deepest = std::max(deepest, d);

  // Each region holds every sample point its level admits.
  for (std::size_t l = 0; l < levels.size(); ++l) {
    bool subnormal = false;
    for (const auto& v : g.regions[l]) subnormal |= !normal_or_zero(v[0]) || !normal_or_zero(v[1]);
    if (subnormal) continue;
    for (std::int32_t i = 0; i < s.n(); ++i)
      if (g.depth[i] >= levels[l] && !holds(g.regions[l], s.x[i], s.y[i])) {
        dump(s);
        std::fprintf(stderr, "point %d of depth %.17g, level %.17g, %zu vertices\n", i + 1,
                     g.depth[i], levels[l], g.regions[l].size());
        fail("a region holds every sample point its level admits", i);
      }
  }
  // The median at least as deep as every sample point.
  if (std::isnan(g.median[0]) ? deepest != 0.0 : g.median_depth < deepest) {
    dump(s);
    std::fprintf(stderr, "median depth %.17g, a sample point %.17g\n", g.median_depth, deepest);
    fail("the median at least as deep as every sample point", 0);
  }

  // Scaled by 2^k, where the sample scales back exactly.
  Sample t = s;
  bool exact = true;
  for (std::int32_t i = 0; i < s.n(); ++i) {
    t.x[i] = std::ldexp(s.x[i], k);
    t.y[i] = std::ldexp(s.y[i], k);
    exact = exact && std::ldexp(t.x[i], -k) == s.x[i] && std::ldexp(t.y[i], -k) == s.y[i];
  }
  if (exact) {
    const Geometry h = geometry(t, levels);
    if (h.status == TOLVANE_EXACT_OK) {
      if (h.index != g.index) fail("the same map times 2^k", 0);
      same_geometry(g, h, k, "the same geometry times 2^k");
    }
  }
  // Reversed.
  Sample r = s;
  std::reverse(r.x.begin(), r.x.end());
  std::reverse(r.y.begin(), r.y.end());
  const Geometry h = geometry(r, levels);
  if (h.map_rows != g.map_rows) fail("the same map reversed", 0);
  same_geometry(g, h, 0, "the same geometry reversed");
  return 0;
}
