// The depth map against the whole table: every point, of the sample or
// not, gets the same bits and the same first attaining row through either,
// on samples with ties, rounding twins, lines and duplicates.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "exact_fit.h"
#include "exact_samples.h"

namespace {

using exact_oracle::Points;
using exact_samples::Family;

struct Case {
  Family family;
  int n;
  std::uint64_t seed;
};

const std::vector<Case> kCases = {
    {Family::gaussian, 1, 1},           {Family::gaussian, 2, 2},
    {Family::gaussian, 3, 3},           {Family::gaussian, 40, 4},
    {Family::gaussian, 101, 5},         {Family::gaussian, 200, 6},
    {Family::heavy_tailed, 60, 7},      {Family::integer_grid, 45, 8},
    {Family::integer_grid, 80, 9},      {Family::duplicates, 30, 10},
    {Family::collinear, 12, 11},        {Family::line_majority, 25, 12},
    {Family::nearly_collinear, 40, 13}, {Family::nearly_collinear_far, 33, 14},
};

// Points where rows tie or nearly tie: the sample, midpoints and points on
// lines through pairs, near the centre, far out, and spread around.
Points probes(const Points& s, std::uint64_t seed) {
  exact_samples::SplitMix rng(seed ^ 0xBEEF);
  Points p;
  auto put = [&p](double x, double y) {
    p.x.push_back(x);
    p.y.push_back(y);
  };
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < n; ++i) put(s.x[i], s.y[i]);
  for (int k = 0; k < 200; ++k) {
    const std::size_t i = rng.next() % n, j = rng.next() % n;
    const double t = rng.integer(-4, 4) * 0.5;
    put(s.x[i] + t * (s.x[j] - s.x[i]), s.y[i] + t * (s.y[j] - s.y[i]));
    put(s.x[i] + 0.3 * rng.normal(), s.y[i] + 0.3 * rng.normal());
    put(3.0 * rng.normal(), 3.0 * rng.normal());
    put(1e6 * rng.normal(), 1e6 * rng.normal());
  }
  return p;
}

TEST(DepthMap, RatesEveryPointAsTheWholeTable) {
  for (const Case& c : kCases) {
    const Points s = exact_samples::make(c.family, c.n, c.seed);
    SCOPED_TRACE(exact_samples::name(c.family) + " n=" + std::to_string(c.n));
    const exact_fit::Fit f = exact_fit::fit(s);
    ASSERT_GE(f.map.rows, 1);
    ASSERT_LE(f.map.rows, f.table.rows);
    const Points p = probes(s, c.seed);
    const exact_fit::Rated full = exact_fit::rate(s, f.table, p);
    const exact_fit::Rated mapped = exact_fit::rate(s, f.map, p);
    for (std::size_t j = 0; j < p.size(); ++j) {
      ASSERT_EQ(mapped.outlyingness[j], full.outlyingness[j]) << "point " << j;
      ASSERT_EQ(f.index[mapped.argmax[j] - 1], full.argmax[j]) << "point " << j;
    }
    // The sample's own points are rated through the map inside the fit.
    const exact_fit::Rated own = exact_fit::rate(s, f.table, s);
    EXPECT_EQ(f.outlyingness, own.outlyingness);
    EXPECT_EQ(f.argmax, own.argmax);
  }
}

// Most of the sample in a cluster 2^-400 wide, the rest near 1: MADs tiny
// beside the coordinates put the rows' dual points beyond the predicates'
// range.  The map is then the whole table, and the regions and the median
// are refused rather than guessed.
TEST(DepthMap, TinyMadsBesideTheCoordinates) {
  Points s;
  const int cluster[][2] = {{0, 0}, {1, 0}, {0, 1}, {2, 1}, {1, 3}, {3, 2}};
  for (const auto& c : cluster) {
    s.x.push_back(std::ldexp(c[0], -400));
    s.y.push_back(std::ldexp(c[1], -400));
  }
  const double far[][2] = {{1.0, 0.5}, {-0.75, 1.25}, {0.5, -1.5}};
  for (const auto& p : far) {
    s.x.push_back(p[0]);
    s.y.push_back(p[1]);
  }
  const exact_fit::Fit f = exact_fit::fit(s);
  ASSERT_GT(f.table.rows, 0);
  EXPECT_EQ(f.map.rows, f.table.rows);
  const Points p = probes(s, 3);
  const exact_fit::Rated full = exact_fit::rate(s, f.table, p);
  const exact_fit::Rated mapped = exact_fit::rate(s, f.map, p);
  EXPECT_EQ(mapped.outlyingness, full.outlyingness);
  const exact_fit::Median m = exact_fit::median(s, f.map);
  EXPECT_EQ(m.status, TOLVANE_EXACT_MAP_RANGE);
}

// The map is a few rows of a large table for samples in general position.
TEST(DepthMap, KeepsFewRows) {
  const Points s = exact_samples::make(Family::gaussian, 400, 21);
  const exact_fit::Fit f = exact_fit::fit(s);
  EXPECT_LT(f.map.rows * 5, f.table.rows) << f.map.rows << " of " << f.table.rows;
}

}  // namespace
