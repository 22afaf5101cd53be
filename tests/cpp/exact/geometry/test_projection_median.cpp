// The projection median against the depth of the sample and of a grid of
// points, its certificate checked from the map's rows alone, its moves
// under affine maps, and the degenerate samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "../../../../bench/faithful.h"
#include "exact_fit.h"
#include "exact_samples.h"
#include "geometry_checks.h"

namespace {

using exact_oracle::Points;
using exact_oracle::Quad;
using exact_samples::Family;

Points faithful() {
  Points s;
  for (const auto& eruption : tolvane_bench::kFaithful) {
    s.x.push_back(eruption.first);
    s.y.push_back(eruption.second);
  }
  return s;
}

struct Case {
  std::string what;
  Points sample;
};

std::vector<Case> cases() {
  std::vector<Case> table = {{"faithful", faithful()}};
  const struct {
    Family family;
    int n;
  } drawn[] = {{Family::gaussian, 4},        {Family::gaussian, 11},  {Family::gaussian, 200},
               {Family::heavy_tailed, 30},   {Family::integer_grid, 40},
               {Family::nearly_collinear, 20}, {Family::duplicates, 15}};
  for (const auto& d : drawn)
    table.push_back({exact_samples::name(d.family) + " n=" + std::to_string(d.n),
                     exact_samples::make(d.family, d.n, 70 + d.n)});
  // The median at a sample point that rates a rounding deeper than the
  // program's solution: its certificate is found at it.
  table.push_back({"four points, the median at (0.6, 0.4)",
                   Points{{0.0, 1.0, 0.3, 0.6}, {0.0, 0.2, 1.0, 0.4}}});
  for (int seed = 1; seed <= 40; ++seed)
    table.push_back({"gaussian n=" + std::to_string(4 + seed % 3) + " seed " +
                         std::to_string(seed),
                     exact_samples::make(Family::gaussian, 4 + seed % 3, 300 + seed)});
  return table;
}

TEST(ProjectionMedian, DeeperThanTheSampleAndAGrid) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    const Points& s = c.sample;
    const exact_fit::Fit f = exact_fit::fit(s);
    const exact_fit::Median m = exact_fit::median(s, f.map);
    ASSERT_EQ(m.status, TOLVANE_EXACT_OK);
    ASSERT_TRUE(std::isfinite(m.x) && std::isfinite(m.y));
    EXPECT_EQ(m.depth, geometry_checks::depth_at(s, f.map, m.x, m.y)) << "as a further point";
    for (std::size_t i = 0; i < s.size(); ++i)
      EXPECT_GE(m.depth, f.depth[i] * (1 - 1e-12)) << "sample point " << i;
    double x0 = s.x[0], x1 = s.x[0], y0 = s.y[0], y1 = s.y[0];
    for (std::size_t i = 0; i < s.size(); ++i) {
      x0 = std::min(x0, s.x[i]), x1 = std::max(x1, s.x[i]);
      y0 = std::min(y0, s.y[i]), y1 = std::max(y1, s.y[i]);
    }
    Points grid;
    for (int i = 0; i <= 40; ++i)
      for (int j = 0; j <= 40; ++j) {
        grid.x.push_back(x0 + (x1 - x0) * i / 40);
        grid.y.push_back(y0 + (y1 - y0) * j / 40);
      }
    const exact_fit::Rated rated = exact_fit::rate(s, f.map, grid);
    for (std::size_t k = 0; k < grid.size(); ++k)
      EXPECT_GE(m.depth, rated.depth[k] * (1 - 1e-12)) << grid.x[k] << ", " << grid.y[k];
  }
}

// Three of four points on a line in decimals but not in binary: the strips
// along it are 1e-17 wide, the rounded program's bound says nothing, and
// the deepest sample point is the median to be had.
TEST(ProjectionMedian, SteepSamplesGiveNoLessThanTheirDeepestPoint) {
  Points s;
  for (const auto& [x, y] : {std::pair{8.0, 0.0}, {0.0, 0.1}, {28.0, -0.25}, {0.0, 0.0}}) {
    s.x.push_back(x);
    s.y.push_back(y);
  }
  const exact_fit::Fit f = exact_fit::fit(s);
  const exact_fit::Median m = exact_fit::median(s, f.map);
  ASSERT_EQ(m.status, TOLVANE_EXACT_OK);
  EXPECT_EQ(m.depth, *std::max_element(f.depth.begin(), f.depth.end()));
  EXPECT_EQ(m.depth, geometry_checks::depth_at(s, f.map, m.x, m.y)) << "as a further point";
}

// The active rows are tight at the median, and the origin lies in the
// hull of their signed directions over their MADs: no move of the point
// lowers all of them.  The hull is decided exactly on those rounded
// vectors (their products are exact in __float128, and a correctly rounded
// difference keeps its sign).  Empty of every row: a failure.  In the
// frame of the map's columns, the sample times 2^exponent.
::testing::AssertionResult certified(const Points& sample, const exact_fit::Fit& f,
                                     exact_fit::Median m) {
  const exact_fit::Table& map = f.map;
  Points s = sample;
  for (std::size_t i = 0; i < s.size(); ++i) {
    s.x[i] = std::ldexp(s.x[i], f.exponent);
    s.y[i] = std::ldexp(s.y[i], f.exponent);
  }
  m.x = std::ldexp(m.x, f.exponent);
  m.y = std::ldexp(m.y, f.exponent);
  const double g = 1 + std::fabs(m.x) + std::fabs(m.y);
  double G = 0;
  for (std::size_t i = 0; i < s.size(); ++i) G = std::max(G, std::fabs(s.x[i]) + std::fabs(s.y[i]));
  double smallest = std::numeric_limits<double>::infinity();
  for (std::int32_t r = 0; r < map.rows; ++r) {
    const double mad = geometry_checks::column(map, TOLVANE_EXACT_MAD, r);
    if (mad > 0) smallest = std::min(smallest, mad);
  }
  std::vector<Quad> px, py;
  int vanishing = 0;
  for (std::int32_t code : m.active) {
    if (code == 0) continue;
    const std::int32_t r = std::abs(code) - 1;
    if (r >= map.rows) return ::testing::AssertionFailure() << "row " << code << " past the map";
    const double sign = code > 0 ? 1.0 : -1.0;
    const double ux = geometry_checks::column(map, TOLVANE_EXACT_COS, r);
    const double uy = geometry_checks::column(map, TOLVANE_EXACT_SIN, r);
    const double med = geometry_checks::column(map, TOLVANE_EXACT_MED, r);
    const double mad = geometry_checks::column(map, TOLVANE_EXACT_MAD, r);
    if (mad == 0) {  // the median is on the line where the MAD vanishes
      ++vanishing;
      if (std::fabs(ux * m.x + uy * m.y - med) > 1e-14 * g)
        return ::testing::AssertionFailure() << "row " << code << " of zero MAD misses it";
      continue;
    }
    // The rounded ratio of the map's columns, within the header's bound on
    // the rounded columns' outlyingness (the sample's magnitude over the
    // smallest MAD) or the relative 2^-30 it states for a sample point taken.
    const double ratio = sign * (ux * m.x + uy * m.y - med) / mad;
    const double bound = std::max(
        32 * std::numeric_limits<double>::epsilon() * (m.outlyingness + (g + G) / smallest),
        0x1p-30 * m.outlyingness);
    if (!(std::fabs(ratio - m.outlyingness) <= bound))
      return ::testing::AssertionFailure()
             << "row " << code << " at " << ratio << ", not " << m.outlyingness;
    px.push_back(sign * (ux / mad));
    py.push_back(sign * (uy / mad));
  }
  if (vanishing > 0) {
    // One row alone: its MAD vanishes on a whole arc of directions, which
    // takes half of the sample at the median itself, or the whole sample
    // is on its line (the ratios along it are the line's own).
    std::size_t at = 0, on = 0;
    const std::int32_t r = std::abs(m.active[0]) - 1;
    const double ux = geometry_checks::column(map, TOLVANE_EXACT_COS, r);
    const double uy = geometry_checks::column(map, TOLVANE_EXACT_SIN, r);
    const double med = geometry_checks::column(map, TOLVANE_EXACT_MED, r);
    for (std::size_t i = 0; i < s.size(); ++i) {
      at += s.x[i] == m.x && s.y[i] == m.y;
      on += std::fabs(ux * s.x[i] + uy * s.y[i] - med) <= 1e-14 * (1 + G);
    }
    if (vanishing + px.size() >= 2 || 2 * at >= s.size() || on == s.size())
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "one row of zero MAD alone";
  }
  const std::size_t k = px.size();
  if (k < 2) return ::testing::AssertionFailure() << k << " rows: no certificate";
  auto cross = [&](std::size_t i, std::size_t j) { return px[i] * py[j] - py[i] * px[j]; };
  auto opposite = [&](std::size_t i, std::size_t j) {
    return cross(i, j) == 0 && px[i] * px[j] + py[i] * py[j] < 0;
  };
  // On a line of zero MAD through the median (more than half of the
  // sample on it) the certificate is one row rising and one falling along it.
  for (std::int32_t r = 0; r < map.rows; ++r) {
    if (geometry_checks::column(map, TOLVANE_EXACT_MAD, r) != 0) continue;
    const double ux = geometry_checks::column(map, TOLVANE_EXACT_COS, r);
    const double uy = geometry_checks::column(map, TOLVANE_EXACT_SIN, r);
    if (std::fabs(ux * m.x + uy * m.y - geometry_checks::column(map, TOLVANE_EXACT_MED, r)) >
        1e-14 * g)
      continue;
    if (k != 2) return ::testing::AssertionFailure() << k << " rows along a line";
    const Quad first = py[0] * ux - px[0] * uy, second = py[1] * ux - px[1] * uy;
    if ((first > 0 && second < 0) || (first < 0 && second > 0))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not one rising and one falling along the line";
  }
  bool surrounds = false;
  if (k == 2) {
    surrounds = opposite(0, 1);
  } else {
    int positive = 0, negative = 0;
    for (std::size_t i = 0; i < k; ++i) {
      positive += cross(i, (i + 1) % k) > 0;
      negative += cross(i, (i + 1) % k) < 0;
    }
    surrounds = positive + negative > 0 ? positive == 0 || negative == 0
                                        : opposite(0, 1) || opposite(1, 2) || opposite(0, 2);
  }
  if (!surrounds) return ::testing::AssertionFailure() << "the origin outside their hull";
  return ::testing::AssertionSuccess();
}

TEST(ProjectionMedian, CertificateHolds) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    const exact_fit::Fit f = exact_fit::fit(c.sample);
    const exact_fit::Median m = exact_fit::median(c.sample, f.map);
    EXPECT_TRUE(certified(c.sample, f, m));
  }
}

// Every median of positive depth over small samples of every family
// carries a certificate the check above accepts.
TEST(ProjectionMedian, EveryMedianOfPositiveDepthIsCertified) {
  for (int family = 0; family <= static_cast<int>(Family::coincident_third); ++family)
    for (int n = 4; n <= 14; ++n)
      for (int seed = 0; seed < 12; ++seed) {
        const Family fam = static_cast<Family>(family);
        const Points s = exact_samples::make(fam, n, 1000 * n + seed);
        const exact_fit::Fit f = exact_fit::fit(s);
        const exact_fit::Median m = exact_fit::median(s, f.map);
        if (!(m.depth > 0)) continue;
        const auto verdict = certified(s, f, m);
        EXPECT_TRUE(verdict) << exact_samples::name(fam) << " n=" << n << " seed " << seed
                             << " depth " << m.depth;
      }
}

// Under z -> A z + b the median moves to A m + b.
TEST(ProjectionMedian, AffineEquivariance) {
  const double a = 1.7, b = -0.4, cc = 0.9, d = 2.3, shift_x = 3.0, shift_y = -5.0;
  for (const Case& c : cases()) {
    if (c.what.rfind("nearly_collinear", 0) == 0) continue;  // 1e-7 wide: rounding of A z rules
    SCOPED_TRACE(c.what);
    Points moved;
    double size = 1.0;
    for (std::size_t i = 0; i < c.sample.size(); ++i) {
      moved.x.push_back(a * c.sample.x[i] + b * c.sample.y[i] + shift_x);
      moved.y.push_back(cc * c.sample.x[i] + d * c.sample.y[i] + shift_y);
      size = std::max(size, std::fabs(moved.x.back()) + std::fabs(moved.y.back()));
    }
    const exact_fit::Fit f = exact_fit::fit(c.sample), g = exact_fit::fit(moved);
    const exact_fit::Median before = exact_fit::median(c.sample, f.map);
    const exact_fit::Median after = exact_fit::median(moved, g.map);
    EXPECT_NEAR(after.x, a * before.x + b * before.y + shift_x, 1e-9 * size);
    EXPECT_NEAR(after.y, cc * before.x + d * before.y + shift_y, 1e-9 * size);
    EXPECT_NEAR(after.depth, before.depth, 1e-9);
  }
}

TEST(ProjectionMedian, DegenerateSamples) {
  auto points = [](std::initializer_list<std::pair<double, double>> list) {
    Points p;
    for (const auto& z : list) {
      p.x.push_back(z.first);
      p.y.push_back(z.second);
    }
    return p;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct HandCase {
    const char* what;
    Points sample;
    double x, y, depth;
  };
  const std::vector<HandCase> hand = {
      {"one point", points({{1.5, -2.0}}), 1.5, -2.0, 1.0},
      {"two points: their midpoint", points({{0, 0}, {2, 2}}), 1.0, 1.0, 1.0},
      {"two coincident points", points({{1, 1}, {1, 1}}), 1.0, 1.0, 1.0},
      {"three points in general position: no median", points({{0, 0}, {1, 0}, {0, 1}}), nan,
       nan, 0.0},
      {"three collinear points 0, 1, 3 along x = y", points({{0, 0}, {1, 1}, {3, 3}}), 1.0, 1.0,
       1.0},
      {"all but one coincide", points({{2, 1}, {2, 1}, {2, 1}, {-1, 4}}), 2.0, 1.0, 1.0},
      {"two lines of three of five: their crossing",
       points({{0, 0}, {1, 0}, {2, 0}, {1, 3}, {1, -1}}), 1.0, 0.0, 1.0},
  };
  for (const HandCase& c : hand) {
    SCOPED_TRACE(c.what);
    const exact_fit::Fit f = exact_fit::fit(c.sample);
    const exact_fit::Median m = exact_fit::median(c.sample, f.map);
    EXPECT_EQ(m.status, TOLVANE_EXACT_OK);
    if (std::isnan(c.x)) {
      EXPECT_TRUE(std::isnan(m.x) && std::isnan(m.y));
      EXPECT_EQ(m.outlyingness, std::numeric_limits<double>::infinity());
      for (std::int32_t code : m.active) EXPECT_EQ(code, 0);
    } else {
      EXPECT_NEAR(m.x, c.x, 1e-14);
      EXPECT_NEAR(m.y, c.y, 1e-14);
    }
    EXPECT_NEAR(m.depth, c.depth, 1e-14);
  }
  // More than half on a line: the median on it, as deep as any point of it.
  const Points s = exact_samples::make(Family::line_majority, 19, 22);
  const exact_fit::Fit f = exact_fit::fit(s);
  const exact_fit::Median m = exact_fit::median(s, f.map);
  EXPECT_NEAR(m.x + m.y, 0.5, 1e-14);
  for (std::size_t i = 0; i < s.size(); ++i) EXPECT_GE(m.depth, f.depth[i] * (1 - 1e-12));
}

}  // namespace

// Samples on one line whose points near the median lie close together far
// from the origin, beside the line's own coordinates or beside a far point
// of the sample that the line's origin once was: the coordinate along the
// line from it lost every digit of the cluster.  Then a point off the line
// by less than the rounding of the median's coordinates, once rated in
// place of the sample point at the median.  The median is at least as deep
// as every sample point, and along an axis as every point of a grid over
// the cluster; its certificate holds.
TEST(ProjectionMedian, LinesOfPointsCloseTogetherFarFromTheirOrigin) {
  struct LineCase {
    const char* what;
    Points sample;
  };
  // Points p + k 2^e (dx, dy) at k in {-2^80, 1000, 1003, 1010, 1010, 1017}:
  // the cluster, and one far point on the side of the least (x, y).
  auto on_line = [](double px, double py, double dx, double dy, int e) {
    Points s;
    for (double k : {-0x1p80, 1000.0, 1003.0, 1010.0, 1010.0, 1017.0}) {
      s.x.push_back(px + std::ldexp(k * dx, e));
      s.y.push_back(py + std::ldexp(k * dy, e));
    }
    return s;
  };
  const std::vector<LineCase> lines = {
      {"x = -27, the cluster near 2^-684", on_line(-27, 0, 0, 1, -694)},
      {"x = 29 2^300, the cluster near 2^-390", on_line(0x1.dp+304, 0, 0, 1, -400)},
      {"x = 3 2^-600, a subnormal cluster", on_line(0x1.8p-599, 0, 0, 1, -1074)},
      {"y = -27, the cluster near 2^-290", on_line(0, -27, 1, 0, -300)},
      {"y = 2^-1000, a subnormal cluster", on_line(0, 0x1p-1000, 1, 0, -1074)},
      {"along (1, 1) through (27, 27), the cluster 2^-48 apart", on_line(27, 27, 1, 1, -48)},
      {"along (1, -2) through (27, -13), the cluster 2^-48 apart",
       on_line(27, -13, 1, -2, -48)},
      {"along (3, 1) through the origin, a subnormal cluster", on_line(0, 0, 3, 1, -1074)},
      {"along (-5, 7) through (2^300, -2^301)", on_line(0x1p300, -0x1p301, -5, 7, 248)},
      {"x = -27, four points near 2^-694 and one near 2^-399",
       Points{{-27, -27, -27, -27},
              {-0x1.441cb9400306p-694, -0x1.1p-399, -0x1.49494a701p-694,
               -0x1.5f46b37c47268p-694}}},
      {"x = 29, three points near 2^-694, three near 2^-511 and one at 0",
       Points{std::vector<double>(7, 29.0),
              {-0x1.604000000ffffp-694, -0x1.604000000ffffp-694, -0x1.604000000ffffp-694,
               -0x1.016e0ebac2efap-511, -0x1.016e0ebac2efap-511, -0x1.41c9926973ab8p-511, 0}}},
      {"x = 0 with one point 2^-181 off it beside the median",
       Points{{0, -0x1.4b4b4b4b4b4b4p-181, 0, 0, 0, 0, 0, 0, 0},
              {1.75, 1.75, 7, 0x1.88p+1, 0, 0x1.b2p+1, 0x1.cp-4, 1.75, 0}}},
  };
  for (const LineCase& c : lines) {
    SCOPED_TRACE(c.what);
    const Points& s = c.sample;
    const exact_fit::Fit f = exact_fit::fit(s);
    const exact_fit::Median m = exact_fit::median(s, f.map);
    ASSERT_EQ(m.status, TOLVANE_EXACT_OK);
    EXPECT_GE(m.depth, *std::max_element(f.depth.begin(), f.depth.end()));
    EXPECT_TRUE(certified(s, f, m));
    // Along an axis every point between the cluster's ends is on the line
    // (elsewhere the median is on it up to rounding, with the outlyingness
    // along it), and one of normal coordinates rates the median's depth
    // (a subnormal one is the median rounded once more).
    const bool vertical = s.x[0] == s.x[1] && s.x[1] == s.x[2];
    const bool horizontal = s.y[0] == s.y[1] && s.y[1] == s.y[2];
    if (!vertical && !horizontal) continue;
    if (std::isnormal(vertical ? m.y : m.x)) {
      EXPECT_EQ(m.depth, geometry_checks::depth_at(s, f.map, m.x, m.y)) << "as a further point";
    }
    const std::vector<double>& along = vertical ? s.y : s.x;
    const double low = *std::min_element(along.begin() + 1, along.end());
    const double high = *std::max_element(along.begin() + 1, along.end());
    Points grid;
    for (int i = 0; i <= 64; ++i) {
      const double t = low + (high - low) / 64 * i;
      grid.x.push_back(vertical ? s.x[0] : t);
      grid.y.push_back(vertical ? t : s.y[0]);
    }
    const exact_fit::Rated rated = exact_fit::rate(s, f.map, grid);
    for (std::size_t k = 0; k < grid.size(); ++k)
      EXPECT_GE(m.depth, rated.depth[k] * (1 - 1e-12)) << grid.x[k] << ", " << grid.y[k];
  }
}
