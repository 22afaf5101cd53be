// The half-turn in arcs: the rows of 1, 2, 3 and 7 arcs, joined, are the
// canonical table bit for bit, and the join rates the sample as the whole
// fit does, on every sample family and size, for balanced splits and for
// splits next to event directions; every thread count gives the same fit;
// the splits balance the crossings on skewed samples.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "exact/sweep/angular_sweep.h"
#include "exact/sweep/arc_split.h"
#include "exact/sweep/kinetic_list_sweep.h"
#include "exact_samples.h"
#include "tolvane_exact.h"

// The MAD of these fits: the median of the absolute deviations.
constexpr std::int32_t kMedianMad = TOLVANE_EXACT_MAD_MEDIAN;

namespace {

using exact_samples::Family;
using exact_samples::Points;

struct Fit {
  std::int32_t status = -1, rows = 0, exponent = 0, map_rows = 0;
  std::vector<double> table, outlyingness, depth, frame;
  std::vector<std::int32_t> argmax, index;
};

std::int32_t size_of(const Points& s) { return static_cast<std::int32_t>(s.size()); }

Fit fit(const Points& s, std::int32_t threads, std::int32_t mad = kMedianMad) {
  const std::int32_t n = size_of(s);
  Fit f;
  std::int32_t capacity = 8 * n + 16;
  f.outlyingness.assign(n, -1.0);
  f.depth.assign(n, -1.0);
  f.argmax.assign(n, -1);
  f.table.assign(static_cast<std::size_t>(capacity) * TOLVANE_EXACT_COLUMNS, 0.0);
  f.index.assign(capacity, -1);
  f.frame.assign(TOLVANE_EXACT_FRAME_SIZE, -1.0);
  tolvane_exact_fit(s.x.data(), s.y.data(), &n, &mad, &threads, &capacity, f.table.data(), &f.rows,
                    &f.map_rows, f.index.data(), f.frame.data(), f.outlyingness.data(),
                    f.depth.data(), f.argmax.data(), &f.status);
  f.table.resize(static_cast<std::size_t>(f.rows) * TOLVANE_EXACT_COLUMNS);
  f.index.resize(f.map_rows);
  f.exponent = static_cast<std::int32_t>(f.frame[0]);
  return f;
}

// Rows of arcs first .. first + count - 1, as a table of its own.
std::vector<double> arc_table(const Points& s, const std::vector<double>& splits, std::int32_t arcs,
                              std::int32_t first, std::int32_t count, std::int32_t threads,
                              std::int32_t& status, std::int32_t mad = kMedianMad) {
  const std::int32_t n = size_of(s);
  std::int32_t capacity = 8 * n + 16, rows = 0;
  std::vector<double> table(static_cast<std::size_t>(capacity) * TOLVANE_EXACT_COLUMNS);
  tolvane_exact_arcs(s.x.data(), s.y.data(), &n, &mad, splits.data(), &arcs, &first, &count,
                     &threads, &capacity, table.data(), &rows, &status);
  table.resize(static_cast<std::size_t>(rows) * TOLVANE_EXACT_COLUMNS);
  return table;
}

// Joins column-major tables row-wise.
std::vector<double> joined(const std::vector<std::vector<double>>& parts) {
  std::size_t rows = 0;
  for (const auto& p : parts) rows += p.size() / TOLVANE_EXACT_COLUMNS;
  std::vector<double> table(rows * TOLVANE_EXACT_COLUMNS);
  std::size_t r0 = 0;
  for (const auto& p : parts) {
    const std::size_t pr = p.size() / TOLVANE_EXACT_COLUMNS;
    for (int c = 0; c < TOLVANE_EXACT_COLUMNS; ++c)
      for (std::size_t r = 0; r < pr; ++r) table[c * rows + r0 + r] = p[c * pr + r];
    r0 += pr;
  }
  return table;
}

bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// The arcs of a split one by one and all at once, joined, against the fit;
// then the join's ratings.
void expect_arcs_give_the_table(const Points& s, const std::vector<double>& splits,
                                std::int32_t arcs, const Fit& whole,
                                std::int32_t mad = kMedianMad) {
  std::vector<std::vector<double>> parts;
  std::int32_t status = -1;
  for (std::int32_t a = 1; a <= arcs; ++a) {
    parts.push_back(arc_table(s, splits, arcs, a, 1, 1, status, mad));
    ASSERT_EQ(status, TOLVANE_EXACT_OK) << "arc " << a;
  }
  const std::vector<double> table = joined(parts);
  ASSERT_TRUE(same_bits(table, whole.table)) << arcs << " arcs one by one";
  EXPECT_TRUE(same_bits(arc_table(s, splits, arcs, 1, arcs, 3, status, mad), whole.table))
      << arcs << " arcs at once";
  const std::int32_t n = size_of(s), rows = static_cast<std::int32_t>(table.size() /
                                                                       TOLVANE_EXACT_COLUMNS);
  const std::int32_t threads = 2;
  std::vector<double> o(n), d(n);
  std::vector<std::int32_t> argmax(n), index(rows);
  std::vector<double> frame(TOLVANE_EXACT_FRAME_SIZE);
  std::int32_t exponent = -1, map_rows = -1;
  tolvane_exact_join(s.x.data(), s.y.data(), &n, table.data(), &rows, &threads, &exponent,
                     &map_rows, index.data(), frame.data(), o.data(), d.data(), argmax.data(),
                     &status);
  ASSERT_EQ(status, TOLVANE_EXACT_OK);
  EXPECT_EQ(exponent, whole.exponent);
  index.resize(map_rows);
  EXPECT_EQ(index, whole.index);
  EXPECT_TRUE(same_bits(frame, whole.frame));
  EXPECT_TRUE(same_bits(o, whole.outlyingness));
  EXPECT_TRUE(same_bits(d, whole.depth));
  EXPECT_EQ(argmax, whole.argmax);
}

struct Case {
  Family family;
  int n;
};

const std::vector<Case>& cases() {
  static const std::vector<Case> list = {
      {Family::gaussian, 1},          {Family::gaussian, 2},          {Family::gaussian, 3},
      {Family::gaussian, 4},          {Family::gaussian, 5},          {Family::gaussian, 60},
      {Family::gaussian, 61},         {Family::heavy_tailed, 40},     {Family::heavy_tailed, 41},
      {Family::integer_grid, 5},      {Family::integer_grid, 50},     {Family::integer_grid, 51},
      {Family::duplicates, 4},        {Family::duplicates, 30},       {Family::duplicates, 31},
      {Family::coincident_third, 45}, {Family::coincident_third, 46}, {Family::collinear, 5},
      {Family::collinear, 20},        {Family::line_majority, 25},    {Family::line_majority, 26},
      {Family::nearly_collinear, 30}, {Family::nearly_collinear_far, 31},
      {Family::correlated, 80}};
  return list;
}

// For either MAD: its splits avoid its own events.
TEST(Arcs, JoinedArcsAreTheCanonicalTable) {
  for (const std::int32_t mad : {kMedianMad, std::int32_t{TOLVANE_EXACT_MAD_HIGH_BREAKDOWN}})
    for (const Case& c : cases()) {
      if (mad != kMedianMad && c.n < 3) continue;
      SCOPED_TRACE(exact_samples::name(c.family) + " n=" + std::to_string(c.n) +
                   " mad=" + std::to_string(mad));
      const Points s = exact_samples::make(c.family, c.n, 77 + c.n);
      const Fit whole = fit(s, 1, mad);
      ASSERT_EQ(whole.status, TOLVANE_EXACT_OK);
      for (const std::int32_t arcs : {1, 2, 3, 7}) {
        const std::int32_t n = size_of(s);
        std::vector<double> splits(2 * (arcs - 1) + 1);
        std::int32_t status = -1;
        tolvane_exact_splits(s.x.data(), s.y.data(), &n, &mad, &arcs, splits.data(), &status);
        ASSERT_EQ(status, TOLVANE_EXACT_OK);
        expect_arcs_give_the_table(s, splits, arcs, whole, mad);
      }
    }
}

// Directions at and a unit in the last place away from the stops of the
// table: for each of a few rows whose key is a crossing z_j - z_i, the
// direction (-k.y, k.x) with k rounded (exactly the stop's where the
// differences are exact, as on the grid) and its neighbours in either
// component.  Those that are events (as the straightforward sweep finds
// them too) are refused; the rest split the half-turn into arcs that still
// give the canonical table.
TEST(Arcs, SplitsNextToEventDirections) {
  int refused = 0;
  for (const Case& c : cases()) {
    if (c.n < 6) continue;
    SCOPED_TRACE(exact_samples::name(c.family) + " n=" + std::to_string(c.n));
    const Points s = exact_samples::make(c.family, c.n, 77 + c.n);
    const Fit whole = fit(s, 1);
    const tolvane::sweep::Sample sample{s.x.data(), s.y.data(), c.n};
    const tolvane::sweep::SampleItems points(sample);
    const std::int32_t rows = whole.rows;
    auto at = [&](int column, std::int32_t r) { return whole.table[column * rows + r]; };
    std::vector<tolvane::sweep::SplitDirection> candidates;
    for (std::int32_t r = 1; r + 1 < rows && candidates.size() < 24; ++r) {
      const double first = at(TOLVANE_EXACT_KEY1, r), second = at(TOLVANE_EXACT_KEY2, r);
      if (at(TOLVANE_EXACT_KEY3, r) != 0.0 || first <= 0.0 || second >= 0.0) continue;
      const int j = static_cast<int>(first) - 1, i = static_cast<int>(-second) - 1;
      const double kx = s.x[j] - s.x[i], ky = s.y[j] - s.y[i];
      candidates.push_back({-ky, kx});
      candidates.push_back({std::nextafter(-ky, -2.0 - ky), kx});
      candidates.push_back({std::nextafter(-ky, 2.0 - ky), kx});
      candidates.push_back({-ky, std::nextafter(kx, 2.0 * kx)});
    }
    // Kept in increasing order and valid, as a caller must pass them.
    std::vector<double> splits;
    for (const tolvane::sweep::SplitDirection& u : candidates) {
      std::vector<tolvane::sweep::SplitDirection> trial;
      if (!splits.empty()) trial.push_back({splits[splits.size() - 2], splits.back()});
      trial.push_back(u);
      const bool event = tolvane::sweep::is_event(sample, points, u);
      EXPECT_EQ(event, tolvane::sweep::KineticListSweep(sample, &u, nullptr).starts_at_event());
      if (!event && tolvane::sweep::increasing_splits(trial)) {
        splits.push_back(u.x);
        splits.push_back(u.y);
      } else if (event) {
        ++refused;
      }
    }
    const std::int32_t arcs = static_cast<std::int32_t>(splits.size() / 2) + 1;
    ASSERT_GE(arcs, 2);
    expect_arcs_give_the_table(s, splits, arcs, whole);
  }
  EXPECT_GT(refused, 0) << "no candidate fell on an event";
}

// On an integer grid a crossing's direction is exactly representable: such
// a split is refused, and so are splits out of order or outside (0, pi).
TEST(Arcs, RefusesEventsAndBadSplits) {
  const Points s = exact_samples::make(Family::integer_grid, 30, 5);
  std::int32_t status = -1;
  // Points 1 and 2 differ by (dx, dy); their crossing is at u = (-dy, dx).
  double dx = s.x[1] - s.x[0], dy = s.y[1] - s.y[0];
  if (dx < 0 || (dx == 0 && dy < 0)) {
    dx = -dx;
    dy = -dy;
  }
  ASSERT_GT(dx, 0.0);
  const std::vector<std::vector<double>> bad = {
      {-dy, dx}, {0.2, 1.0, 0.3, 1.0}, {1.0, 0.0}, {1.0, -1.0}, {std::nan(""), 1.0}};
  for (const auto& splits : bad) {
    const std::int32_t arcs = static_cast<std::int32_t>(splits.size() / 2) + 1;
    arc_table(s, splits, arcs, 1, arcs, 1, status);
    EXPECT_EQ(status, TOLVANE_EXACT_BAD_VALUE) << splits[0] << " " << splits[1];
  }
  const std::vector<double> good = {0.3, 1.0};
  for (const auto& [first, count] : std::vector<std::pair<int, int>>{{0, 1}, {3, 1}, {1, 3}, {2, -1}}) {
    arc_table(s, good, 2, first, count, 1, status);
    EXPECT_EQ(status, TOLVANE_EXACT_BAD_SIZE) << first << " " << count;
  }
}

// A split is a direction of any length: the library's splits times powers
// of two (exact ones, down into the subnormals) and times 1e301 or 1e307 give the same table, and
// an event direction stays refused at every length.  Directions closer to
// an axis than any double ratio of the sample's coordinates split there.
TEST(Arcs, SplitsOfAnyLength) {
  for (const Family f : {Family::gaussian, Family::integer_grid}) {
    SCOPED_TRACE(exact_samples::name(f));
    const Points s = exact_samples::make(f, 40, 9);
    const Fit whole = fit(s, 1);
    const std::int32_t n = size_of(s), arcs = 3;
    std::vector<double> splits(2 * (arcs - 1));
    std::int32_t status = -1;
    tolvane_exact_splits(s.x.data(), s.y.data(), &n, &kMedianMad, &arcs, splits.data(), &status);
    ASSERT_EQ(status, TOLVANE_EXACT_OK);
    for (const int e : {-1030, -600, 500, 998, 1000, 1020}) {
      std::vector<double> scaled;
      for (const double v : splits) scaled.push_back(std::ldexp(v, e));
      bool exact = true;
      for (std::size_t j = 0; j < splits.size(); ++j)
        exact = exact && std::ldexp(scaled[j], -e) == splits[j];
      if (!exact) continue;  // bits lost to the subnormals: another direction
      SCOPED_TRACE("2^" + std::to_string(e));
      expect_arcs_give_the_table(s, scaled, arcs, whole);
    }
    for (const double factor : {1e301, 1e307}) {
      std::vector<double> scaled;
      for (const double v : splits) scaled.push_back(v * factor);
      SCOPED_TRACE(factor);
      expect_arcs_give_the_table(s, scaled, arcs, whole);
    }
    const std::vector<double> near_axes = {1e300, 1.0,     0x1p-1074, 1e-300,
                                           -1e-300, 1e300, -1.0,      0x1p-1074};
    expect_arcs_give_the_table(s, near_axes, 5, whole);
  }
  // (1, 1) is the crossing of two grid points, at every length.
  const Points s = {{0.0, 1.0, 0.0, 3.0, 2.0}, {0.0, 0.0, 2.0, 1.0, 3.0}};
  for (const double length : {1.0, 1e-300, 0x1p-1074, 1e300, 1e301, 1e307, 0x1p1023}) {
    std::int32_t status = -1;
    arc_table(s, {length, length}, 2, 1, 2, 1, status);
    EXPECT_EQ(status, TOLVANE_EXACT_BAD_VALUE) << length;
  }
}

TEST(Arcs, EveryThreadCountGivesTheSameFit) {
  for (const Family f : {Family::gaussian, Family::integer_grid, Family::coincident_third}) {
    SCOPED_TRACE(exact_samples::name(f));
    const Points s = exact_samples::make(f, 600, 3);  // an arc a thread, at most 5
    const Fit one = fit(s, 1);
    for (const std::int32_t threads : {2, 3, 5, 8}) {
      const Fit many = fit(s, threads);
      ASSERT_EQ(many.status, TOLVANE_EXACT_OK);
      EXPECT_TRUE(same_bits(many.table, one.table)) << threads;
      EXPECT_TRUE(same_bits(many.outlyingness, one.outlyingness)) << threads;
      EXPECT_EQ(many.argmax, one.argmax) << threads;
    }
  }
}

// Most points on one horizontal line, told apart by x below 2^-180: the
// rounded projections of the split search see none of their crossings, so
// its bisection runs up to t = pi.  The splits stay inside the half-turn and
// off every event, and every thread count gives the same fit.
TEST(Arcs, SplitsWhereTheCountsMissMostCrossings) {
  Points s;
  for (int i = 0; i < 400; ++i) {
    s.x.push_back(i % 10 == 0 ? 0.25 * (i / 10) : std::ldexp(i, -200));
    s.y.push_back(i % 10 == 0 ? 0.5 * (i % 7) : 20.5);
  }
  const std::int32_t n = size_of(s);
  for (const std::int32_t arcs : {2, 3, 7}) {
    std::vector<double> splits(2 * (arcs - 1));
    std::int32_t status = -1;
    tolvane_exact_splits(s.x.data(), s.y.data(), &n, &kMedianMad, &arcs, splits.data(), &status);
    ASSERT_EQ(status, TOLVANE_EXACT_OK) << arcs;
    for (std::int32_t k = 0; k + 1 < arcs; ++k) EXPECT_GT(splits[2 * k + 1], 0.0) << arcs;
  }
  const Fit one = fit(s, 1);
  ASSERT_EQ(one.status, TOLVANE_EXACT_OK);
  const Fit many = fit(s, 4);
  ASSERT_EQ(many.status, TOLVANE_EXACT_OK);
  EXPECT_TRUE(same_bits(many.table, one.table));
  EXPECT_TRUE(same_bits(many.outlyingness, one.outlyingness));
}

// The crossings of each arc, counted pair by pair, come within a fifth of
// an even share, also where they crowd into a narrow band of directions,
// and over more points than the split counts on.
TEST(Arcs, SplitsBalanceTheCrossings) {
  for (const auto& [family, n] : std::vector<std::pair<Family, int>>{
           {Family::correlated, 1500}, {Family::nearly_collinear, 1200},
           {Family::heavy_tailed, 3000}}) {
    SCOPED_TRACE(exact_samples::name(family));
    const Points s = exact_samples::make(family, n, 11);
    const tolvane::sweep::Sample sample{s.x.data(), s.y.data(), n};
    const int arcs = 8;
    const std::vector<tolvane::sweep::SplitDirection> splits =
        tolvane::sweep::balanced_splits(sample, arcs, 3);
    ASSERT_EQ(splits.size(), static_cast<std::size_t>(arcs - 1));
    std::vector<tolvane::sweep::Vector> ends;
    for (const auto& u : splits) ends.push_back(tolvane::sweep::split_key(u));
    std::vector<double> work(arcs, 0.0);
    double total = 0.0;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        if (!(s.x[i] < s.x[j])) continue;
        tolvane::sweep::Vector k;  // the crossing's key
        k.add(s.x[j], s.y[j], 1.0);
        k.add(s.x[i], s.y[i], -1.0);
        int a = 0;
        while (a < arcs - 1 && tolvane::sweep::cross_sign(ends[a], k) > 0) ++a;
        work[a] += 1.0;
        total += 1.0;
      }
    }
    for (int a = 0; a < arcs; ++a)
      EXPECT_NEAR(work[a], total / arcs, 0.2 * total / arcs) << "arc " << a;
  }
}

}  // namespace
