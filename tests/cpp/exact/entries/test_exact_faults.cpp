// Faults of the exact library's geometry found from outside, one test each,
// built from the reproduction: what the entries once did, and what they must
// do instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "exact_fit.h"
#include "exact_samples.h"
#include "geometry_checks.h"
#include "kernel/determinant.h"
#include "tolvane_exact.h"

// The MAD of these fits: the median of the absolute deviations.
constexpr std::int32_t kMedianMad = TOLVANE_EXACT_MAD_MEDIAN;

namespace {

using exact_fit::Points;
using exact_fit::Region;
using exact_fit::Vertex;
using geometry_checks::Long;

Points points(std::vector<std::array<double, 2>> zs) {
  Points s;
  for (const auto& z : zs) {
    s.x.push_back(z[0]);
    s.y.push_back(z[1]);
  }
  return s;
}

std::int32_t regions_status(const Points& s, const exact_fit::Table& t) {
  const std::int32_t n = exact_fit::size_of(s), count = 1, capacity = 64;
  const double level = 0.2;
  std::vector<double> vx(capacity), vy(capacity);
  std::int32_t vertices = -1, total = -1, status = -1;
  tolvane_exact_regions(s.x.data(), s.y.data(), &n, t.data.data(), &t.rows, &level, &count,
                        &capacity, vx.data(), vy.data(), &vertices, &total, &status);
  return status;
}

// A row of zero MAD whose line holds no sample point read the point before
// the sample (origin -1): a unit square's map with one row's MAD and SCALE
// set to 0 passed the form check, and a stale sample with its old map gave a
// median at (1.6e-322, -22) with status OK.  Such rows are another sample's.
TEST(ExactFaults, ZeroMadRowsOfAnotherSampleAreRefused) {
  const Points square = points({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
  exact_fit::Fit f = exact_fit::fit(square);
  ASSERT_EQ(exact_fit::median(square, f.map).status, TOLVANE_EXACT_OK);
  for (std::int32_t r = 0; r < f.map.rows; ++r) {
    SCOPED_TRACE("row " + std::to_string(r));
    exact_fit::Table hostile = f.map;
    hostile.data[TOLVANE_EXACT_MAD * hostile.rows + r] = 0.0;
    hostile.data[TOLVANE_EXACT_SCALE * hostile.rows + r] = 0.0;
    EXPECT_EQ(exact_fit::median(square, hostile).status, TOLVANE_EXACT_BAD_TABLE);
    EXPECT_EQ(regions_status(square, hostile), TOLVANE_EXACT_BAD_TABLE);
  }

  // Five points on y = 0 and three off it, then one of the five moved off
  // it: its median's point, or its key's (four of eight on the line, and no
  // line through the row's median in the row's direction holds more).
  const Points line = points({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {5, 0}, {1, 2}, {3, -1}, {4, 4}});
  f = exact_fit::fit(line);
  ASSERT_EQ(exact_fit::median(line, f.map).status, TOLVANE_EXACT_OK);
  ASSERT_EQ(regions_status(line, f.map), TOLVANE_EXACT_OK);
  for (const std::size_t moved : {0, 2, 3, 4}) {
    SCOPED_TRACE("point " + std::to_string(moved + 1) + " moved");
    Points stale = line;
    stale.y[moved] = -22.0;
    EXPECT_EQ(exact_fit::median(stale, f.map).status, TOLVANE_EXACT_BAD_TABLE);
    EXPECT_EQ(regions_status(stale, f.map), TOLVANE_EXACT_BAD_TABLE);
  }
}

// Whether q lies in the region (a polygon, a segment or a point), up to
// `slack` outside it.
bool holds(const Region& r, const Vertex& q, double slack) {
  if (r.size() >= 3) return geometry_checks::inside(r, q, slack);
  if (r.empty()) return false;
  const Vertex& a = r.front();
  const Vertex& b = r.back();
  const Long ex = Long(b.x) - a.x, ey = Long(b.y) - a.y, qx = Long(q.x) - a.x, qy = Long(q.y) - a.y;
  const Long length2 = ex * ex + ey * ey;
  const Long t = length2 > 0 ? std::clamp<Long>((qx * ex + qy * ey) / length2, 0, 1) : 0;
  const Long dx = qx - t * ex, dy = qy - t * ey;
  return std::sqrt(static_cast<double>(dx * dx + dy * dy)) <= slack;
}

// Every sample point whose depth is at least a level lies in that level's
// region: at every depth of the sample, just below it and between them.
void expect_regions_hold_their_points(const Points& s) {
  const exact_fit::Fit f = exact_fit::fit(s);
  std::vector<double> levels;
  for (const double d : f.depth)
    if (d > 0) levels.insert(levels.end(), {d, d * (1 - 1e-12), 0.5 * d});
  if (levels.empty()) return;
  const std::vector<Region> regions = exact_fit::regions(s, f.map, levels);
  ASSERT_EQ(regions.size(), levels.size());
  double size = 0;
  for (std::size_t i = 0; i < s.size(); ++i)
    size = std::max(size, std::fabs(s.x[i]) + std::fabs(s.y[i]));
  for (std::size_t l = 0; l < levels.size(); ++l)
    for (std::size_t i = 0; i < s.size(); ++i)
      if (f.depth[i] >= levels[l])
        EXPECT_TRUE(holds(regions[l], {s.x[i], s.y[i]}, 1e-14 * size))
            << "point " << i + 1 << " of depth " << f.depth[i] << " outside the region of level "
            << levels[l] << " (" << regions[l].size() << " vertices)";
}

// A nearly collinear majority (on y = x / 3 + 1 in decimals, not exactly in
// binary) collapsed a region to the median alone: the strip of the row
// across that line is thinner than the rounding of its median, so the
// rounded strips had no common interior, and the region fell back to the
// median.  The sample points its level admits now join it.
TEST(ExactFaults, RegionsHoldEveryPointTheirLevelAdmits) {
  const double x[] = {-0.96, -0.29, 0.26, -1.15};
  Points four = points({{x[0], x[0] / 3 + 1}, {x[1], x[1] / 3 + 1}, {x[2], x[2] / 3 + 1},
                        {x[3], 0.2}});
  {
    SCOPED_TRACE("four points");
    const exact_fit::Fit f = exact_fit::fit(four);
    const std::vector<Region> r = exact_fit::regions(four, f.map, {0.2});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_GE(r[0].size(), 2u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(holds(r[0], {four.x[i], four.y[i]}, 1e-14));
    expect_regions_hold_their_points(four);
  }
  exact_samples::SplitMix rng(28);
  Points hundred;
  for (int i = 0; i < 100; ++i) {
    const double t = std::round(200 * rng.normal()) / 100;
    hundred.x.push_back(t);
    hundred.y.push_back(i < 60 ? t / 3 + 1 : rng.normal());
  }
  {
    SCOPED_TRACE("60 of 100 points nearly on a line");
    expect_regions_hold_their_points(hundred);
  }
  using exact_samples::Family;
  for (Family family : {Family::nearly_collinear, Family::nearly_collinear_far,
                        Family::line_majority, Family::collinear, Family::duplicates,
                        Family::coincident_third, Family::gaussian, Family::integer_grid})
    for (int n : {5, 12, 31}) {
      SCOPED_TRACE(exact_samples::name(family) + " n=" + std::to_string(n));
      expect_regions_hold_their_points(exact_samples::make(family, n, 7 + n));
    }
}

// A far point beside three points 2^-690 from a line through the origin:
// at the far point's own depth (5e-226) the strips are built for z / 2^803,
// where the turns of those points against the region's edge through the
// origin underflowed to 0 and one of them (of depth 0.3) was left outside.
// Decided exactly here: every turn in a frame where the region's largest
// vertex is about 1, which keeps its products in range.
TEST(ExactFaults, RegionsAtATinyLevelHoldPointsBesideAnEdgeThroughTheOrigin) {
  const Points s = points({{1, 0x1.d8p+3},
                           {0, 0},
                           {-0x1.43fp-694, -0x1.b00890a2c070ap-688},
                           {0x1.e5e8p-694, 0x1.44066c7a10547p-687}});
  const exact_fit::Fit f = exact_fit::fit(s);
  const std::vector<Region> regions = exact_fit::regions(s, f.map, f.depth);
  ASSERT_EQ(regions.size(), s.size());
  for (std::size_t l = 0; l < regions.size(); ++l) {
    const Region& r = regions[l];
    if (r.size() < 3) continue;  // segments and points: the median's levels
    double top = 0;
    for (const Vertex& v : r) top = std::max({top, std::fabs(v.x), std::fabs(v.y)});
    const int shift = -std::ilogb(top);
    auto at = [shift](const Vertex& v) {
      return tolvane::geometry::Point3{std::ldexp(v.x, shift), std::ldexp(v.y, shift), 1.0};
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (f.depth[i] < f.depth[l]) continue;
      for (std::size_t k = 0; k < r.size(); ++k)
        EXPECT_GE(tolvane::geometry::determinant_sign(at(r[k]), at(r[(k + 1) % r.size()]),
                                                      at({s.x[i], s.y[i]})),
                  0)
            << "point " << i + 1 << " outside edge " << k + 1 << " of the region of level "
            << f.depth[l];
    }
  }
}

// Levels from about 1e-154 down gave a segment of area 0 (the vertices'
// turns overflowed in the exact predicates), and from 1e-308 down (where
// 1 / level - 1 has no double) the median alone, with status OK.  The
// strips are now built for z / 2^k at such levels: the polygon scales as
// 1 / level until its vertices leave the doubles, where the call says
// MAP_RANGE.
TEST(ExactFaults, RegionsAtTheLowestLevels) {
  const Points s = exact_samples::make(exact_samples::Family::gaussian, 9, 5);
  const exact_fit::Fit f = exact_fit::fit(s);
  const Region reference = exact_fit::regions(s, f.map, {1e-100})[0];
  ASSERT_GE(reference.size(), 3u);
  for (const double level : {1e-152, 1e-154, 1e-200, 1e-300, 1e-305, 1e-307, 1e-308}) {
    SCOPED_TRACE(level);
    const Region r = exact_fit::regions(s, f.map, {level})[0];
    ASSERT_EQ(r.size(), reference.size());
    // The polygon scales as 1 / level, up to the median's offset.
    const double factor = level / 1e-100;
    for (std::size_t k = 0; k < r.size(); ++k) {
      EXPECT_NEAR(r[k].x * factor, reference[k].x, 1e-9 * std::fabs(reference[k].x));
      EXPECT_NEAR(r[k].y * factor, reference[k].y, 1e-9 * std::fabs(reference[k].y));
    }
  }
  const std::int32_t n = exact_fit::size_of(s), count = 1, capacity = 64;
  for (const double level : {1e-320, 5e-324}) {
    std::vector<double> vx(capacity), vy(capacity);
    std::int32_t vertices = -1, total = -1, status = -1;
    tolvane_exact_regions(s.x.data(), s.y.data(), &n, f.map.data.data(), &f.map.rows, &level,
                          &count, &capacity, vx.data(), vy.data(), &vertices, &total, &status);
    EXPECT_EQ(status, TOLVANE_EXACT_MAP_RANGE) << level;
  }
}

Points scaled(const Points& s, int k) {
  Points t = s;
  for (std::size_t i = 0; i < s.size(); ++i) {
    t.x[i] = std::ldexp(s.x[i], k);
    t.y[i] = std::ldexp(s.y[i], k);
  }
  return t;
}

// The geometry once worked in the table's frame, which keeps a sample in
// range as it is: a sample near 2^-400 had dual points (direction / MAD,
// median / MAD) spanning 2^400, so its map was the whole table and the
// median and regions refused it ("its coordinates span more than the
// exact predicates can take", with a span of 9), and a further point a
// quarter of its smallest coordinate was out of range; and the median and
// regions moved by a few units under power-of-two scaling.  The geometry's
// frame is now a function of the sample's binary exponents: the same bits
// times 2^k for every k, with one rounding more where they are subnormal.
TEST(ExactFaults, GeometryScalesByPowersOfTwoBitForBit) {
  const std::vector<double> levels = {0.05, 0.2, 0.35, 0.5, 0.6};
  for (const auto family : {exact_samples::Family::gaussian, exact_samples::Family::heavy_tailed,
                            exact_samples::Family::nearly_collinear,
                            exact_samples::Family::line_majority}) {
    const Points s = exact_samples::make(family, 9, 30);
    const exact_fit::Fit f = exact_fit::fit(s);
    const exact_fit::Median m = exact_fit::median(s, f.map);
    ASSERT_EQ(m.status, TOLVANE_EXACT_OK);
    const std::vector<Region> r = exact_fit::regions(s, f.map, levels);
    for (const int k : {-1070, -1030, -1010, -800, -600, -490, -400, -300, -150, -1, 7, 150, 300, 400,
                        490, 600, 1000}) {
      SCOPED_TRACE(exact_samples::name(family) + " times 2^" + std::to_string(k));
      const Points t = scaled(s, k);
      const Points back = scaled(t, -k);
      if (back.x != s.x || back.y != s.y) continue;  // subnormal: another sample
      const exact_fit::Fit g = exact_fit::fit(t);
      EXPECT_EQ(g.index, f.index) << "the same map";
      const exact_fit::Median mt = exact_fit::median(t, g.map);
      ASSERT_EQ(mt.status, TOLVANE_EXACT_OK);
      EXPECT_EQ(mt.x, std::ldexp(m.x, k));
      EXPECT_EQ(mt.y, std::ldexp(m.y, k));
      EXPECT_EQ(mt.depth, m.depth);
      const std::vector<Region> rt = exact_fit::regions(t, g.map, levels);
      for (std::size_t l = 0; l < levels.size(); ++l) {
        ASSERT_EQ(rt[l].size(), r[l].size()) << levels[l];
        for (std::size_t v = 0; v < r[l].size(); ++v) {
          EXPECT_EQ(rt[l][v].x, std::ldexp(r[l][v].x, k));
          EXPECT_EQ(rt[l][v].y, std::ldexp(r[l][v].y, k));
        }
      }
      // A further point a quarter of the smallest nonzero coordinate.
      double smallest = INFINITY;
      for (std::size_t i = 0; i < t.size(); ++i)
        for (const double v : {t.x[i], t.y[i]})
          if (v != 0) smallest = std::min(smallest, std::fabs(v));
      if (smallest < 0x1p-1020) continue;
      const exact_fit::Rated q = exact_fit::rate(t, g.map, points({{smallest / 4, smallest / 4}}));
      EXPECT_EQ(q.depth[0], exact_fit::rate(s, f.map, scaled(points({{smallest / 4, smallest / 4}}), -k)).depth[0]);
    }
  }
}

struct Lines {
  std::int32_t status;
  std::vector<std::int32_t> sizes, off;
  std::vector<double> ends;  // empty where the entry wrote NaN
};

Lines lines_of(const Points& s) {
  const std::int32_t n = exact_fit::size_of(s);
  std::int32_t capacity = 1, count = -1;
  Lines l;
  for (;;) {
    l.sizes.assign(capacity, -1);
    l.off.assign(n, -1);
    l.ends.assign(4, -1.0);
    tolvane_exact_lines(s.x.data(), s.y.data(), &n, &capacity, l.sizes.data(), &count,
                        l.off.data(), l.ends.data(), &l.status);
    if (l.status != TOLVANE_EXACT_TABLE_FULL) break;
    EXPECT_GT(count, capacity);
    capacity = count;
  }
  if (l.status == TOLVANE_EXACT_OK) l.sizes.resize(count);
  if (std::all_of(l.ends.begin(), l.ends.end(), [](double v) { return std::isnan(v); }))
    l.ends.clear();
  return l;
}

// R's degenerate-sample warning found the lines that hold most of the
// sample by sorting all n angles from each of n / 2 anchors, keeping a copy
// of the line's points for each: O(n^2 log n) time and O(n^2) memory, so
// 10^5 rounded points with 4 distinct values took minutes and 12 GB.  The
// library finds them on the distinct points with their multiplicities,
// and where there is one line its two points farthest apart, which R and
// Python draw it through: the ends, wherever the sample's first point on
// it lies, and far apart without overflow.
TEST(ExactFaults, LinesThatHoldMostOfTheSampleFromTheDistinctPoints) {
  const struct {
    const char* what;
    Points sample;
    std::vector<std::int32_t> sizes, off;
    std::vector<double> ends;
  } cases[] = {
      {"three points: three lines of two", points({{0, 0}, {1, 0}, {0, 1}}), {2, 2, 2}, {1, 1, 1},
       {}},
      {"five of eight on y = 0", points({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {5, 0}, {1, 2}, {3, -1}, {4, 4}}),
       {5}, {0, 0, 0, 0, 0, 1, 1, 1}, {0, 0, 5, 0}},
      {"two lines of three of five, crossing at (1, 0)",
       points({{0, 0}, {1, 0}, {2, 0}, {1, 3}, {1, -1}}), {3, 3}, {1, 0, 1, 1, 1}, {}},
      {"coinciding points count on the line through them",
       points({{1, 1}, {1, 1}, {0, 0}, {2, 2}, {5, 0}, {0, 5}}), {4}, {0, 0, 0, 0, 1, 1},
       {0, 0, 2, 2}},
      {"on y = x / 3 + 1 in decimals", points({{-0.96, -0.96 / 3 + 1}, {-0.29, -0.29 / 3 + 1},
                                               {0.26, 0.26 / 3 + 1}, {-1.15, 0.2}}),
       {3}, {0, 0, 0, 1}, {-0.96, -0.96 / 3 + 1, 0.26, 0.26 / 3 + 1}},
      {"x = 1e300 from -1e300 to 1e300, the first point in the middle",
       points({{1e300, 0}, {1e300, -1e300}, {1e300, 1e300}, {0, 0}}), {3}, {0, 0, 0, 1},
       {1e300, -1e300, 1e300, 1e300}},
      {"no line holds more than half", points({{0, 0}, {1, 0}, {0, 1}, {1, 1}}), {}, {0, 0, 0, 0},
       {}},
      {"one point", points({{3, 4}}), {}, {0}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Lines l = lines_of(c.sample);
    ASSERT_EQ(l.status, TOLVANE_EXACT_OK);
    EXPECT_EQ(l.sizes, c.sizes);
    EXPECT_EQ(l.off, c.off);
    EXPECT_EQ(l.ends, c.ends);
  }
  // 10^5 points of 4 distinct values, the corners of a square, as in the
  // reproduction: every line reported holds more than half.
  Points rounded;
  exact_samples::SplitMix rng(30);
  for (int i = 0; i < 100000; ++i) {
    rounded.x.push_back(1.0 + static_cast<double>(rng.next() % 2));
    rounded.y.push_back(1.0 + static_cast<double>(rng.next() % 2));
  }
  const Lines l = lines_of(rounded);
  ASSERT_EQ(l.status, TOLVANE_EXACT_OK);
  for (const std::int32_t size : l.sizes) EXPECT_GT(2 * size, 100000);
  Points bad = points({{0, 0}, {NAN, 1}});
  EXPECT_EQ(lines_of(bad).status, TOLVANE_EXACT_BAD_VALUE);
}

// Found by the geometry's fuzz target, each a fault of the library:
//   - two points, reversed: the line's origin (the sample point nearest to
//     the origin, ties to the first) and its direction (its key's sign)
//     followed the order of the sample, and so did the segments' bits;
//   - six points on y = 7, three of them at depth 1 (rounded): the
//     segment's ends compared along the line in rounded parameters, where
//     points 2^-694 apart tie, and the region at level 1 left two of them
//     out; a segment's rounded end fell short of a sample point at its
//     level;
//   - a MAD 2^-180 of the coordinates along a line of five of eight points:
//     the rounded ratios along the line lost every digit and the median
//     came out NaN with status OK, where three points have depth 0.5.
TEST(ExactFaults, FoundByTheGeometryFuzzer) {
  const Points two = points({{1.5, 0}, {0, 1.5}}), owt = points({{0, 1.5}, {1.5, 0}});
  const exact_fit::Fit f2 = exact_fit::fit(two), f2r = exact_fit::fit(owt);
  const std::vector<double> levels = {0x1p-8, 0.5};
  const std::vector<Region> r2 = exact_fit::regions(two, f2.map, levels);
  const std::vector<Region> r2r = exact_fit::regions(owt, f2r.map, levels);
  for (std::size_t l = 0; l < levels.size(); ++l) {
    ASSERT_EQ(r2[l].size(), r2r[l].size());
    for (std::size_t v = 0; v < r2[l].size(); ++v) {
      EXPECT_EQ(r2[l][v].x, r2r[l][v].x);
      EXPECT_EQ(r2[l][v].y, r2r[l][v].y);
    }
  }
  const Points seven = points({{-0x1.4949494a7ffffp-694, 7}, {-0x1.4949494a7ffffp-694, 7},
                               {-0x1.016e0ebac2efap-511, 7}, {-0x1.999999999999ap-4, 7},
                               {0x1.41c9926973ab8p-510, 7}, {0, 7}});
  const Points segment = points({{-0x1.9a8p+5, 2}, {0, 0}});
  for (const Points& s : {seven, segment}) expect_regions_hold_their_points(s);
  const exact_fit::Fit f7 = exact_fit::fit(seven);
  const Region top = exact_fit::regions(seven, f7.map, {1.0})[0];
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[0].x, seven.x[0]);
  EXPECT_EQ(top[1].x, 0.0);

  const Points steep = points({{0x1.dcp-665, -0x1.016e0ebac2efap-511},
                               {-0x1.016e0ebac2efap-511, -0.1}, {-0.1, -0.1}, {-0.1, -0.1},
                               {-0.1, -0.1}, {-0.1, -0x1.016e0ebac2efap-511}, {-7.25, -0.1},
                               {0, -0x1.016e0ebac2efap-511}});
  const exact_fit::Fit f = exact_fit::fit(steep);
  const exact_fit::Median m = exact_fit::median(steep, f.map);
  ASSERT_EQ(m.status, TOLVANE_EXACT_OK);
  EXPECT_EQ(m.depth, *std::max_element(f.depth.begin(), f.depth.end()));
  EXPECT_EQ(m.x, -0.1);
  EXPECT_EQ(m.y, -0.1);
}

std::int32_t check(const Points& s, const exact_fit::Table& t) {
  const std::int32_t n = exact_fit::size_of(s);
  std::int32_t status = -1;
  tolvane_exact_check(s.x.data(), s.y.data(), &n, &kMedianMad, t.data.data(), &t.rows, &status);
  return status;
}

// The check passed tables that were not the sample's: a 9-point sample's
// table given with a 10th point appended, single moved points on
// degenerate samples, a 2-point sample's table without its zero-MAD rows,
// MAD point numbers rewritten.  It now decides: every single-row deletion,
// every change of a point number and every move of one point (onto each
// other point, and off it) is refused, unless the moved sample's own table
// is that very table.
TEST(ExactFaults, TheCheckDecidesWhetherATableIsTheSamples) {
  using exact_samples::Family;
  std::vector<Points> samples = {
      points({{0, 0}, {2, 1}}), points({{0, 0}, {1, 1}, {3, 3}}),
      points({{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {3, 1}, {2, 5}, {4, 4}})};
  for (const Family family : {Family::gaussian, Family::line_majority, Family::collinear,
                              Family::duplicates, Family::nearly_collinear,
                              Family::coincident_third})
    samples.push_back(exact_samples::make(family, 7, 11));
  for (const Points& s : samples) {
    const std::int32_t n = exact_fit::size_of(s);
    SCOPED_TRACE(testing::PrintToString(s.x) + " " + testing::PrintToString(s.y));
    const exact_fit::Table own = exact_fit::fit(s).table;
    ASSERT_EQ(check(s, own), TOLVANE_EXACT_OK);
    for (std::int32_t dropped = 0; dropped < own.rows; ++dropped) {
      exact_fit::Table t{{}, own.rows - 1};
      for (int c = 0; c < TOLVANE_EXACT_COLUMNS; ++c)
        for (std::int32_t r = 0; r < own.rows; ++r)
          if (r != dropped) t.data.push_back(own.data[c * own.rows + r]);
      EXPECT_EQ(check(s, t), TOLVANE_EXACT_BAD_TABLE) << "row " << dropped << " dropped";
    }
    for (int column = TOLVANE_EXACT_KEY1; column < TOLVANE_EXACT_COLUMNS; ++column)
      for (std::int32_t r = 0; r < own.rows; ++r)
        for (std::int32_t code = -n; code <= n; ++code) {
          exact_fit::Table t = own;
          double& cell = t.data[column * own.rows + r];
          if (cell == code) continue;
          cell = code;
          EXPECT_EQ(check(s, t), TOLVANE_EXACT_BAD_TABLE)
              << "column " << column << " row " << r << " as " << code;
        }
    for (std::int32_t i = 0; i < n; ++i) {
      std::vector<std::array<double, 2>> places = {{s.x[i] + 0.5, s.y[i]}, {s.x[i], s.y[i] - 1}};
      for (std::int32_t j = 0; j < n; ++j) places.push_back({s.x[j], s.y[j]});
      for (const auto& place : places) {
        Points moved = s;
        moved.x[i] = place[0];
        moved.y[i] = place[1];
        const bool same = exact_fit::fit(moved).table.data == own.data;
        EXPECT_EQ(check(moved, own), same ? TOLVANE_EXACT_OK : TOLVANE_EXACT_BAD_TABLE)
            << "point " << i + 1 << " moved to " << place[0] << ", " << place[1];
      }
    }
    Points appended = s;
    appended.x.push_back(10);
    appended.y.push_back(10);
    EXPECT_EQ(check(appended, own), TOLVANE_EXACT_BAD_TABLE);
  }
}

}  // namespace
