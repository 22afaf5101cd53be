// The exact depth against the brute-force oracle, a dense scan of
// directions and the depth over the critical directions, on every sample
// family; the C interface's contract; the degenerate samples by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "exact_calls.h"
#include "exact_oracle.h"
#include "exact_samples.h"
#include "tolvane.h"
#include "tolvane_exact.h"

// The MAD of these fits: the median of the absolute deviations.
constexpr std::int32_t kMedianMad = TOLVANE_EXACT_MAD_MEDIAN;

namespace {

using exact_oracle::Points;
using exact_samples::Family;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

using exact_calls::Exact;
using exact_calls::fit;
using exact_calls::rate;

bool close(double a, double b, double relative) {
  if (a == b) return true;
  if (std::isinf(a) || std::isinf(b)) return false;
  return std::fabs(a - b) <= relative * std::max(std::fabs(a), std::fabs(b));
}

// Further points: spread around the sample, the sample's first points, and
// points on the sample's first line when it has one.
Points further_points(const Points& s, std::uint64_t seed) {
  exact_samples::SplitMix rng(seed ^ 0xF00D);
  Points p;
  for (int k = 0; k < 6; ++k) {
    p.x.push_back(2.0 * rng.normal());
    p.y.push_back(2.0 * rng.normal());
  }
  for (std::size_t i = 0; i < std::min<std::size_t>(3, s.size()); ++i) {
    p.x.push_back(s.x[i]);
    p.y.push_back(s.y[i]);
  }
  if (s.size() >= 2) {  // on the line through the first two points, beyond them
    p.x.push_back(s.x[0] + 2.0 * (s.x[1] - s.x[0]));
    p.y.push_back(s.y[0] + 2.0 * (s.y[1] - s.y[0]));
  }
  return p;
}

// The ratio of every point along many directions, in plain double; a
// direction whose MAD is 0 gives +infinity to points off its median.  The
// MAD's ranks are the median's, or `shift` above.
std::vector<double> dense_scan(const Points& s, const Points& p, int directions,
                               std::size_t shift = 0) {
  const std::size_t n = s.size();
  std::vector<double> best(p.size(), 0.0), q(n), dev(n);
  const double pi = std::acos(-1.0);
  for (int k = 0; k < directions; ++k) {
    const double t = pi * (k + 0.5) / directions;
    const double c = std::cos(t), sn = std::sin(t);
    for (std::size_t i = 0; i < n; ++i) q[i] = s.x[i] * c + s.y[i] * sn;
    std::vector<double> sorted(q);
    std::sort(sorted.begin(), sorted.end());
    const double med = 0.5 * sorted[(n + 1) / 2 - 1] + 0.5 * sorted[(n + 2) / 2 - 1];
    for (std::size_t i = 0; i < n; ++i) dev[i] = std::fabs(q[i] - med);
    std::sort(dev.begin(), dev.end());
    const double mad = 0.5 * dev[(n + 1) / 2 - 1 + shift] + 0.5 * dev[(n + 2) / 2 - 1 + shift];
    for (std::size_t i = 0; i < p.size(); ++i) {
      const double num = std::fabs(p.x[i] * c + p.y[i] * sn - med);
      const double r = mad > 0 ? num / mad : (num > 0 ? kInfinity : 0.0);
      best[i] = std::max(best[i], r);
    }
  }
  return best;
}

struct Case {
  Family family;
  int n;
  std::uint64_t seed;
};

std::string label(const Case& c) {
  return exact_samples::name(c.family) + " n=" + std::to_string(c.n) +
         " seed=" + std::to_string(c.seed);
}

const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      {Family::gaussian, 3, 1},          {Family::gaussian, 4, 2},
      {Family::gaussian, 7, 3},          {Family::gaussian, 10, 4},
      {Family::gaussian, 15, 5},         {Family::gaussian, 16, 6},
      {Family::gaussian, 29, 7},         {Family::heavy_tailed, 5, 8},
      {Family::heavy_tailed, 12, 9},     {Family::heavy_tailed, 25, 10},
      {Family::integer_grid, 9, 11},     {Family::integer_grid, 14, 12},
      {Family::integer_grid, 27, 13},    {Family::duplicates, 6, 14},
      {Family::duplicates, 11, 15},      {Family::duplicates, 16, 16},
      {Family::duplicates, 21, 17},      {Family::collinear, 5, 18},
      {Family::collinear, 12, 19},       {Family::line_majority, 9, 20},
      {Family::line_majority, 14, 21},   {Family::line_majority, 19, 22},
      {Family::nearly_collinear, 8, 23}, {Family::nearly_collinear, 13, 24},
      {Family::nearly_collinear, 23, 25},        {Family::nearly_collinear_far, 9, 26},
      {Family::nearly_collinear_far, 14, 27}, {Family::nearly_collinear_far, 21, 28},
  };
  return table;
}

TEST(ExactDepth, MatchesTheBruteForceOracle) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(label(c));
    const Points s = exact_samples::make(c.family, c.n, c.seed);
    const Points p = further_points(s, c.seed);
    const Exact e = fit(s);
    const std::vector<double> further = rate(e, s, p);
    const std::vector<exact_oracle::Arc> arcs = exact_oracle::arcs(s);
    const std::vector<double> expected_sample = exact_oracle::outlyingness(arcs, s);
    const std::vector<double> expected_further = exact_oracle::outlyingness(arcs, p);
    for (std::size_t i = 0; i < s.size(); ++i)
      EXPECT_PRED3(close, e.outlyingness[i], expected_sample[i], 1e-12) << "sample point " << i;
    for (std::size_t i = 0; i < p.size(); ++i)
      EXPECT_PRED3(close, further[i], expected_further[i], 1e-12) << "further point " << i;
  }
}

// The high-breakdown MAD's outlyingness by its definition, in quad
// precision, at every direction where two projections or two deviations
// can tie (the oracle's candidates, where the supremum is attained) and at
// many more between: the projections sorted there, the MAD the mean of the
// order statistics one rank above the median's.  A direction whose MAD is
// 0 gives +infinity to points off its median and nothing to points on it
// (their supremum is a limit there, which only the oracle's arcs find).
std::vector<double> high_breakdown_by_definition(const Points& s, const Points& p,
                                                 bool& some_mad_vanishes) {
  using exact_oracle::Quad;
  using exact_oracle::Vec;
  const std::size_t n = s.size();
  std::vector<Vec> directions = exact_oracle::candidate_directions(s);
  const double pi = std::acos(-1.0);
  for (int k = 0; k < 2000; ++k)
    directions.push_back({std::cos(pi * (k + 0.5) / 2000), std::sin(pi * (k + 0.5) / 2000)});
  std::vector<double> best(p.size(), 0.0);
  std::vector<Quad> q(n), dev(n);
  some_mad_vanishes = false;
  for (const Vec& d : directions) {
    for (std::size_t i = 0; i < n; ++i) q[i] = exact_oracle::dot(s.at(i), d);
    std::vector<Quad> sorted(q);
    std::sort(sorted.begin(), sorted.end());
    const Quad med = (sorted[(n + 1) / 2 - 1] + sorted[(n + 2) / 2 - 1]) / 2;
    for (std::size_t i = 0; i < n; ++i) dev[i] = exact_oracle::magnitude(q[i] - med);
    std::sort(dev.begin(), dev.end());
    const Quad mad = (dev[(n + 1) / 2] + dev[(n + 2) / 2]) / 2;
    some_mad_vanishes = some_mad_vanishes || mad == 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
      const Quad num = exact_oracle::magnitude(exact_oracle::dot(p.at(i), d) - med);
      const double r = mad > 0 ? static_cast<double>(num / mad) : (num > 0 ? kInfinity : 0.0);
      best[i] = std::max(best[i], r);
    }
  }
  return best;
}

// The high-breakdown MAD on every family (n >= 3): the oracle's arcs with
// the MAD's ranks one above, the definition at the critical directions and
// between them (never above; equal where no MAD there vanishes), the dense
// scan in double, and the same bits on 1 and 8 threads.
TEST(ExactDepth, HighBreakdownMadAgainstItsDefinition) {
  for (const Case& c : cases()) {
    if (c.n < 3) continue;
    SCOPED_TRACE(label(c));
    const Points s = exact_samples::make(c.family, c.n, c.seed);
    const Points p = further_points(s, c.seed);
    const Exact e = fit(s, -1, 1, TOLVANE_EXACT_MAD_HIGH_BREAKDOWN);
    const std::vector<double> further = rate(e, s, p);
    const std::vector<exact_oracle::Arc> arcs = exact_oracle::arcs(s, 1);
    const std::vector<double> oracle_sample = exact_oracle::outlyingness(arcs, s);
    const std::vector<double> oracle_further = exact_oracle::outlyingness(arcs, p);
    bool vanishes = false;
    const std::vector<double> defined_sample = high_breakdown_by_definition(s, s, vanishes);
    const std::vector<double> defined_further = high_breakdown_by_definition(s, p, vanishes);
    const std::vector<double> scan_sample = dense_scan(s, s, 20000, 1);
    const std::vector<double> scan_further = dense_scan(s, p, 20000, 1);
    auto not_above = [](double scanned, double exact) {
      return scanned <= exact * (1 + 1e-9) + 1e-12;
    };
    auto check = [&](const char* what, std::size_t i, double exact, double oracle, double defined,
                     double scanned) {
      EXPECT_PRED3(close, exact, oracle, 1e-12) << what << " " << i;
      EXPECT_PRED2(not_above, defined, exact) << what << " " << i;
      if (!vanishes) {
        EXPECT_PRED3(close, defined, exact, 1e-12) << what << " " << i;
      }
      EXPECT_PRED2(not_above, scanned, exact) << what << " " << i;
    };
    for (std::size_t i = 0; i < s.size(); ++i)
      check("sample point", i, e.outlyingness[i], oracle_sample[i], defined_sample[i],
            scan_sample[i]);
    for (std::size_t i = 0; i < p.size(); ++i)
      check("further point", i, further[i], oracle_further[i], defined_further[i], scan_further[i]);
    const Exact eight = fit(s, -1, 8, TOLVANE_EXACT_MAD_HIGH_BREAKDOWN);
    EXPECT_EQ(0, std::memcmp(e.table.data(), eight.table.data(), e.table.size() * sizeof(double)));
    EXPECT_EQ(0, std::memcmp(e.outlyingness.data(), eight.outlyingness.data(),
                             e.outlyingness.size() * sizeof(double)));
  }
}

// Depth over the critical directions of the four-routine library, and the
// relative size of its rounding: its projections carry an absolute error of
// a few units of roundoff times the sample's radius, which its smallest MAD
// magnifies.  Returns +infinity when some MAD of its table is 0 or of the
// size of that error: where a line holds more than half of the sample, the
// library divides rounding noise by rounding noise along the line's normal.
double critical_depth(const Points& s, const Points& p, std::vector<double>& sample_depth,
                      std::vector<double>& further_depth) {
  const std::int32_t n = static_cast<std::int32_t>(s.size());
  std::vector<double> x = s.x, y = s.y;
  const std::size_t rows = 2 * s.size() * s.size();
  std::vector<double> med(rows), mad(rows), angle(rows);
  sample_depth.assign(n, 0.0);
  pdsample_(x.data(), y.data(), &n, sample_depth.data(), med.data(), mad.data(), angle.data());
  further_depth.assign(p.size(), 0.0);
  for (std::size_t i = 0; i < p.size(); ++i) {
    double point[2] = {p.x[i], p.y[i]};
    pdpoint_(point, x.data(), y.data(), &n, &further_depth[i], med.data(), mad.data(),
             angle.data());
  }
  double radius = 0.0;
  for (std::size_t i = 0; i < s.size(); ++i)
    radius = std::max(radius, 2.0 * (std::fabs(s.x[i]) + std::fabs(s.y[i])) + 2.0);
  const double smallest_mad = *std::min_element(mad.begin(), mad.end());
  const double rounding = 64.0 * std::numeric_limits<double>::epsilon() * radius / smallest_mad;
  return rounding < 1e-4 ? rounding : kInfinity;
}

TEST(ExactDepth, NoDirectionRatesHigher) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(label(c));
    const Points s = exact_samples::make(c.family, c.n, c.seed);
    const Points p = further_points(s, c.seed);
    const Exact e = fit(s);
    const std::vector<double> further = rate(e, s, p);
    const std::vector<double> scan_sample = dense_scan(s, s, 20000);
    const std::vector<double> scan_further = dense_scan(s, p, 20000);
    // Rounding in the scan's own arithmetic, relative to a small MAD.
    auto not_above = [](double scanned, double exact) {
      return scanned <= exact * (1 + 1e-9) + 1e-12;
    };
    for (std::size_t i = 0; i < s.size(); ++i)
      EXPECT_PRED2(not_above, scan_sample[i], e.outlyingness[i]) << "sample point " << i;
    for (std::size_t i = 0; i < p.size(); ++i)
      EXPECT_PRED2(not_above, scan_further[i], further[i]) << "further point " << i;
  }
}

// Whether more than half of the sample lies on one line (or one point).
bool line_holds_majority(const Points& s) {
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) {
      // The line through i and j, or the point i alone when they coincide.
      const bool point = s.x[i] == s.x[j] && s.y[i] == s.y[j];
      std::size_t on_line = 0;
      for (std::size_t k = 0; k < n; ++k) {
        const exact_oracle::Vec a{exact_oracle::Quad(s.x[j]) - s.x[i],
                                  exact_oracle::Quad(s.y[j]) - s.y[i]};
        const exact_oracle::Vec b{exact_oracle::Quad(s.x[k]) - s.x[i],
                                  exact_oracle::Quad(s.y[k]) - s.y[i]};
        on_line += point ? (b.x == 0 && b.y == 0) : exact_oracle::cross(a, b) == 0;
      }
      if (2 * on_line > n) return true;
    }
  return false;
}

TEST(ExactDepth, NeverDeeperThanOverTheCriticalDirections) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(label(c));
    const Points s = exact_samples::make(c.family, c.n, c.seed);
    const Points p = further_points(s, c.seed);
    const Exact e = fit(s);
    std::vector<double> further_depth;
    rate(e, s, p, &further_depth);
    std::vector<double> critical_sample, critical_further;
    const double rounding = critical_depth(s, p, critical_sample, critical_further);
    if (rounding == kInfinity) {
      // Only where a line holds most of the sample, or nearly so: a MAD of
      // 1e-14 of the coordinates leaves the library's ratios no digit.
      EXPECT_TRUE(line_holds_majority(s) || c.family == Family::nearly_collinear_far);
      continue;
    }
    auto not_deeper = [rounding](double exact, double critical) {
      return exact <= critical * (1 + rounding);
    };
    for (std::size_t i = 0; i < s.size(); ++i)
      EXPECT_PRED2(not_deeper, e.depth[i], critical_sample[i]) << "sample point " << i;
    for (std::size_t i = 0; i < p.size(); ++i)
      EXPECT_PRED2(not_deeper, further_depth[i], critical_further[i]) << "further point " << i;
  }
}

Points points(std::initializer_list<std::pair<double, double>> list) {
  Points p;
  for (const auto& z : list) {
    p.x.push_back(z.first);
    p.y.push_back(z.second);
  }
  return p;
}

// Degenerate samples worked out by hand: the outlyingness of the sample
// points and of further points.
TEST(ExactDepth, DegenerateSamplesByHand) {
  struct HandCase {
    const char* what;
    Points sample;
    std::vector<double> sample_outlyingness;
    Points further;
    std::vector<double> further_outlyingness;
  };
  const std::vector<HandCase> hand = {
      {"one point: itself at the median, every other point off it",
       points({{1.5, -2.0}}), {0.0}, points({{1.5, -2.0}, {1.5, 0.0}, {3.0, -2.0}}),
       {0.0, kInfinity, kInfinity}},
      {"two points: along their line |p - mid| / (half their distance), off it infinite",
       points({{0.0, 0.0}, {2.0, 2.0}}), {1.0, 1.0},
       points({{1.0, 1.0}, {4.0, 4.0}, {1.0, 1.5}}), {0.0, 3.0, kInfinity}},
      {"two coincident points", points({{1.0, 1.0}, {1.0, 1.0}}), {0.0, 0.0},
       points({{1.0, 1.0}, {1.0, 2.0}}), {0.0, kInfinity}},
      {"three points in general position: each pair is a line holding more than half",
       points({{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}}), {kInfinity, kInfinity, kInfinity},
       points({{0.5, 0.0}, {0.25, 0.25}}), {kInfinity, kInfinity}},
      {"three collinear points 0, 1, 3 along x = y: median 1, MAD 1",
       points({{0.0, 0.0}, {1.0, 1.0}, {3.0, 3.0}}), {1.0, 0.0, 2.0},
       points({{5.0, 5.0}, {2.0, 1.0}}), {4.0, kInfinity}},
      {"a line with three of five points: off the line infinite, on it finite (the values "
       "of the oracle)",
       points({{0.0, 0.0}, {1.0, 0.0}, {2.0, 0.0}, {0.5, 3.0}, {1.75, -1.0}}),
       {5.0, 1.0, 3.0, kInfinity, kInfinity}, points({{1.5, 0.0}, {1.0, 0.5}}),
       {1.0, kInfinity}},
      {"two lines with three of five points each: only their crossing is finite",
       points({{0.0, 0.0}, {1.0, 0.0}, {2.0, 0.0}, {1.0, 3.0}, {1.0, -1.0}}),
       {kInfinity, 0.0, kInfinity, kInfinity, kInfinity}, points({{1.5, 0.0}, {1.0, 0.5}}),
       {kInfinity, kInfinity}},
      {"all but one point coincide: the MAD is 0 along every direction",
       points({{2.0, 1.0}, {2.0, 1.0}, {2.0, 1.0}, {-1.0, 4.0}}), {0.0, 0.0, 0.0, kInfinity},
       points({{2.0, 1.0}, {2.0, 1.1}}), {0.0, kInfinity}},
  };
  for (const HandCase& c : hand) {
    SCOPED_TRACE(c.what);
    const Exact e = fit(c.sample);
    const std::vector<double> further = rate(e, c.sample, c.further);
    for (std::size_t i = 0; i < c.sample.size(); ++i) {
      EXPECT_PRED3(close, e.outlyingness[i], c.sample_outlyingness[i], 1e-15) << "point " << i;
      EXPECT_EQ(e.depth[i], 1.0 / (1.0 + c.sample_outlyingness[i]));
    }
    for (std::size_t i = 0; i < c.further.size(); ++i)
      EXPECT_PRED3(close, further[i], c.further_outlyingness[i], 1e-15) << "further " << i;
  }
}

// Degenerate samples under the high-breakdown MAD, by hand and against the
// oracle: its MAD vanishes only where a line holds n/2 + 2 points (odd n:
// (n + 3) / 2), one more than for the median's.
TEST(ExactDepth, HighBreakdownMadOnDegenerateSamples) {
  struct HandCase {
    const char* what;
    Points sample;
    std::vector<double> sample_outlyingness;  // empty: the oracle's alone
    Points further;
  };
  const std::vector<HandCase> hand = {
      {"three collinear points 0, 1, 3 along x = y: the MAD is the largest deviation, 2",
       points({{0.0, 0.0}, {1.0, 1.0}, {3.0, 3.0}}),
       {0.5, 0.0, 1.0},
       points({{5.0, 5.0}, {2.0, 1.0}})},
      {"a line with three of five points: no MAD vanishes, every point finite",
       points({{0.0, 0.0}, {1.0, 0.0}, {2.0, 0.0}, {0.5, 3.0}, {1.75, -1.0}}),
       {},
       points({{1.5, 0.0}, {1.0, 0.5}})},
      {"a line with four of five points: off it infinite",
       points({{0.0, 0.0}, {1.0, 0.0}, {2.0, 0.0}, {3.0, 0.0}, {0.5, 3.0}}),
       {},
       points({{1.5, 0.0}, {1.0, 0.5}})},
      {"three of four points coincide: the fourth at 2 along every direction",
       points({{2.0, 1.0}, {2.0, 1.0}, {2.0, 1.0}, {-1.0, 4.0}}),
       {0.0, 0.0, 0.0, 2.0},
       points({{2.0, 1.0}, {2.0, 1.1}, {0.5, 2.5}})},
  };
  for (const HandCase& c : hand) {
    SCOPED_TRACE(c.what);
    const Exact e = fit(c.sample, -1, 1, TOLVANE_EXACT_MAD_HIGH_BREAKDOWN);
    const std::vector<double> further = rate(e, c.sample, c.further);
    const std::vector<exact_oracle::Arc> arcs = exact_oracle::arcs(c.sample, 1);
    const std::vector<double> oracle = exact_oracle::outlyingness(arcs, c.sample);
    const std::vector<double> oracle_further = exact_oracle::outlyingness(arcs, c.further);
    for (std::size_t i = 0; i < c.sample.size(); ++i) {
      EXPECT_PRED3(close, e.outlyingness[i], oracle[i], 1e-15) << "point " << i;
      if (!c.sample_outlyingness.empty()) {
        EXPECT_PRED3(close, e.outlyingness[i], c.sample_outlyingness[i], 1e-15) << "point " << i;
      }
    }
    for (std::size_t i = 0; i < c.further.size(); ++i)
      EXPECT_PRED3(close, further[i], oracle_further[i], 1e-15) << "further " << i;
  }
  // The counts of points on the line decide which points are finite.
  const Points three = points({{0.0, 0.0}, {1.0, 0.0}, {2.0, 0.0}, {0.5, 3.0}, {1.75, -1.0}});
  const Points four = points({{0.0, 0.0}, {1.0, 0.0}, {2.0, 0.0}, {3.0, 0.0}, {0.5, 3.0}});
  for (const double o : fit(three, -1, 1, TOLVANE_EXACT_MAD_HIGH_BREAKDOWN).outlyingness)
    EXPECT_TRUE(std::isfinite(o));
  EXPECT_EQ(fit(four, -1, 1, TOLVANE_EXACT_MAD_HIGH_BREAKDOWN).outlyingness[4], kInfinity);
}

// A square grid: many crossings at each of a few directions.
TEST(ExactDepth, SeveralCrossingsAtOneDirection) {
  Points grid;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) {
      grid.x.push_back(i);
      grid.y.push_back(j);
    }
  const Exact e = fit(grid);
  const std::vector<double> expected =
      exact_oracle::outlyingness(exact_oracle::arcs(grid), grid);
  for (std::size_t i = 0; i < grid.size(); ++i)
    EXPECT_PRED3(close, e.outlyingness[i], expected[i], 1e-12) << "point " << i;
  EXPECT_EQ(e.outlyingness[12], 0.0) << "the centre";
  // The grid's symmetries: the corners alike, the centre of each side alike.
  for (int corner : {4, 20, 24}) EXPECT_EQ(e.outlyingness[corner], e.outlyingness[0]);
  for (int side : {10, 14, 22}) EXPECT_EQ(e.outlyingness[side], e.outlyingness[2]);
}

// The projection depth is affine invariant: maps that are exact in floating
// point (a quarter-turn, a reflection, scaling one axis by a power of two, a
// shear of integer points) give the same outlyingness, with the sweep
// starting elsewhere in the sample's order and turning the other way.
TEST(ExactDepth, AffineInvariance) {
  struct Map {
    const char* what;
    double xx, xy, yx, yy;  // (x, y) -> (xx x + xy y, yx x + yy y)
  };
  const std::vector<Map> maps = {{"quarter-turn", 0, -1, 1, 0},
                                 {"reflection", -1, 0, 0, 1},
                                 {"x times 8, y over 4", 8, 0, 0, 0.25},
                                 {"shear", 1, 1, 0, 1}};
  const std::vector<Case> samples = {{Family::gaussian, 13, 31},
                                     {Family::gaussian, 16, 32},
                                     {Family::integer_grid, 18, 33},
                                     {Family::duplicates, 12, 34},
                                     {Family::line_majority, 11, 35}};
  for (const Case& c : samples) {
    const Points s = exact_samples::make(c.family, c.n, c.seed);
    const Points p = further_points(s, c.seed);
    const Exact e = fit(s);
    const std::vector<double> further = rate(e, s, p);
    for (const Map& m : maps) {
      // The shear is exact only on integer coordinates.
      if (m.xy == 1 && c.family != Family::integer_grid) continue;
      SCOPED_TRACE(label(c) + ", " + m.what);
      auto apply = [&m](const Points& q) {
        Points r;
        for (std::size_t i = 0; i < q.size(); ++i) {
          r.x.push_back(m.xx * q.x[i] + m.xy * q.y[i]);
          r.y.push_back(m.yx * q.x[i] + m.yy * q.y[i]);
        }
        return r;
      };
      const Points ms = apply(s), mp = apply(p);
      const Exact me = fit(ms);
      const std::vector<double> mfurther = rate(me, ms, mp);
      for (std::size_t i = 0; i < s.size(); ++i)
        EXPECT_PRED3(close, me.outlyingness[i], e.outlyingness[i], 1e-13) << "point " << i;
      for (std::size_t i = 0; i < p.size(); ++i)
        EXPECT_PRED3(close, mfurther[i], further[i], 1e-13) << "further " << i;
    }
  }
}

// The table does not depend on the room given for it; too little room is
// reported with the rows needed, and nothing else is written.
TEST(ExactInterface, CapacityAndStatus) {
  const Points s = exact_samples::make(Family::gaussian, 20, 77);
  const Exact roomy = fit(s, 1000);
  const Exact tight = fit(s, 0);  // retried with the reported row count
  ASSERT_EQ(roomy.rows, tight.rows);
  EXPECT_EQ(roomy.table, tight.table);
  EXPECT_EQ(roomy.outlyingness, tight.outlyingness);

  const std::int32_t n = 20, capacity = 3;
  std::vector<double> table(capacity * TOLVANE_EXACT_COLUMNS, -7.0), o(n, -7.0), d(n, -7.0);
  std::vector<std::int32_t> argmax(n, -7);
  std::int32_t rows = 0, status = -1, exponent = -7;
  const std::int32_t one = 1;
  tolvane_exact_sample(s.x.data(), s.y.data(), &n, &kMedianMad, &one, &capacity, table.data(),
                       &rows, &exponent, o.data(), d.data(), argmax.data(), &status);
  EXPECT_EQ(status, TOLVANE_EXACT_TABLE_FULL);
  EXPECT_EQ(rows, roomy.rows);
  EXPECT_EQ(o, std::vector<double>(n, -7.0));

  const std::int32_t empty = 0;
  rows = -7;
  tolvane_exact_sample(s.x.data(), s.y.data(), &empty, &kMedianMad, &one, &capacity, table.data(),
                       &rows, &exponent, o.data(), d.data(), argmax.data(), &status);
  EXPECT_EQ(status, TOLVANE_EXACT_BAD_SIZE);
  EXPECT_EQ(rows, -7);
}

// The table's own description of itself: unit directions in angular order,
// the median and MAD of the rounded direction, and the rows' exact terms.
TEST(ExactInterface, TableColumns) {
  const Points s = exact_samples::make(Family::heavy_tailed, 15, 5);
  const Exact e = fit(s);
  auto at = [&](int column, std::int32_t r) { return e.table[column * e.rows + r]; };
  EXPECT_EQ(at(TOLVANE_EXACT_ANGLE, 0), 0.0);
  EXPECT_EQ(at(TOLVANE_EXACT_ANGLE, e.rows - 1), std::acos(-1.0));
  for (std::int32_t r = 0; r < e.rows; ++r) {
    const double c = at(TOLVANE_EXACT_COS, r), sn = at(TOLVANE_EXACT_SIN, r);
    EXPECT_NEAR(c * c + sn * sn, 1.0, 1e-15);
    if (r > 0) {
      EXPECT_LE(at(TOLVANE_EXACT_ANGLE, r - 1), at(TOLVANE_EXACT_ANGLE, r));
    }
    std::vector<double> q(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) q[i] = s.x[i] * c + s.y[i] * sn;
    std::vector<double> sorted(q);
    std::sort(sorted.begin(), sorted.end());
    const double med = sorted[7];  // n = 15: the 8th value
    EXPECT_NEAR(at(TOLVANE_EXACT_MED, r), med, 1e-12 * (1 + std::fabs(med)));
    for (int column : {TOLVANE_EXACT_MEDIAN1, TOLVANE_EXACT_MEDIAN2, TOLVANE_EXACT_MAD1,
                       TOLVANE_EXACT_MAD2}) {
      const double code = std::fabs(at(column, r));
      EXPECT_TRUE(code >= 1 && code <= 15 && code == std::floor(code));
    }
  }
}

}  // namespace
