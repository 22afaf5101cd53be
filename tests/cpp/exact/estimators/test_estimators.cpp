// The estimators' entries against their definitions, computed here from
// the fit's depths and regions alone: coverage to level, the trimmed mean,
// the Stahel-Donoho weights and distances, the areas, and the bagplot's
// bag between the regions around n / 2, its fence, flags and loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "exact/estimators/stahel_donoho.h"
#include "exact_fit.h"
#include "exact_samples.h"
#include "geometry_checks.h"

// The MAD of these fits: the median of the absolute deviations.
constexpr std::int32_t kMedianMad = TOLVANE_EXACT_MAD_MEDIAN;

namespace {

using exact_fit::Points;
using exact_fit::Region;
using exact_fit::Vertex;
using exact_samples::Family;

// The label goes to SCOPED_TRACE, so a failure inside a loop over the cases names the sample it
// came from.
struct Case {
  std::string what;
  Points sample;
};

// Sizes are both odd (31, 45, 21) and even (60, 40, 50, 24), because the ranks and medians below
// depend on the parity of n. A new case should keep both kinds present.
std::vector<Case> cases() {
  std::vector<Case> table;
  const struct {
    Family family;
    int n;
  } drawn[] = {{Family::gaussian, 31}, {Family::gaussian, 60},      {Family::heavy_tailed, 40},
               {Family::integer_grid, 50}, {Family::duplicates, 24}, {Family::correlated, 45},
               {Family::line_majority, 21}};
  for (const auto& d : drawn)
    table.push_back({exact_samples::name(d.family) + " n=" + std::to_string(d.n),
                     exact_samples::make(d.family, d.n, 500 + d.n)});
  return table;
}

// Sorts a copy, since f.depth must stay in sample order for the checks that index it by point. The
// depth of rank r, counted from 1, is at index r - 1 of the result.
std::vector<double> deepest_first(const exact_fit::Fit& f) {
  std::vector<double> d = f.depth;
  std::sort(d.begin(), d.end(), std::greater<double>());
  return d;
}

// The comparison is inclusive and has no tolerance, so points tied at the level all count. Taking
// the level from rank r of deepest_first therefore gives a count of at least r, and more where
// ties cross that rank.
std::int32_t held(const exact_fit::Fit& f, double level) {
  return static_cast<std::int32_t>(
      std::count_if(f.depth.begin(), f.depth.end(), [level](double d) { return d >= level; }));
}

TEST(Estimators, CoverageGivesTheDepthOfTheCeilingPnThDeepestPoint) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    const exact_fit::Fit f = exact_fit::fit(c.sample);
    const std::int32_t n = exact_fit::size_of(c.sample);
    // 0.1 of 30, 60, ... is a whole number plus rounding: its own rank
    const std::vector<double> coverage = {0.1, 0.25, 0.5, 0.9, 1.0, 1e-9};
    const std::int32_t count = static_cast<std::int32_t>(coverage.size());
    std::vector<double> levels(count), achieved(count);
    std::int32_t status = -1;
    tolvane_exact_coverage(f.depth.data(), &n, coverage.data(), &count, levels.data(),
                           achieved.data(), &status);
    ASSERT_EQ(status, TOLVANE_EXACT_OK);
    const std::vector<double> d = deepest_first(f);
    for (std::int32_t l = 0; l < count; ++l) {
      // For n = 31, a coverage of 0.25 gives 7.75, hence rank 8 and index 7. The 1e-9 taken off
      // keeps a product that rounding pushed just above a whole number from moving up a rank. The
      // coverage of 1e-9 still rounds up to rank 1, and the lower bound of 1 keeps the index from
      // going negative for a smaller one.
      const long rank = std::max(1L, std::lround(std::ceil(coverage[l] * n - 1e-9)));
      EXPECT_EQ(levels[l], d[rank - 1]) << coverage[l];
      // Both sides are a whole count divided once by n, so they can be compared exactly.
      EXPECT_EQ(achieved[l], static_cast<double>(held(f, levels[l])) / n);
      // Rounding the rank up, and ties at the level, can only raise the share: with n = 31 and
      // coverage 0.25 it is at least 8 / 31 = 0.258.
      EXPECT_GE(achieved[l], coverage[l]);
    }
  }
}

TEST(Estimators, TrimmedMeanAndStahelDonohoFollowTheirDefinitions) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    const exact_fit::Fit f = exact_fit::fit(c.sample);
    const std::int32_t n = exact_fit::size_of(c.sample);
    // Index n / 2 is rank n / 2 + 1, so more than half of the sample is averaged: at least 16
    // points of 31, or 31 of 60.
    const double level = deepest_first(f)[n / 2];
    double mean[2];
    std::int32_t points = 0, status = -1;
    tolvane_exact_trimmed_mean(c.sample.x.data(), c.sample.y.data(), &n, f.depth.data(), &level,
                               mean, &points, &status);
    ASSERT_EQ(status, TOLVANE_EXACT_OK);
    // The sums run in sample order and the means are compared without tolerance, so adding the
    // points in another order could change the last bits and fail the test.
    double sx = 0, sy = 0;
    for (std::int32_t i = 0; i < n; ++i)
      if (f.depth[i] >= level) sx += c.sample.x[i], sy += c.sample.y[i];
    EXPECT_EQ(points, held(f, level));
    EXPECT_EQ(mean[0], sx / points);
    EXPECT_EQ(mean[1], sy / points);

    const std::int32_t sde = TOLVANE_EXACT_WEIGHT_SDE;
    // The tune is the probability behind the cutoff. The k passed along plays no part in the
    // weights expected below.
    const double tune = 0.95, k = 3;
    double center[2], cov[4], cutoff = 0;
    std::vector<double> weights(n), scaled(n), distances(n), classical(n);
    std::int32_t positive = 0, singular = -1;
    tolvane_exact_stahel_donoho(c.sample.x.data(), c.sample.y.data(), &n, &kMedianMad,
                                f.outlyingness.data(), f.depth.data(), &sde, &tune, &k, center, cov,
                                &cutoff, weights.data(), scaled.data(), distances.data(),
                                classical.data(), &positive, &singular, &status);
    ASSERT_EQ(status, TOLVANE_EXACT_OK);
    // With two degrees of freedom the chi-square quantile at p is -2 log(1 - p). For p = 0.95 that
    // is 5.991, and its root, the cutoff on the distance scale, is 2.448.
    EXPECT_NEAR(cutoff, std::sqrt(-2 * std::log(0.05)), 1e-15);
    double total = 0, wx = 0, wy = 0;
    for (std::int32_t i = 0; i < n; ++i) {
      // CovSde's weight: a cubic in (r / c)^2 between 0.8 c and c
      const double ratio = f.outlyingness[i] * 0.6744897501960817 / cutoff;
      // v runs from 0 at a ratio of 0.8 to 1 at a ratio of 1, and the cubic has zero slope at both
      // ends, so the weight joins 1 and 0 smoothly. A ratio of 0.9 gives v = 0.17 / 0.36 = 0.472
      // and a weight of 0.542. An infinite outlyingness takes the branch for ratios of 1 or more
      // and weighs 0, without its infinite v being used.
      const double v = (ratio * ratio - 0.64) / 0.36;
      const double w = ratio <= 0.8 ? 1 : ratio >= 1 ? 0 : 1 - 3 * v * v + 2 * v * v * v;
      EXPECT_NEAR(weights[i], w, 1e-15) << i;
      total += w, wx += w * c.sample.x[i], wy += w * c.sample.y[i];
    }
    // The tolerance is absolute for a center near 0 and relative for a large one.
    EXPECT_NEAR(center[0], wx / total, 1e-12 * (1 + std::fabs(center[0])));
    EXPECT_NEAR(center[1], wy / total, 1e-12 * (1 + std::fabs(center[1])));
    // A singular scatter has no inverse, so the distances are left unchecked. They are the last
    // step of the loop body, and the continue skips nothing else.
    if (singular) continue;
    // robust distances: Mahalanobis in the rescaled scatter, median 2 log 2
    const double det = cov[0] * cov[3] - cov[1] * cov[2];
    std::vector<double> squared(n);
    for (std::int32_t i = 0; i < n; ++i) {
      const double dx = c.sample.x[i] - center[0], dy = c.sample.y[i] - center[1];
      // This is the quadratic form of the 2 by 2 inverse written out, with cov[1] standing for
      // both off-diagonal cells because the scatter is symmetric. For cov = {4, 0, 0, 1} and an
      // offset of (2, 1) it gives (4 + 4) / 4 = 2, a distance of 1.414.
      squared[i] = (cov[3] * dx * dx - 2 * cov[1] * dx * dy + cov[0] * dy * dy) / det;
      EXPECT_NEAR(distances[i], std::sqrt(squared[i]), 1e-9 * (1 + distances[i])) << i;
    }
    // Sorting breaks the link between squared[i] and point i, so it has to come after the
    // comparison with distances[i].
    std::sort(squared.begin(), squared.end());
    const double middle =
        n % 2 ? squared[n / 2] : (squared[n / 2 - 1] + squared[n / 2]) / 2;
    // 2 log 2 = 1.386 is the median of the chi-square law with two degrees of freedom, the value
    // to which the scatter's scale is set.
    EXPECT_NEAR(middle, 2 * std::log(2.0), 1e-9);
  }
}

// The normal quantile by bisection on erfc, independent of the library's.
double bisected_quantile(double p) {
  // The bracket limits p to the range from 0.5 up to the normal probability of 4, about 0.99997.
  // Beyond it the search would settle on an end of the bracket.
  double low = 0.0, high = 4.0;
  // The distribution function is erfc(-z / sqrt 2) / 2. Where it is below p the low end moves up,
  // otherwise the high end moves down. For p = 0.5 the low end stays at 0 and 200 halvings bring
  // the high end to about 2.5e-60; for other p the bracket stops shrinking earlier, at the spacing
  // of doubles.
  for (int step = 0; step < 200; ++step) {
    const double middle = 0.5 * (low + high);
    (0.5 * std::erfc(-middle / std::sqrt(2.0)) < p ? low : high) = middle;
  }
  return 0.5 * (low + high);
}

// The high-breakdown MAD's constant: the quantile that its rank's absolute
// deviation estimates, qnorm(1/2 + k / (2n)) with k = floor((n + 3) / 2);
// the median's stays qnorm(3/4) bit for bit.
TEST(Estimators, TheStahelDonohoScaleFollowsTheMad) {
  EXPECT_EQ(tolvane::estimators::normal_quantile(0.75), tolvane::estimators::kNormalQuartile);
  // erfc's own rounding leaves the bisection a few units in the last place off
  for (const double p : {0.5, 0.6, 0.75, 0.875, 0.9})
    EXPECT_NEAR(tolvane::estimators::normal_quantile(p), bisected_quantile(p), 1e-15) << p;
  const std::int32_t high = TOLVANE_EXACT_MAD_HIGH_BREAKDOWN, sde = TOLVANE_EXACT_WEIGHT_SDE;
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    const std::int32_t n = exact_fit::size_of(c.sample);
    // The fit and the estimator must be given the same MAD, since the outlyingness is measured in
    // it and the constant that rescales it depends on it.
    const exact_fit::Fit f = exact_fit::fit(c.sample, high);
    const double tune = 0.95, k = 3;
    double center[2], cov[4], cutoff = 0;
    std::vector<double> weights(n), scaled(n), distances(n), classical(n);
    std::int32_t positive = 0, singular = -1, status = -1;
    tolvane_exact_stahel_donoho(c.sample.x.data(), c.sample.y.data(), &n, &high,
                                f.outlyingness.data(), f.depth.data(), &sde, &tune, &k, center, cov,
                                &cutoff, weights.data(), scaled.data(), distances.data(),
                                classical.data(), &positive, &singular, &status);
    ASSERT_EQ(status, TOLVANE_EXACT_OK);
    // (n + 3) / 2 is an integer division and gives the floor, while 2.0 * n makes the outer
    // division a floating one. For n = 31 the rank is 17 and the probability 0.5 + 17 / 62 =
    // 0.774; for n = 24 they are 13 and 0.771.
    const double constant = bisected_quantile(0.5 + ((n + 3) / 2) / (2.0 * n));
    for (std::int32_t i = 0; i < n; ++i) {
      // An infinite outlyingness would make the difference below inf - inf, a NaN that no
      // tolerance admits.
      if (std::isinf(f.outlyingness[i])) continue;
      // The tolerance is purely relative, so an outlyingness of 0 must give a scaled value of
      // exactly 0.
      EXPECT_NEAR(scaled[i], f.outlyingness[i] * constant, 4e-15 * scaled[i]) << i;
      // The ratio starts from the entry's own scaled value and cutoff, so the weight can be
      // compared exactly. The previous test rebuilds the scale itself and needs a tolerance.
      const double ratio = scaled[i] / cutoff;
      const double v = (ratio * ratio - 0.64) / 0.36;
      EXPECT_EQ(weights[i], ratio <= 0.8 ? 1 : ratio >= 1 ? 0 : 1 - 3 * v * v + 2 * v * v * v);
    }
  }
  // n = 3: the largest of three deviations estimates no finite quantile
  const Points three = exact_samples::make(Family::gaussian, 3, 2);
  // With n = 3 the rank is (3 + 3) / 2 = 3 and the probability 0.5 + 3 / 6 = 1, whose normal
  // quantile is infinite. At n = 4 the probability is already 0.875, which has a finite one.
  const exact_fit::Fit f = exact_fit::fit(three, high);
  const std::int32_t n = 3;
  const double tune = 0.95, k = 3;
  double center[2], cov[4], cutoff = 0;
  std::vector<double> w(n), r(n), d(n), m(n);
  std::int32_t positive = 0, singular = -1, status = -1;
  // One sample and one fit serve the three rows, so the differing statuses come from the MAD
  // alone: the high-breakdown one needs a larger n, 2 is no known choice, and the median accepts
  // three points.
  for (const auto& [mad, expected] :
       {std::pair<std::int32_t, std::int32_t>{high, TOLVANE_EXACT_BAD_SIZE},
        {2, TOLVANE_EXACT_BAD_VALUE},
        {kMedianMad, TOLVANE_EXACT_OK}}) {
    tolvane_exact_stahel_donoho(three.x.data(), three.y.data(), &n, &mad, f.outlyingness.data(),
                                f.depth.data(), &sde, &tune, &k, center, cov, &cutoff, w.data(),
                                r.data(), d.data(), m.data(), &positive, &singular, &status);
    EXPECT_EQ(status, expected) << mad;
  }
}

TEST(Estimators, AreasAreThoseOfTheRegionsPolygons) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    const exact_fit::Fit f = exact_fit::fit(c.sample);
    const std::int32_t n = exact_fit::size_of(c.sample);
    const std::vector<double> d = deepest_first(f);
    // For n = 31 these are the depths of ranks 7, 16 and 31. If the least depth is 0 the middle
    // one is used again, so the last two levels may be equal.
    const std::vector<double> levels = {d[n / 5], d[n / 2], d[n - 1] > 0 ? d[n - 1] : d[n / 2]};
    const std::int32_t count = 3;
    std::vector<double> area(count), achieved(count);
    std::vector<std::int32_t> vertices(count);
    std::int32_t status = -1;
    tolvane_exact_region_areas(c.sample.x.data(), c.sample.y.data(), &n, f.map.data.data(),
                               &f.map.rows, f.depth.data(), levels.data(), &count, area.data(),
                               achieved.data(), vertices.data(), &status);
    ASSERT_EQ(status, TOLVANE_EXACT_OK);
    const std::vector<Region> regions = exact_fit::regions(c.sample, f.map, levels);
    for (std::int32_t l = 0; l < count; ++l) {
      // The areas entry and the regions entry must agree on the vertex count before their areas
      // are compared. A region of fewer than three vertices is a point, a segment or empty, and
      // has area 0.
      EXPECT_EQ(vertices[l], static_cast<std::int32_t>(regions[l].size()));
      const double polygon =
          regions[l].size() < 3 ? 0.0 : static_cast<double>(geometry_checks::area(regions[l]));
      EXPECT_NEAR(area[l], polygon, 1e-12 * (1 + polygon));
      EXPECT_EQ(achieved[l], static_cast<double>(held(f, levels[l])) / n);
    }
  }
}

// Whether p lies in the polygon by the even-odd rule, and its distance to
// the boundary, in quad precision.
struct Placed {
  bool inside;
  // The distance has no sign: it is the same for a point just inside and one just outside, so that
  // callers can set aside points too close to the boundary to judge.
  double gap;
};
// Counts the edges crossed by a ray going right from p. For the square from (0, 0) to (2, 2) and p
// = (1, 1), only the edge at x = 2 is crossed, so p is inside, with a gap of 1. An empty ring
// gives outside and an infinite gap.
Placed even_odd(const Region& ring, const Vertex& p) {
  using Long = geometry_checks::Long;
  bool inside = false;
  double gap = INFINITY;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const Vertex& a = ring[i];
    // The index wraps round, so the last vertex is joined to the first. The strict test on both
    // ends' heights below counts a vertex level with p once and skips horizontal edges, whose
    // height difference would be a zero divisor.
    const Vertex& b = ring[(i + 1) % ring.size()];
    if ((a.y > p.y) != (b.y > p.y) &&
        Long(p.x) < Long(a.x) + (Long(p.y) - a.y) * (Long(b.x) - a.x) / (Long(b.y) - a.y))
      inside = !inside;
    const Long ex = Long(b.x) - a.x, ey = Long(b.y) - a.y;
    // The projection of p on the edge, as a fraction of its length, is clamped to 0..1 so that
    // beyond either end the distance is taken to that end and not to the edge's line.
    const Long along = std::clamp(((Long(p.x) - a.x) * ex + (Long(p.y) - a.y) * ey) /
                                      (ex * ex + ey * ey), Long(0), Long(1));
    const Long dx = Long(p.x) - a.x - along * ex, dy = Long(p.y) - a.y - along * ey;
    gap = std::min(gap, static_cast<double>(std::sqrt(static_cast<double>(dx * dx + dy * dy))));
  }
  return {inside, gap};
}

// The levels are the inner, the outer and the interpolation weight in the interpolated form; the
// region form is checked on the first alone. Vertex i of the fence belongs to vertex i of the bag.
// Of the flags in where, one per point, the tests use 1 for in the bag and 3 for beyond the fence.
struct Bag {
  double median[2], levels[3];
  Region bag, fence, loop;
  std::vector<std::int32_t> where;
  std::int32_t held = 0, status = -1;
};

Bag bagplot(const Points& s, const exact_fit::Fit& f, std::int32_t form, std::int32_t loop) {
  // The same room is the size of the six coordinate arrays and the capacity handed to the entry,
  // so the two must change together.
  const std::int32_t n = exact_fit::size_of(s), room = n + 4 * f.map.rows + 4;
  // The fence check in the interpolated test repeats this 3 as a literal.
  const double factor = 3;
  std::vector<double> bx(room), by(room), fx(room), fy(room), lx(room), ly(room);
  Bag b;
  b.where.assign(n, 0);
  std::int32_t bag_vertices = 0, loop_vertices = 0;
  tolvane_exact_bagplot(s.x.data(), s.y.data(), &n, f.map.data.data(), &f.map.rows,
                        f.depth.data(), &factor, &form, &loop, &room, b.median, b.levels,
                        bx.data(), by.data(), &bag_vertices, fx.data(), fy.data(), lx.data(),
                        ly.data(), &loop_vertices, b.where.data(), &b.held, &b.status);
  // One count covers both rings, because the fence has a vertex for each of the bag's.
  for (std::int32_t i = 0; i < bag_vertices; ++i) {
    b.bag.push_back({bx[i], by[i]});
    b.fence.push_back({fx[i], fy[i]});
  }
  for (std::int32_t i = 0; i < loop_vertices; ++i) b.loop.push_back({lx[i], ly[i]});
  return b;
}

TEST(Estimators, TheBagLiesBetweenTheRegionsAroundHalfTheSample) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    const exact_fit::Fit f = exact_fit::fit(c.sample);
    const std::int32_t n = exact_fit::size_of(c.sample);
    const Bag b = bagplot(c.sample, f, TOLVANE_EXACT_BAG_INTERPOLATED, TOLVANE_EXACT_LOOP_POINTS);
    ASSERT_EQ(b.status, TOLVANE_EXACT_OK);
    const double inner = b.levels[0], outer = b.levels[1], lambda = b.levels[2];
    const std::int32_t in = held(f, inner), out = held(f, outer);
    // The integer division is right for both parities: for n = 21, more than 10 means at least 11,
    // which is more than 10.5. Leaving here also keeps the weight's formula below from dividing by
    // out - in = 0.
    if (in > n / 2) {
      // more than half of the sample at the median: the bag is that point
      EXPECT_EQ(outer, inner);
      EXPECT_EQ(lambda, 0.0);
      EXPECT_EQ(b.bag.size(), 1u);
      EXPECT_EQ(b.held, in);
      continue;
    }
    // With in at most n / 2 and out above it, out - in is positive and the weight lies from 0 up
    // to, but not including, 1.
    EXPECT_GT(out, n / 2);
    // The two levels must be neighbours among the sample's depths, with no point strictly between
    // them.
    for (double d : f.depth) EXPECT_FALSE(d > outer && d < inner) << d;
    // For n = 31 with 14 points at the inner level and 17 at the outer, the weight is (15.5 - 14)
    // / 3 = 0.5.
    EXPECT_DOUBLE_EQ(lambda, (n / 2.0 - in) / (out - in));
    EXPECT_GE(b.held, in);
    EXPECT_LE(b.held, out);
    // each bag vertex between the two regions' boundaries, by its depth
    for (const Vertex& v : b.bag) {
      // The vertices are interpolated and so rounded, hence the slack of 1e-9 relative to each
      // level.
      const double d = geometry_checks::depth_at(c.sample, f.map, v.x, v.y);
      EXPECT_GE(d, outer * (1 - 1e-9));
      EXPECT_LE(d, inner * (1 + 1e-9));
    }
    // the fence is the bag three times about the median
    for (std::size_t i = 0; i < b.bag.size(); ++i) {
      // The comparison is exact, so the fence has to be computed in this form: a median of 1 and a
      // bag vertex at 3 give 1 + 3 * 2 = 7.
      EXPECT_EQ(b.fence[i].x, b.median[0] + 3 * (b.bag[i].x - b.median[0]));
      EXPECT_EQ(b.fence[i].y, b.median[1] + 3 * (b.bag[i].y - b.median[1]));
    }
    // flags: outside exactly where beyond the fence (near it aside), in the
    // bag at least as deep as the inner level, never below the outer
    double size = 1;
    // The largest coordinate, or 1 if that is larger, turns the tolerances below into distances on
    // the sample's own scale.
    for (std::int32_t i = 0; i < n; ++i)
      size = std::max({size, std::fabs(c.sample.x[i]), std::fabs(c.sample.y[i])});
    std::vector<Vertex> inside;
    for (std::int32_t i = 0; i < n; ++i) {
      const Vertex p{c.sample.x[i], c.sample.y[i]};
      // Points exactly at the outer level, when it is below the inner, meet neither of these two
      // checks: the interpolated bag may hold them or not.
      if (f.depth[i] >= inner) {
        EXPECT_EQ(b.where[i], 1) << i;
      }
      if (f.depth[i] < outer) {
        EXPECT_NE(b.where[i], 1) << i;
      }
      const Placed placed = even_odd(b.fence, p);
      // A fence of one or two vertices encloses nothing, so its flags are not compared with the
      // even-odd rule.
      if (b.fence.size() >= 3 && placed.gap > 1e-9 * size) {
        EXPECT_EQ(b.where[i] == 3, !placed.inside) << i;
      }
      // The points are chosen by the entry's own flags, not by even_odd, so that one lying almost
      // on the fence is treated here as the entry treated it.
      if (b.where[i] != 3) inside.push_back(p);
    }
    // the loop: every point inside the fence within it, each vertex one of them
    for (const Vertex& v : b.loop)
      EXPECT_TRUE(std::any_of(inside.begin(), inside.end(),
                              [&v](const Vertex& p) { return p.x == v.x && p.y == v.y; }));
    // A loop of fewer than three vertices has no interior to test against.
    if (b.loop.size() >= 3) {
      for (const Vertex& p : inside) EXPECT_TRUE(geometry_checks::inside(b.loop, p, 1e-12 * size));
    }
  }
}

TEST(Estimators, TheRegionFormIsTheRegionOfHalfTheSample) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    const exact_fit::Fit f = exact_fit::fit(c.sample);
    const std::int32_t n = exact_fit::size_of(c.sample);
    const Bag b = bagplot(c.sample, f, TOLVANE_EXACT_BAG_REGION, TOLVANE_EXACT_LOOP_WITH_BAG);
    ASSERT_EQ(b.status, TOLVANE_EXACT_OK);
    // This is rank ceil(n / 2): index 15 for n = 31 and index 11 for n = 24. For even n it is one
    // rank deeper than the n / 2 index used for the trimmed mean.
    const double level = deepest_first(f)[(n + 1) / 2 - 1];
    EXPECT_EQ(b.levels[0], level);
    const Region region = exact_fit::regions(c.sample, f.map, {level})[0];
    ASSERT_EQ(b.bag.size(), region.size());
    // The bag must repeat the region's vertices bit for bit and in the same order, starting vertex
    // included.
    for (std::size_t i = 0; i < region.size(); ++i) {
      EXPECT_EQ(b.bag[i].x, region[i].x);
      EXPECT_EQ(b.bag[i].y, region[i].y);
    }
    EXPECT_EQ(b.held, held(f, level));
    double size = 1;
    // The scale comes from the bag's vertices, as they are the points tested against the loop
    // here; they need not be points of the sample.
    for (const Vertex& v : b.bag) size = std::max({size, std::fabs(v.x), std::fabs(v.y)});
    if (b.loop.size() >= 3) {
      for (const Vertex& v : b.bag) EXPECT_TRUE(geometry_checks::inside(b.loop, v, 1e-12 * size));
    }
  }
}

TEST(Estimators, ArgumentsOutOfRangeAreRefused) {
  const Points s = exact_samples::make(Family::gaussian, 12, 7);
  const exact_fit::Fit f = exact_fit::fit(s);
  const std::int32_t n = 12, one = 1, zero_count = 0;
  std::vector<double> bad_depth = f.depth;
  // A single depth out of range, and not the first, must be enough for a refusal.
  bad_depth[3] = 1.5;
  const struct {
    const char* what;
    // The calls capture the locals by reference and run in the loop at the end of this test, while
    // those locals still exist.
    std::function<std::int32_t()> call;
    std::int32_t status;
  } table[] = {
      {"a coverage of 0", [&]() -> std::int32_t {
         const double p = 0;
         double level, share;
         std::int32_t status = -1;
         tolvane_exact_coverage(f.depth.data(), &n, &p, &one, &level, &share, &status);
         return status;
       }, TOLVANE_EXACT_BAD_VALUE},
      {"a depth above 1", [&]() -> std::int32_t {
         const double p = 0.5;
         double level, share;
         std::int32_t status = -1;
         tolvane_exact_coverage(bad_depth.data(), &n, &p, &one, &level, &share, &status);
         return status;
       }, TOLVANE_EXACT_BAD_VALUE},
      {"no coverages", [&]() -> std::int32_t {
         double level, share;
         std::int32_t status = -1;
         // With a count of 0 the null coverage pointer must be accepted, so it may not be checked
         // or read before the count.
         tolvane_exact_coverage(f.depth.data(), &n, nullptr, &zero_count, &level, &share, &status);
         return status;
       }, TOLVANE_EXACT_OK},
      {"a trimming level of 0", [&]() -> std::int32_t {
         const double level = 0;
         double mean[2];
         std::int32_t points, status = -1;
         tolvane_exact_trimmed_mean(s.x.data(), s.y.data(), &n, f.depth.data(), &level, mean,
                                    &points, &status);
         return status;
       }, TOLVANE_EXACT_BAD_VALUE},
      {"an unknown weight, a tune of 1", [&]() -> std::int32_t {
         // Each pair spoils one argument. A pair that is not refused returns its own status at
         // once, so the failure shows it. A tune of 1 would put the cutoff at sqrt(-2 log 0),
         // which is infinite.
         for (const auto& [weight, tune] : {std::pair<std::int32_t, double>{0, 0.95},
                                            {TOLVANE_EXACT_WEIGHT_SDE, 1.0}}) {
           const double k = 3;
           double center[2], cov[4], cutoff;
           std::vector<double> w(n), r(n), d(n), m(n);
           std::int32_t positive, singular, status = -1;
           tolvane_exact_stahel_donoho(s.x.data(), s.y.data(), &n, &kMedianMad,
                                       f.outlyingness.data(), f.depth.data(), &weight, &tune, &k,
                                       center, cov, &cutoff, w.data(), r.data(), d.data(), m.data(),
                                       &positive, &singular, &status);
           if (status != TOLVANE_EXACT_BAD_VALUE) return status;
         }
         return TOLVANE_EXACT_BAD_VALUE;
       }, TOLVANE_EXACT_BAD_VALUE},
      {"a bag form of 2, a factor below 1", [&]() -> std::int32_t {
         const std::int32_t room = n + 4 * f.map.rows + 4;
         // One buffer can serve as all six coordinate outputs because both calls are to be refused
         // and the coordinates are not looked at.
         std::vector<double> v(room);
         std::vector<std::int32_t> where(n);
         double median[2], levels[3];
         std::int32_t bag_vertices, loop_vertices, points, status = -1;
         for (const auto& [form, factor] : {std::pair<std::int32_t, double>{2, 3.0}, {0, 0.5}}) {
           const std::int32_t loop = 0;
           tolvane_exact_bagplot(s.x.data(), s.y.data(), &n, f.map.data.data(), &f.map.rows,
                                 f.depth.data(), &factor, &form, &loop, &room, median, levels,
                                 v.data(), v.data(), &bag_vertices, v.data(), v.data(), v.data(),
                                 v.data(), &loop_vertices, where.data(), &points, &status);
           if (status != TOLVANE_EXACT_BAD_VALUE) return status;
         }
         return TOLVANE_EXACT_BAD_VALUE;
       }, TOLVANE_EXACT_BAD_VALUE},
  };
  for (const auto& c : table) EXPECT_EQ(c.call(), c.status) << c.what;
}

}  // namespace
