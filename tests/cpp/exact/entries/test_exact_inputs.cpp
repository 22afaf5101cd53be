// What the exact library does with every input a caller can hand it:
// samples scaled by powers of two (the same depths, bit for bit), samples
// and points with non-finite or unreachable coordinates (a status, nothing
// else written; the limits of the definition for points), and tables that
// are not the sample's (a status, never a crash or a depth).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "exact_calls.h"
#include "exact_oracle.h"
#include "exact_samples.h"
#include "tolvane_exact.h"

// The MAD of these fits: the median of the absolute deviations.
constexpr std::int32_t kMedianMad = TOLVANE_EXACT_MAD_MEDIAN;

namespace {

using exact_calls::Exact;
using exact_calls::fit;
using exact_calls::Rated;
using exact_calls::rate_points;
using exact_oracle::Points;
using exact_samples::Family;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

Points scaled(const Points& s, int exponent) {
  Points t = s;
  for (std::size_t i = 0; i < s.size(); ++i) {
    t.x[i] = std::ldexp(s.x[i], exponent);
    t.y[i] = std::ldexp(s.y[i], exponent);
  }
  return t;
}

Points probes(const Points& s) {
  Points p;
  exact_samples::SplitMix rng(99);
  double radius = 0.0;
  for (std::size_t i = 0; i < s.size(); ++i)
    radius = std::max(radius, std::fabs(s.x[i]) + std::fabs(s.y[i]));
  for (int k = 0; k < 6; ++k) {
    p.x.push_back(radius * rng.normal());
    p.y.push_back(radius * rng.normal());
  }
  p.x.push_back(s.x[0]);
  p.y.push_back(s.y[0]);
  return p;
}

// The sample's status, the table's row count and exponent, and what was
// written, from a call whose outputs all start at -7.
struct Refused {
  std::int32_t status, rows, exponent;
  bool wrote;
};

Refused sample_call(const Points& s, std::int32_t mad = kMedianMad) {
  const std::int32_t n = static_cast<std::int32_t>(s.size()), capacity = 8 * n + 16, one = 1;
  std::vector<double> table(capacity * TOLVANE_EXACT_COLUMNS, -7.0), o(n, -7.0), d(n, -7.0);
  std::vector<std::int32_t> argmax(n, -7);
  Refused r{-7, -7, -7, false};
  tolvane_exact_sample(s.x.data(), s.y.data(), &n, &mad, &one, &capacity, table.data(), &r.rows,
                       &r.exponent, o.data(), d.data(), argmax.data(), &r.status);
  r.wrote = table != std::vector<double>(table.size(), -7.0) ||
            o != std::vector<double>(n, -7.0) || d != std::vector<double>(n, -7.0) ||
            argmax != std::vector<std::int32_t>(n, -7) || r.rows != -7 || r.exponent != -7;
  return r;
}

std::int32_t check_call(const Points& s, const std::vector<double>& table, std::int32_t rows,
                        std::int32_t mad = kMedianMad) {
  const std::int32_t n = static_cast<std::int32_t>(s.size());
  std::int32_t status = -7;
  tolvane_exact_check(s.x.data(), s.y.data(), &n, &mad, table.data(), &rows, &status);
  return status;
}

bool untouched(const Rated& r) {
  for (std::size_t j = 0; j < r.depth.size(); ++j)
    if (r.outlyingness[j] != -1.0 || r.depth[j] != -1.0 || r.argmax[j] != -1) return false;
  return true;
}

// Scaling by 2^e changes no depth: from 2^-600 to 2^500, every sample
// family, the sample's points and further points scaled with it.
TEST(ExactScaling, PowersOfTwoChangeNoDepth) {
  const struct {
    Family family;
    int n;
  } families[] = {{Family::gaussian, 15},         {Family::gaussian, 16},
                  {Family::heavy_tailed, 12},     {Family::integer_grid, 14},
                  {Family::duplicates, 11},       {Family::line_majority, 14},
                  {Family::nearly_collinear, 13}, {Family::nearly_collinear_far, 9}};
  const int exponents[] = {-1000, -600, -540, -530, -520, -512, -300, -60,
                           60,    300,  450,  490,  500,  1000};
  for (const auto& f : families) {
    const Points s = exact_samples::make(f.family, f.n, 31);
    const Points p = probes(s);
    const Exact base = fit(s);
    ASSERT_EQ(base.exponent, 0);
    const Rated base_points = rate_points(base.table, base.rows, s, p);
    ASSERT_EQ(base_points.status, TOLVANE_EXACT_OK);
    for (const int e : exponents) {
      SCOPED_TRACE(exact_samples::name(f.family) + " scaled by 2^" + std::to_string(e));
      const Points t = scaled(s, e);
      const Exact e_fit = fit(t);
      EXPECT_EQ(e_fit.outlyingness, base.outlyingness);
      EXPECT_EQ(e_fit.argmax, base.argmax);
      ASSERT_EQ(e_fit.rows, base.rows);
      // The same table, in a frame that differs by a power of two.
      const int shift = base.exponent - (e_fit.exponent + e);
      for (int c : {TOLVANE_EXACT_MED, TOLVANE_EXACT_MAD, TOLVANE_EXACT_SCALE})
        for (std::int32_t r = 0; r < base.rows; ++r) {
          const double v = e_fit.table[c * base.rows + r];
          // SCALE is k x 4w, and the key of t = 0 and t = pi is a unit vector.
          const bool end = r == 0 || r == base.rows - 1;
          const int power = c == TOLVANE_EXACT_SCALE && !end ? 2 * shift : shift;
          ASSERT_EQ(std::ldexp(v, power), base.table[c * base.rows + r])
              << "column " << c << " row " << r << " exponent " << e_fit.exponent;
        }
      const Rated further = rate_points(e_fit.table, e_fit.rows, t, scaled(p, e));
      ASSERT_EQ(further.status, TOLVANE_EXACT_OK);
      EXPECT_EQ(further.outlyingness, base_points.outlyingness);
      EXPECT_EQ(check_call(t, e_fit.table, e_fit.rows), TOLVANE_EXACT_OK);
    }
  }
}

// A cluster of more than half of the sample at 1e-170 beside points near 1:
// the MAD is of the cluster's size, the outlyingness about 1/1e-170 times
// its limit, which the cluster at 1e-12 shows within 1e-11 (the oracle's
// quad precision is exact there, not beside 1e-170).
Points cluster_sample(double scale) {
  exact_samples::SplitMix rng(5);
  Points s;
  for (int i = 0; i < 13; ++i) {
    const double size = i < 7 ? scale : 1.0;
    s.x.push_back(size * rng.normal());
    s.y.push_back(size * rng.normal());
  }
  return s;
}

TEST(ExactScaling, ClusterFarBelowTheOtherPoints) {
  const Points near = cluster_sample(1e-12), far = cluster_sample(1e-170);
  const Exact reference = fit(near), e = fit(far);
  EXPECT_NE(e.exponent, 0);
  const std::vector<double> oracle = exact_oracle::outlyingness(exact_oracle::arcs(near), near);
  for (std::size_t i = 0; i < far.size(); ++i) {
    SCOPED_TRACE("point " + std::to_string(i));
    EXPECT_NEAR(reference.outlyingness[i] / oracle[i], 1.0, 1e-12);
    const double size = i < 7 ? 1.0 : 1e-170 / 1e-12;  // the cluster's own points: ordinary
    EXPECT_NEAR(e.outlyingness[i] * size / reference.outlyingness[i], 1.0, 1e-9);
  }
}

// Non-finite coordinates anywhere in the sample: BAD_VALUE, nothing else
// written, from n = 1 up, in every entry that reads the sample.  Coordinates
// beyond the old domain are scaled down instead, and a sample that no one
// power of two brings into range is refused with BAD_RANGE.
TEST(ExactScaling, SampleValues) {
  // Beside coordinates near 1: the nonzero coordinates may span 2^698.
  const struct {
    double value;
    std::int32_t status;
  } values[] = {{kNaN, TOLVANE_EXACT_BAD_VALUE},      {kInfinity, TOLVANE_EXACT_BAD_VALUE},
                {-kInfinity, TOLVANE_EXACT_BAD_VALUE}, {3e153, TOLVANE_EXACT_OK},
                {-0x1p600, TOLVANE_EXACT_OK},          {0x1p-600, TOLVANE_EXACT_OK},
                {1e300, TOLVANE_EXACT_BAD_RANGE},      {-0x1p-720, TOLVANE_EXACT_BAD_RANGE},
                {1e-320, TOLVANE_EXACT_BAD_RANGE}};
  for (int n : {1, 2, 3, 10}) {
    const Points base = exact_samples::make(Family::gaussian, n, 8);
    for (const auto& v : values) {
      for (int place = 0; place < 2 * n; place += std::max(1, 2 * n - 1)) {
        SCOPED_TRACE("n=" + std::to_string(n) + " value " + std::to_string(v.value) +
                     " at " + std::to_string(place));
        Points s = base;
        (place % 2 ? s.y : s.x)[place / 2] = v.value;
        const Refused r = sample_call(s);
        EXPECT_EQ(r.status, v.status);
        if (r.status != TOLVANE_EXACT_OK) {
          EXPECT_FALSE(r.wrote);
          EXPECT_EQ(check_call(s, std::vector<double>(TOLVANE_EXACT_COLUMNS * 2, 0.0), 2),
                    v.status);
          const Rated points = rate_points(std::vector<double>(TOLVANE_EXACT_COLUMNS * 2, 0.0),
                                           2, s, probes(base));
          EXPECT_EQ(points.status, v.status);
          EXPECT_TRUE(untouched(points));
        } else {
          const Exact e = fit(s);
          EXPECT_EQ(check_call(s, e.table, e.rows), TOLVANE_EXACT_OK);
          for (double o : e.outlyingness) EXPECT_FALSE(std::isnan(o));
        }
      }
    }
  }
}

// Non-finite query points take the limits of the definition; points no
// scale can rate exactly are refused with nothing written.
TEST(ExactScaling, PointValues) {
  for (int n : {1, 2, 9, 16}) {
    SCOPED_TRACE("n=" + std::to_string(n));
    const Points s = exact_samples::make(Family::gaussian, n, 12);
    const Exact e = fit(s);
    Points p;
    const double cases[][2] = {{kNaN, 0.0},       {0.0, kNaN},        {kNaN, kInfinity},
                               {kInfinity, 0.0}, {0.0, -kInfinity}, {-kInfinity, kInfinity},
                               {s.x[0], s.y[0]}};
    for (const auto& c : cases) {
      p.x.push_back(c[0]);
      p.y.push_back(c[1]);
    }
    const Rated r = rate_points(e.table, e.rows, s, p);
    ASSERT_EQ(r.status, TOLVANE_EXACT_OK);
    for (int j = 0; j < 3; ++j) {
      EXPECT_TRUE(std::isnan(r.outlyingness[j]) && std::isnan(r.depth[j])) << j;
      EXPECT_EQ(r.argmax[j], 0);
    }
    for (int j = 3; j < 6; ++j) {
      EXPECT_EQ(r.outlyingness[j], kInfinity) << j;
      EXPECT_EQ(r.depth[j], 0.0) << j;
    }
    EXPECT_EQ(r.outlyingness[6], e.outlyingness[0]);

    for (const double far : {1e-320, 1e305, -std::numeric_limits<double>::max()}) {
      Points q = p;
      q.x.push_back(far);
      q.y.push_back(0.0);
      const Rated refused = rate_points(e.table, e.rows, s, q);
      EXPECT_EQ(refused.status, TOLVANE_EXACT_POINT_RANGE) << far;
      EXPECT_TRUE(untouched(refused));
    }
  }
}

// A table is the sample's or it is refused: broken sizes and point numbers
// by the point entry and the check, stale samples and moved rows by the
// check.
TEST(ExactTables, HostileTablesAreRefused) {
  const Points s = exact_samples::make(Family::gaussian, 12, 40);
  const std::int32_t n = 12;
  const Exact e = fit(s);
  const Points p = probes(s);
  ASSERT_EQ(check_call(s, e.table, e.rows), TOLVANE_EXACT_OK);

  struct Damage {
    std::string what;
    int column;
    double value;
  };
  const std::vector<Damage> cells = {
      {"key NaN", TOLVANE_EXACT_KEY1, kNaN},      {"key 1e12", TOLVANE_EXACT_KEY1, 1e12},
      {"key 5e9", TOLVANE_EXACT_KEY2, 5e9},        {"key n + 5", TOLVANE_EXACT_KEY1, n + 5.0},
      {"key -(n + 1)", TOLVANE_EXACT_KEY2, -(n + 1.0)}, {"key 0.5", TOLVANE_EXACT_KEY1, 0.5},
      {"median 0", TOLVANE_EXACT_MEDIAN1, 0.0},   {"median -1", TOLVANE_EXACT_MEDIAN2, -1.0},
      {"MAD point 0", TOLVANE_EXACT_MAD1, 0.0},   {"MAD point NaN", TOLVANE_EXACT_MAD2, kNaN},
      {"MAD NaN", TOLVANE_EXACT_MAD, kNaN},        {"MAD -1", TOLVANE_EXACT_MAD, -1.0},
      {"angle NaN", TOLVANE_EXACT_ANGLE, kNaN},    {"angle 4", TOLVANE_EXACT_ANGLE, 4.0},
      {"cosine 2", TOLVANE_EXACT_COS, 2.0},        {"median Inf", TOLVANE_EXACT_MED, kInfinity}};
  for (const Damage& d : cells) {
    SCOPED_TRACE(d.what);
    std::vector<double> table = e.table;
    table[d.column * e.rows + e.rows / 2] = d.value;
    const Rated r = rate_points(table, e.rows, s, p);
    EXPECT_EQ(r.status, TOLVANE_EXACT_BAD_TABLE);
    EXPECT_TRUE(untouched(r));
    EXPECT_EQ(check_call(s, table, e.rows), TOLVANE_EXACT_BAD_TABLE);
  }
  for (const std::int32_t rows : {e.rows + 3, e.rows - 1, 1, 0, -5}) {
    SCOPED_TRACE("rows " + std::to_string(rows));
    const Rated r = rate_points(e.table, rows, s, p);
    EXPECT_EQ(r.status, TOLVANE_EXACT_BAD_TABLE);
    EXPECT_TRUE(untouched(r));
    EXPECT_EQ(check_call(s, e.table, rows), TOLVANE_EXACT_BAD_TABLE);
  }

  // Stale samples and moved rows: a well-formed table of something else.
  std::vector<Points> stale;
  Points shifted = s, swapped = s, reversed = s;
  for (std::size_t i = 0; i < s.size(); ++i) {
    shifted.x[i] += 100.0;
    shifted.y[i] += 100.0;
    std::swap(swapped.x[i], swapped.y[i]);
    reversed.x[i] = s.x[s.size() - 1 - i];
    reversed.y[i] = s.y[s.size() - 1 - i];
  }
  for (const Points& other : {shifted, swapped, reversed})
    EXPECT_EQ(check_call(other, e.table, e.rows), TOLVANE_EXACT_BAD_TABLE);
  // A row whose median and MAD are the same functions as the next row's
  // (its points trade places) decides no depth and may go.
  auto form = [&](std::int32_t r) {
    auto point = [&](int column) {
      const double code = e.table[column * e.rows + r];
      const std::size_t i = static_cast<std::size_t>(std::fabs(code)) - 1;
      return std::array<double, 2>{code < 0 ? -s.x[i] : s.x[i], code < 0 ? -s.y[i] : s.y[i]};
    };
    const auto a = point(TOLVANE_EXACT_MEDIAN1), b = point(TOLVANE_EXACT_MEDIAN2);
    const auto c = point(TOLVANE_EXACT_MAD1), d = point(TOLVANE_EXACT_MAD2);
    const double sides = (e.table[TOLVANE_EXACT_MAD1 * e.rows + r] < 0 ? -1.0 : 1.0) +
                         (e.table[TOLVANE_EXACT_MAD2 * e.rows + r] < 0 ? -1.0 : 1.0);
    return std::array<double, 4>{a[0] + b[0], a[1] + b[1],
                                 2 * (c[0] + d[0]) - sides * (a[0] + b[0]),
                                 2 * (c[1] + d[1]) - sides * (a[1] + b[1])};
  };
  int dropped_rows = 0;
  for (std::int32_t dropped = 1; dropped + 1 < e.rows; ++dropped) {
    SCOPED_TRACE("row " + std::to_string(dropped) + " dropped");
    if (form(dropped) == form(dropped + 1)) continue;
    ++dropped_rows;
    std::vector<double> table;
    for (int c = 0; c < TOLVANE_EXACT_COLUMNS; ++c)
      for (std::int32_t r = 0; r < e.rows; ++r)
        if (r != dropped) table.push_back(e.table[c * e.rows + r]);
    EXPECT_EQ(check_call(s, table, e.rows - 1), TOLVANE_EXACT_BAD_TABLE);
  }
  EXPECT_GT(dropped_rows, e.rows / 2);
  std::vector<double> swapped_rows = e.table;
  for (int c = 0; c < TOLVANE_EXACT_COLUMNS; ++c)
    std::swap(swapped_rows[c * e.rows + 3], swapped_rows[c * e.rows + 4]);
  EXPECT_EQ(check_call(s, swapped_rows, e.rows), TOLVANE_EXACT_BAD_TABLE);
}

// Every table the sweep writes passes the check with its own MAD; a table
// of the other MAD is another table (the two agree only where the order
// statistics do, as for some tiny or degenerate samples).
TEST(ExactTables, EveryFamilyPassesTheCheck) {
  constexpr std::int32_t kHigh = TOLVANE_EXACT_MAD_HIGH_BREAKDOWN;
  for (Family f : {Family::gaussian, Family::heavy_tailed, Family::integer_grid,
                   Family::duplicates, Family::collinear, Family::line_majority,
                   Family::nearly_collinear, Family::nearly_collinear_far})
    for (int n : {1, 2, 5, 14, 23}) {
      SCOPED_TRACE(exact_samples::name(f) + " n=" + std::to_string(n));
      const Points s = exact_samples::make(f, n, 3);
      const Exact e = fit(s);
      EXPECT_EQ(check_call(s, e.table, e.rows), TOLVANE_EXACT_OK);
      if (n < 3) continue;
      const Exact high = fit(s, -1, 1, kHigh);
      EXPECT_EQ(check_call(s, high.table, high.rows, kHigh), TOLVANE_EXACT_OK);
      if (f == Family::gaussian || f == Family::heavy_tailed) {
        EXPECT_EQ(check_call(s, high.table, high.rows), TOLVANE_EXACT_BAD_TABLE);
        EXPECT_EQ(check_call(s, e.table, e.rows, kHigh), TOLVANE_EXACT_BAD_TABLE);
      }
    }
}

// A MAD that is none of the two, and the high-breakdown MAD of fewer than
// three points (it has no such rank), are refused before anything is
// written, by every entry that sweeps.
TEST(ExactTables, RefusesAMadItCannotTake) {
  struct Refusal {
    int n;
    std::int32_t mad, status;
  };
  const std::vector<Refusal> refusals = {
      {5, 2, TOLVANE_EXACT_BAD_VALUE},
      {5, -1, TOLVANE_EXACT_BAD_VALUE},
      {1, TOLVANE_EXACT_MAD_HIGH_BREAKDOWN, TOLVANE_EXACT_BAD_SIZE},
      {2, TOLVANE_EXACT_MAD_HIGH_BREAKDOWN, TOLVANE_EXACT_BAD_SIZE}};
  for (const Refusal& c : refusals) {
    SCOPED_TRACE("n=" + std::to_string(c.n) + " mad=" + std::to_string(c.mad));
    const Points s = exact_samples::make(Family::gaussian, c.n, 4);
    const Refused r = sample_call(s, c.mad);
    EXPECT_EQ(r.status, c.status);
    EXPECT_FALSE(r.wrote);
    const Exact e = fit(s);
    EXPECT_EQ(check_call(s, e.table, e.rows, c.mad), c.status);
    const std::int32_t n = c.n, arcs = 2;
    std::vector<double> splits(2, -7.0);
    std::int32_t status = -7;
    tolvane_exact_splits(s.x.data(), s.y.data(), &n, &c.mad, &arcs, splits.data(), &status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(splits, std::vector<double>(2, -7.0));
  }
}

}  // namespace
