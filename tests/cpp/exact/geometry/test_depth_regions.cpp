// Depth regions against the depth of single points and against a
// brute-force clipping of every row's strip, on a table of samples with
// ties, rounding twins and lines; and the degenerate samples.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "../../../../bench/faithful.h"
#include "exact/geometry/dual.h"
#include "exact/geometry/median.h"
#include "exact/table/scaled_sample.h"
#include "exact_fit.h"
#include "exact_samples.h"
#include "geometry_checks.h"

namespace {

using exact_fit::Region;
using exact_fit::Vertex;
using exact_oracle::Points;
using exact_samples::Family;
using geometry_checks::Long;

constexpr double kUnit = std::numeric_limits<double>::epsilon() / 2;

Points faithful() {
  Points s;
  for (const auto& eruption : tolvane_bench::kFaithful) {
    s.x.push_back(eruption.first);
    s.y.push_back(eruption.second);
  }
  return s;
}

Points square_grid() {
  Points s;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) {
      s.x.push_back(i);
      s.y.push_back(j);
    }
  return s;
}

struct Case {
  std::string what;
  Points sample;
};

std::vector<Case> cases() {
  std::vector<Case> table = {{"faithful (rounding twins)", faithful()},
                             {"5 x 5 grid (depth 1 at the centre)", square_grid()}};
  const struct {
    Family family;
    int n;
  } drawn[] = {{Family::gaussian, 4},      {Family::gaussian, 11},
               {Family::gaussian, 60},     {Family::heavy_tailed, 30},
               {Family::integer_grid, 40}, {Family::nearly_collinear, 20}};
  for (const auto& d : drawn)
    table.push_back({exact_samples::name(d.family) + " n=" + std::to_string(d.n),
                     exact_samples::make(d.family, d.n, 40 + d.n)});
  return table;
}

double magnitude(const Points& s) {
  double g = 0.0;
  for (std::size_t i = 0; i < s.size(); ++i) g = std::max(g, std::fabs(s.x[i]) + std::fabs(s.y[i]));
  return g;
}

double smallest_mad(const exact_fit::Table& t) {
  double m = std::numeric_limits<double>::infinity();
  for (std::int32_t r = 0; r < t.rows; ++r) {
    const double mad = geometry_checks::column(t, TOLVANE_EXACT_MAD, r);
    if (mad > 0) m = std::min(m, mad);
  }
  return m;
}

TEST(DepthRegions, PropertiesOnSamples) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    const Points& s = c.sample;
    const exact_fit::Fit f = exact_fit::fit(s);
    const exact_fit::Median m = exact_fit::median(s, f.map);
    ASSERT_EQ(m.status, TOLVANE_EXACT_OK);
    std::vector<double> levels;
    for (double a : {0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9})
      if (a < m.depth) levels.push_back(a);
    levels.push_back(m.depth * (1 - 1e-6));
    const std::vector<Region> regions = exact_fit::regions(s, f.map, levels);
    const double g = magnitude(s), mad = smallest_mad(f.map);
    for (std::size_t l = 0; l < levels.size(); ++l) {
      SCOPED_TRACE("level " + std::to_string(levels[l]));
      const Region& p = regions[l];
      const double level = levels[l], c_level = 1 / level - 1;
      ASSERT_GE(p.size(), 3u);
      EXPECT_GT(geometry_checks::area(p), 0) << "counterclockwise";
      // The vertices' outlyingness is the level's, within the stated bound.
      double diameter = 0.0;
      Vertex centroid{0.0, 0.0};
      for (const Vertex& v : p) {
        const double o = 1 / geometry_checks::depth_at(s, f.map, v.x, v.y) - 1;
        const double bound =
            32 * kUnit * (c_level + (std::fabs(v.x) + std::fabs(v.y) + g) / mad);
        EXPECT_NEAR(o, c_level, 4 * bound) << v.x << ", " << v.y;
        centroid.x += v.x / static_cast<double>(p.size());
        centroid.y += v.y / static_cast<double>(p.size());
        for (const Vertex& w : p) diameter = std::max(diameter, std::hypot(v.x - w.x, v.y - w.y));
      }
      // Just inside every edge at least that deep, just outside not.
      for (std::size_t i = 0; i < p.size(); ++i) {
        const Vertex& a = p[i];
        const Vertex& b = p[(i + 1) % p.size()];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (length < 1e-6 * diameter) continue;
        const Vertex q{(a.x + b.x) / 2, (a.y + b.y) / 2};
        const double step = 1e-7 * diameter;
        const double to_centre = std::hypot(centroid.x - q.x, centroid.y - q.y);
        const double in_x = q.x + step * (centroid.x - q.x) / to_centre;
        const double in_y = q.y + step * (centroid.y - q.y) / to_centre;
        const double out_x = q.x + step * (b.y - a.y) / length;
        const double out_y = q.y - step * (b.x - a.x) / length;
        EXPECT_GE(geometry_checks::depth_at(s, f.map, in_x, in_y), level) << "edge " << i;
        EXPECT_LT(geometry_checks::depth_at(s, f.map, out_x, out_y), level) << "edge " << i;
      }
      // The same area as all rows' strips clipped from a box: within 1e-10,
      // and the rounding of the strips' offsets along the perimeter where
      // the region is tiny.
      const Long brute = geometry_checks::brute_force_area(f.table, c_level, 1e3 * (g + 1));
      const double offset_error = 64 * kUnit * (g + c_level * g);
      EXPECT_NEAR(static_cast<double>(geometry_checks::area(p)), static_cast<double>(brute),
                  1e-10 * static_cast<double>(brute) + 4 * diameter * offset_error);
      // Nested and shrinking.
      if (l > 0) {
        for (const Vertex& v : p) EXPECT_TRUE(geometry_checks::inside(regions[l - 1], v, 1e-9 * (g + 1)));
        EXPECT_LT(geometry_checks::area(p), geometry_checks::area(regions[l - 1]));
      }
    }
    // The deepest level is the median alone, anything deeper empty.
    std::vector<double> deepest = {m.depth};
    if (m.depth < 1) deepest.push_back(std::nextafter(m.depth, 2.0));
    const std::vector<Region> top = exact_fit::regions(s, f.map, deepest);
    ASSERT_EQ(top[0].size(), 1u);
    EXPECT_EQ(top[0][0].x, m.x);
    EXPECT_EQ(top[0][0].y, m.y);
    if (m.depth < 1) {
      EXPECT_TRUE(top[1].empty());
    }
  }
}

// Levels below the depth floor are placed without the median: the same
// bits as beside it.  A level of 1 has a polygon without interior, so
// every level of a call that holds it is placed beside the median.
TEST(DepthRegions, WithoutTheMedianAsBesideIt) {
  std::vector<Case> table = cases();
  for (Family family : {Family::nearly_collinear_far, Family::correlated, Family::duplicates})
    table.push_back({exact_samples::name(family), exact_samples::make(family, 50, 7)});
  for (const Case& c : table) {
    SCOPED_TRACE(c.what);
    const exact_fit::Fit f = exact_fit::fit(c.sample);
    const exact_fit::Median m = exact_fit::median(c.sample, f.map);
    ASSERT_EQ(m.status, TOLVANE_EXACT_OK);
    // Up to the median's depth and just below it, where the floor decides.
    std::vector<double> levels;
    for (double share : {0.1, 0.9, 1 - 1e-6, 1 - 1e-12})
      for (int deepest : {0, 1}) {
        levels.assign({0.05, share * m.depth});
        if (deepest) levels.push_back(share * m.depth);
        const std::vector<Region> alone = exact_fit::regions(c.sample, f.map, levels);
        levels.push_back(1.0);
        const std::vector<Region> beside = exact_fit::regions(c.sample, f.map, levels);
        for (std::size_t l = 0; l + 1 < levels.size(); ++l) {
          ASSERT_EQ(alone[l].size(), beside[l].size()) << "level " << levels[l];
          for (std::size_t i = 0; i < alone[l].size(); ++i) {
            EXPECT_EQ(std::memcmp(&alone[l][i], &beside[l][i], sizeof(Vertex)), 0)
                << "level " << levels[l] << ", vertex " << i;
          }
        }
      }
  }
}

// The floor is never above the median's depth, from any point, and close
// to it from points near the median: the levels of usual calls skip it.
TEST(DepthRegions, DepthFloor) {
  std::vector<Case> table = cases();
  for (Family family : {Family::nearly_collinear_far, Family::heavy_tailed, Family::correlated})
    table.push_back({exact_samples::name(family), exact_samples::make(family, 80, 11)});
  for (const Case& c : table) {
    SCOPED_TRACE(c.what);
    const exact_fit::Fit f = exact_fit::fit(c.sample);
    const tolvane::exact::ScaledSample scaled(c.sample.x.data(), c.sample.y.data(),
                                              exact_fit::size_of(c.sample));
    const tolvane::exact::TableView map{f.map.data.data(), f.map.rows};
    const tolvane::geometry::DualPoints dual = tolvane::geometry::dual_points(scaled.sample(), map);
    const tolvane::geometry::Median m =
        tolvane::geometry::plane_median(scaled.sample(), map, dual);
    ASSERT_TRUE(m.exists);
    const double deepest = 1 / (1 + m.outlyingness);
    auto floor_at = [&](double x, double y) {
      return tolvane::geometry::depth_floor(dual, x - dual.centre_x, y - dual.centre_y);
    };
    exact_samples::SplitMix rng(5);
    const tolvane::sweep::Sample& z = scaled.sample();
    for (std::ptrdiff_t i = 0; i < z.n; ++i) {
      EXPECT_LE(floor_at(z.x[i], z.y[i]), deepest) << "sample point " << i;
      const double x = z.x[i] + rng.normal() * (1 + std::fabs(z.x[i]));
      const double y = z.y[i] + rng.normal() * (1 + std::fabs(z.y[i]));
      EXPECT_LE(floor_at(x, y), deepest) << "beside sample point " << i;
    }
    const double at_median = floor_at(m.x, m.y);
    EXPECT_LE(at_median, deepest);
    if (c.what.rfind("faithful", 0) == 0 || c.what.rfind("gaussian n=60", 0) == 0) {
      EXPECT_GT(at_median, deepest * (1 - 1e-9));
    }
  }
}

// The region moves with the sample under a non-singular affine map.
TEST(DepthRegions, AffineEquivariance) {
  const double a = 1.7, b = -0.4, cc = 0.9, d = 2.3, shift_x = 3.0, shift_y = -5.0;
  const double det = a * d - b * cc;
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    Points moved;
    for (std::size_t i = 0; i < c.sample.size(); ++i) {
      moved.x.push_back(a * c.sample.x[i] + b * c.sample.y[i] + shift_x);
      moved.y.push_back(cc * c.sample.x[i] + d * c.sample.y[i] + shift_y);
    }
    const exact_fit::Fit f = exact_fit::fit(c.sample), g = exact_fit::fit(moved);
    const std::vector<double> levels = {0.2, 0.35, 0.5};
    const std::vector<Region> before = exact_fit::regions(c.sample, f.map, levels);
    const std::vector<Region> after = exact_fit::regions(moved, g.map, levels);
    for (std::size_t l = 0; l < levels.size(); ++l) {
      ASSERT_EQ(before[l].empty(), after[l].empty());
      if (before[l].size() < 3) continue;
      // The map's rounding moves each point by u of the sample's size:
      // thin regions (nearly collinear samples) lose more of their area.
      const double expected = static_cast<double>(geometry_checks::area(before[l])) * det;
      double diameter = 0.0;
      for (const Vertex& v : after[l])
        for (const Vertex& w : after[l]) diameter = std::max(diameter, std::hypot(v.x - w.x, v.y - w.y));
      const double thinness = diameter * diameter / expected;
      EXPECT_NEAR(static_cast<double>(geometry_checks::area(after[l])), expected,
                  (1e-10 + 1e3 * kUnit * thinness) * expected);
    }
  }
}

// A sample too large or too small for the predicates is computed in a frame
// scaled by a power of two; its regions and median come back in the
// caller's frame.
TEST(DepthRegions, CallersFrameForScaledSamples) {
  const Points s = faithful();
  const exact_fit::Fit f = exact_fit::fit(s);
  const std::vector<double> levels = {0.2, 0.5, 0.7};
  const std::vector<Region> base = exact_fit::regions(s, f.map, levels);
  const exact_fit::Median m = exact_fit::median(s, f.map);
  for (int e : {600, -600}) {
    SCOPED_TRACE("times 2^" + std::to_string(e));
    Points scaled;
    for (std::size_t i = 0; i < s.size(); ++i) {
      scaled.x.push_back(std::ldexp(s.x[i], e));
      scaled.y.push_back(std::ldexp(s.y[i], e));
    }
    const exact_fit::Fit g = exact_fit::fit(scaled);
    const std::vector<Region> moved = exact_fit::regions(scaled, g.map, levels);
    for (std::size_t l = 0; l < levels.size(); ++l) {
      ASSERT_EQ(moved[l].size(), base[l].size());
      for (std::size_t i = 0; i < base[l].size(); ++i) {
        EXPECT_NEAR(std::ldexp(moved[l][i].x, -e), base[l][i].x, 1e-12 * (1 + std::fabs(base[l][i].x)));
        EXPECT_NEAR(std::ldexp(moved[l][i].y, -e), base[l][i].y, 1e-12 * (1 + std::fabs(base[l][i].y)));
      }
    }
    const exact_fit::Median n = exact_fit::median(scaled, g.map);
    EXPECT_NEAR(std::ldexp(n.x, -e), m.x, 1e-12 * std::fabs(m.x));
    EXPECT_NEAR(std::ldexp(n.y, -e), m.y, 1e-12 * std::fabs(m.y));
    EXPECT_NEAR(n.depth, m.depth, 1e-14);
  }
}

// Samples where more than half lies on a line or at a point, and the
// smallest ones, worked out by hand.
TEST(DepthRegions, DegenerateSamples) {
  auto points = [](std::initializer_list<std::pair<double, double>> list) {
    Points p;
    for (const auto& z : list) {
      p.x.push_back(z.first);
      p.y.push_back(z.second);
    }
    return p;
  };
  struct HandCase {
    const char* what;
    Points sample;
    double level;
    Region expected;
  };
  const std::vector<HandCase> hand = {
      {"one point: itself at every level", points({{1.5, -2.0}}), 0.3, {{1.5, -2.0}}},
      {"two points: the segment mid +- c half their difference", points({{0, 0}, {2, 2}}),
       0.5, {{0, 0}, {2, 2}}},
      {"two points at depth 1/3: twice as long", points({{0, 0}, {2, 2}}), 1.0 / 3,
       {{-1, -1}, {3, 3}}},
      {"three points in general position: every depth 0",
       points({{0, 0}, {1, 0}, {0, 1}}), 0.01, {}},
      {"three collinear points 0, 1, 3 along x = y: median 1, MAD 1",
       points({{0, 0}, {1, 1}, {3, 3}}), 0.5, {{0, 0}, {2, 2}}},
      {"all but one coincide: only that point", points({{2, 1}, {2, 1}, {2, 1}, {-1, 4}}),
       0.5, {{2, 1}}},
      {"two lines of three of five: only their crossing",
       points({{0, 0}, {1, 0}, {2, 0}, {1, 3}, {1, -1}}), 0.5, {{1, 0}}},
  };
  for (const HandCase& c : hand) {
    SCOPED_TRACE(c.what);
    const exact_fit::Fit f = exact_fit::fit(c.sample);
    const Region r = exact_fit::regions(c.sample, f.map, {c.level})[0];
    ASSERT_EQ(r.size(), c.expected.size());
    for (std::size_t i = 0; i < r.size(); ++i) {
      EXPECT_NEAR(r[i].x, c.expected[i].x, 1e-14);
      EXPECT_NEAR(r[i].y, c.expected[i].y, 1e-14);
    }
  }
  // More than half on a line: segments on it, nested.
  const Points s = exact_samples::make(Family::line_majority, 19, 22);
  const exact_fit::Fit f = exact_fit::fit(s);
  const std::vector<Region> r = exact_fit::regions(s, f.map, {0.2, 0.3, 0.4});
  for (std::size_t l = 0; l < r.size(); ++l) {
    ASSERT_EQ(r[l].size(), 2u);
    for (const Vertex& v : r[l]) EXPECT_NEAR(v.x + v.y, 0.5, 1e-13) << "on y = -x + 0.5";
    if (l > 0) {
      const double low = std::min(r[l - 1][0].x, r[l - 1][1].x);
      const double high = std::max(r[l - 1][0].x, r[l - 1][1].x);
      for (const Vertex& v : r[l]) EXPECT_TRUE(v.x >= low && v.x <= high);
    }
  }
}

}  // namespace
