// The sweep's arithmetic and its kinetic sorted list: exact signs against
// quad precision where that is exact, and the order, median and MAD points
// after every stop against a sort at that direction.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "exact/sweep/arc_split.h"
#include "exact/sweep/kinetic_list_sweep.h"
#include "exact/sweep/rank_following_sweep.h"
#include "exact_oracle.h"
#include "exact_samples.h"
#include "kernel/combination.h"
#include "kernel/expansion.h"

namespace {

using exact_oracle::magnitude;
using exact_oracle::Quad;
using exact_samples::Family;
using exact_samples::Points;
using tolvane::sweep::Vector;

int sign_of(Quad v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

Vector vector_of(std::initializer_list<std::pair<double, double>> points,
                 std::initializer_list<double> coefficients) {
  Vector v;
  auto c = coefficients.begin();
  for (const auto& p : points) v.add(p.first, p.second, *c++);
  return v;
}

Quad quad_x(const Vector& v) {
  Quad s = 0;
  for (int k = 0; k < v.count; ++k) s += v.x[k];
  return s;
}
Quad quad_y(const Vector& v) {
  Quad s = 0;
  for (int k = 0; k < v.count; ++k) s += v.y[k];
  return s;
}

// Nearly parallel vectors whose cross product cancels far below the
// rounding of the plain product: the filter must hand them on, and the
// exact sign and value must agree with quad precision, where integers up to
// 2^56 times powers of two multiply exactly.
TEST(Expansion, CrossProductOfNearlyParallelVectorsIsExact) {
  exact_samples::SplitMix rng(99);
  for (int trial = 0; trial < 2000; ++trial) {
    const double big = std::ldexp(1.0, rng.integer(20, 50));
    const double ax = big + rng.integer(-4, 4), ay = big + rng.integer(-4, 4);
    const double scale = rng.integer(1, 3);
    const double bx = scale * ax + rng.integer(-1, 1), by = scale * ay + rng.integer(-1, 1);
    const Vector a = vector_of({{ax, ay}, {1.0, 0.5}}, {1.0, -1.0});
    const Vector b = vector_of({{bx, by}, {0.25, 0.75}, {ax, ay}}, {1.0, 2.0, -1.0});
    const Quad expected = quad_x(a) * quad_y(b) - quad_y(a) * quad_x(b);
    const tolvane::sweep::Expansion cross = tolvane::sweep::exact_cross(a, b);
    ASSERT_EQ(cross.sign(), sign_of(expected)) << trial;
    ASSERT_EQ(tolvane::sweep::cross_sign(a, b), sign_of(expected)) << trial;
    ASSERT_EQ(cross.estimate(), static_cast<double>(expected)) << trial;
  }
}

TEST(Expansion, SignsOfDotProductsAndComponents) {
  const Vector a = vector_of({{3.0, 1e-30}, {3.0, 0.0}}, {1.0, -1.0});  // (0, 1e-30)
  const Vector b = vector_of({{1e30, 1.0}}, {1.0});
  EXPECT_EQ(tolvane::sweep::dot_sign(a, b), 1);
  EXPECT_EQ(tolvane::sweep::x_sign(a), 0);
  const Vector c = vector_of({{0.1, 0.0}, {0.2, 0.0}, {0.3, 0.0}}, {1.0, 1.0, -1.0});
  // 0.1 + 0.2 - 0.3 in doubles is 5.55e-17 off the sum of the three doubles.
  EXPECT_EQ(tolvane::sweep::x_sign(c), sign_of(Quad(0.1) + Quad(0.2) - Quad(0.3)));
}

// Whether two arcs' forms are the same functions of t, where the rounded
// sums cancel to well below their own rounding error (coordinates near
// 2^53 whose exact sums agree or differ by 1): the quick test in doubles
// must leave those to the exact sums.  Expected answers worked out by hand.
TEST(SameForms, EqualAndNearlyEqualSumsOfLargeCoordinates) {
  const double big = 0x1.0p53;
  // z0 + z1 = z2 + z3 = (2^53 + 1, 2); z2 + z4 = z0 + z1 + (1, 0); 6 and 7
  // are copies of 0 and 1.
  const std::vector<double> x = {big, 1.0, big + 2.0, -1.0, 0.0, 3.0, big, 1.0};
  const std::vector<double> y = {1.0, 1.0, 2.0, 0.0, 0.0, -5.0, 1.0, 1.0};
  const tolvane::sweep::Sample sample{x.data(), y.data(), static_cast<std::ptrdiff_t>(x.size())};
  using tolvane::sweep::ArcForms;
  struct Case {
    const char* what;
    ArcForms a, b;
    bool same;
  };
  const std::vector<Case> cases = {
      {"the same points", {0, 1, 5, 5, -1, 1}, {0, 1, 5, 5, -1, 1}, true},
      {"copies of the points", {0, 1, 5, 5, -1, 1}, {6, 7, 5, 5, -1, 1}, true},
      {"other medians, the same sum", {0, 1, 5, 5, -1, 1}, {2, 3, 5, 5, -1, 1}, true},
      {"other medians, sums 1 apart", {0, 1, 5, 5, -1, 1}, {2, 4, 5, 5, -1, 1}, false},
      {"other medians, far apart", {0, 1, 5, 5, -1, 1}, {3, 5, 5, 5, -1, 1}, false},
      // With both MAD points above the median, 4w = 2 z_c + 2 z_d - 4m.
      {"other MAD points, the same form", {0, 1, 2, 3, 1, 1}, {0, 1, 0, 1, 1, 1}, true},
      {"other MAD points, forms 2 apart", {0, 1, 2, 4, 1, 1}, {0, 1, 0, 1, 1, 1}, false},
      {"other MAD sides", {0, 1, 2, 3, 1, 1}, {0, 1, 2, 3, -1, 1}, false},
      {"the median points in the other order", {0, 1, 5, 5, -1, 1}, {1, 0, 5, 5, -1, 1}, true},
      {"MAD points and sides in the other order", {0, 1, 2, 3, 1, -1}, {0, 1, 3, 2, -1, 1}, true},
      {"MAD points in the other order, sides not", {0, 1, 2, 3, 1, -1}, {0, 1, 3, 2, 1, -1}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(tolvane::sweep::same_forms(c.a, c.b, sample), c.same);
    EXPECT_EQ(tolvane::sweep::same_forms(c.b, c.a, sample), c.same);
  }
}

// The order just after the exact direction k: by projection onto
// u = (-k.y, k.x), then by the derivative along u' = -k, then by sample
// order (coincident points never cross).
std::vector<std::int32_t> sorted_after(const Points& s, Quad kx, Quad ky) {
  std::vector<std::int32_t> order(s.size());
  std::iota(order.begin(), order.end(), 0);
  auto key = [&](std::int32_t i) {
    const Quad x = s.x[i], y = s.y[i];
    return std::make_pair(-ky * x + kx * y, -(kx * x + ky * y));
  };
  std::stable_sort(order.begin(), order.end(),
                   [&](std::int32_t a, std::int32_t b) { return key(a) < key(b); });
  return order;
}

struct SweepCase {
  Family family;
  int n;
  std::uint64_t seed;
};

TEST(KineticListSweep, OrderMedianAndMadPointsAtEveryStop) {
  const std::vector<SweepCase> cases = {
      {Family::gaussian, 2, 1},      {Family::gaussian, 9, 2},       {Family::gaussian, 40, 3},
      {Family::gaussian, 41, 4},     {Family::integer_grid, 30, 5},  {Family::integer_grid, 45, 6},
      {Family::duplicates, 25, 7},   {Family::collinear, 16, 8},     {Family::line_majority, 21, 9},
      {Family::heavy_tailed, 33, 10}, {Family::nearly_collinear, 20, 11}};
  for (const SweepCase& c : cases) {
    SCOPED_TRACE(exact_samples::name(c.family) + " n=" + std::to_string(c.n));
    const Points s = exact_samples::make(c.family, c.n, c.seed);
    const tolvane::sweep::Sample sample{s.x.data(), s.y.data(), c.n};
    tolvane::sweep::KineticListSweep sweep(sample);
    Quad last_kx = 0, last_ky = -1;
    int stops = 0;
    for (bool more = true; more; ++stops) {
      const Vector k = tolvane::sweep::resolve(sweep.direction(), sample);
      const Quad kx = quad_x(k), ky = quad_y(k);
      if (stops > 0) {
        ASSERT_GT(last_kx * ky - last_ky * kx, 0) << "directions out of order";
      }
      last_kx = kx;
      last_ky = ky;
      const std::vector<std::int32_t> expected = sorted_after(s, kx, ky);
      // Coincident points may stand in either order.
      for (int r = 0; r < c.n; ++r) {
        ASSERT_EQ(s.x[sweep.order()[r]], s.x[expected[r]]) << "rank " << r;
        ASSERT_EQ(s.y[sweep.order()[r]], s.y[expected[r]]) << "rank " << r;
      }
      const tolvane::sweep::ArcForms& f = sweep.forms();
      EXPECT_EQ(f.median_low, sweep.order()[sweep.median_low_rank()]);
      EXPECT_EQ(f.median_high, sweep.order()[sweep.median_high_rank()]);
      // The MAD points' deviations, as (value, derivative) just after the
      // direction, are the order statistics of the median ranks.
      const Quad ux = -ky, uy = kx, dx = -kx, dy = -ky;
      const Quad mx = (Quad(s.x[f.median_low]) + s.x[f.median_high]) / 2;
      const Quad my = (Quad(s.y[f.median_low]) + s.y[f.median_high]) / 2;
      auto deviation = [&](std::int32_t i) {
        const Quad ex = s.x[i] - mx, ey = s.y[i] - my;
        const Quad value = ex * ux + ey * uy, slope = ex * dx + ey * dy;
        const bool below = value < 0 || (value == 0 && slope < 0);
        return below ? std::make_pair(-value, -slope) : std::make_pair(value, slope);
      };
      // At a stop where two deviations meet, quad rounding may part their
      // values: values that close are told apart by their slopes.
      auto near = [](Quad a, Quad b) {
        return magnitude(a - b) <= Quad(1e-27) * (magnitude(a) + magnitude(b));
      };
      auto less = [&](const std::pair<Quad, Quad>& a, const std::pair<Quad, Quad>& b) {
        return near(a.first, b.first) ? a.second < b.second && !near(a.second, b.second)
                                      : a.first < b.first;
      };
      auto same = [&](const std::pair<Quad, Quad>& a, const std::pair<Quad, Quad>& b) {
        return near(a.first, b.first) && near(a.second, b.second);
      };
      std::vector<std::pair<Quad, Quad>> all;
      for (int i = 0; i < c.n; ++i) all.push_back(deviation(i));
      std::sort(all.begin(), all.end(), less);
      EXPECT_TRUE(same(deviation(f.mad_low), all[(c.n + 1) / 2 - 1]));
      EXPECT_TRUE(same(deviation(f.mad_high), all[(c.n + 2) / 2 - 1]));
      more = sweep.advance();
    }
    const Vector k = tolvane::sweep::resolve(sweep.direction(), sample);
    EXPECT_TRUE(quad_x(k) == 0 && quad_y(k) == 1) << "ends at t = pi";
    EXPECT_GE(stops, 1);
  }
}


// Points of a side x side integer grid in a shuffled order: lines of three
// and more points along many directions, blocks that reach watched ranks.
Points grid(int side, int n, std::uint64_t seed) {
  exact_samples::SplitMix rng(seed);
  std::vector<int> cells(side * side);
  std::iota(cells.begin(), cells.end(), 0);
  for (int i = static_cast<int>(cells.size()) - 1; i > 0; --i)
    std::swap(cells[i], cells[rng.integer(0, i)]);
  Points s;
  for (int i = 0; i < n; ++i) {
    s.x.push_back(cells[i] % side);
    s.y.push_back(cells[i] / side * 0.5);
  }
  return s;
}

bool same_combination(const tolvane::sweep::Combination& a, const tolvane::sweep::Combination& b) {
  if (a.count != b.count) return false;
  for (int k = 0; k < a.count; ++k)
    if (a.term[k].index != b.term[k].index || a.term[k].coefficient != b.term[k].coefficient)
      return false;
  return true;
}

bool same_points(const tolvane::sweep::ArcForms& a, const tolvane::sweep::ArcForms& b) {
  return a.median_low == b.median_low && a.median_high == b.median_high &&
         a.mad_low == b.mad_low && a.mad_high == b.mad_high &&
         a.mad_low_side == b.mad_low_side && a.mad_high_side == b.mad_high_side;
}

// The rank-following sweep against the kinetic list: every stop, its key
// and both arcs' points the same, over whole half-turns and over arcs that
// start and end at split directions.
TEST(RankFollowingSweep, SameStopsKeysAndPointsAsTheKineticList) {
  std::vector<std::pair<std::string, Points>> samples;
  const std::vector<SweepCase> cases = {
      {Family::gaussian, 1, 1},       {Family::gaussian, 2, 2},        {Family::gaussian, 3, 3},
      {Family::gaussian, 4, 4},       {Family::gaussian, 5, 5},        {Family::gaussian, 60, 6},
      {Family::gaussian, 61, 7},      {Family::heavy_tailed, 50, 8},   {Family::correlated, 80, 9},
      {Family::nearly_collinear, 40, 10}, {Family::nearly_collinear_far, 41, 11},
      {Family::integer_grid, 60, 12}, {Family::integer_grid, 61, 13}, {Family::collinear, 30, 14},
      {Family::line_majority, 45, 15}, {Family::coincident_third, 30, 16},
      {Family::duplicates, 25, 17},   {Family::duplicates, 26, 18},    {Family::collinear, 3, 19}};
  for (const SweepCase& c : cases)
    samples.emplace_back(exact_samples::name(c.family) + " n=" + std::to_string(c.n),
                         exact_samples::make(c.family, c.n, c.seed));
  for (int n : {6, 7, 20, 33, 48, 49})
    for (std::uint64_t seed = 1; seed <= 6; ++seed)
      samples.emplace_back("grid n=" + std::to_string(n) + " seed " + std::to_string(seed),
                           grid(7, n, 100 * n + seed));
  // Larger grids, whose groups hold deep tournaments with many certificates
  // failing at one direction.
  for (const auto& [side, n] : {std::pair{12, 140}, std::pair{20, 300}})
    for (std::uint64_t seed = 1; seed <= 2; ++seed)
      samples.emplace_back("grid " + std::to_string(side) + " n=" + std::to_string(n) + " seed " +
                               std::to_string(seed),
                           grid(side, n, 1000 * n + seed));
  // The same grids with every point two or three times over.
  for (int n : {7, 20, 33})
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
      Points s = grid(7, n, 100 * n + seed);
      for (int i = 0; i < n; ++i) {
        for (int copy = 0; copy < 1 + (i % 2); ++copy) {
          s.x.push_back(s.x[(7 * i) % n]);
          s.y.push_back(s.y[(7 * i) % n]);
        }
      }
      samples.emplace_back("repeated grid n=" + std::to_string(n) + " seed " + std::to_string(seed),
                           s);
    }
  // Each with the MAD of the median's ranks and with the high-breakdown
  // MAD's, whose windows are one rank larger.
  for (const auto& [name, s] : samples)
    for (const tolvane::sweep::Mad mad :
         {tolvane::sweep::Mad::median, tolvane::sweep::Mad::high_breakdown}) {
      if (mad == tolvane::sweep::Mad::high_breakdown && s.size() < 3) continue;
      SCOPED_TRACE(name + (mad == tolvane::sweep::Mad::median ? "" : ", high-breakdown MAD"));
      tolvane::sweep::Sample sample{s.x.data(), s.y.data(), static_cast<std::ptrdiff_t>(s.size())};
      sample.mad = mad;
      const std::vector<tolvane::sweep::SplitDirection> splits =
          tolvane::sweep::balanced_splits(sample, s.size() > 8 ? 3 : 1, 1);
      for (std::size_t arc = 0; arc <= splits.size(); ++arc) {
        const tolvane::sweep::SplitDirection* start = arc > 0 ? &splits[arc - 1] : nullptr;
        const tolvane::sweep::SplitDirection* end = arc < splits.size() ? &splits[arc] : nullptr;
        tolvane::sweep::KineticListSweep list(sample, start, end);
        tolvane::sweep::RankFollowingSweep ranks(sample, start, end);
        ASSERT_TRUE(same_points(list.forms(), ranks.forms()));
        for (int stop = 0;; ++stop) {
          SCOPED_TRACE("arc " + std::to_string(arc) + " stop " + std::to_string(stop));
          const bool more = list.advance();
          ASSERT_EQ(ranks.advance(), more);
          ASSERT_TRUE(same_combination(list.direction(), ranks.direction()));
          ASSERT_TRUE(same_points(list.forms_before(), ranks.forms_before()));
          ASSERT_TRUE(same_points(list.forms(), ranks.forms()));
          if (!more) break;
        }
      }
    }
}

}  // namespace
