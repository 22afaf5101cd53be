// The fit with its map and frame, and rating from the kept frame, against
// the entries that work it all out afresh: the same map, the same frame,
// the same bits for every point, on samples whose table frame and geometry
// frame differ and on ones scaled far from 1.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "exact_fit.h"
#include "exact_samples.h"
#include "tolvane_exact.h"

// The MAD of these fits: the median of the absolute deviations.
constexpr std::int32_t kMedianMad = TOLVANE_EXACT_MAD_MEDIAN;

namespace {

using exact_fit::Points;
using exact_samples::Family;

// What one tolvane_exact_fit call gives back. After fit, the table is cut to rows times
// TOLVANE_EXACT_COLUMNS values and index to map_rows entries, while outlyingness, depth and argmax
// keep one entry per sample point.
struct Fitted {
  std::int32_t status = -1, rows = 0, map_rows = 0;
  std::vector<double> table, frame, outlyingness, depth;
  std::vector<std::int32_t> index, argmax;
};

Fitted fit(const Points& s) {
  const std::int32_t n = exact_fit::size_of(s), threads = 3;
  // Room for 8n + 16 rows, 24 for a single point. The call is made once and the capacity is not
  // raised, so the tests check the status before they use the rest.
  std::int32_t capacity = 8 * n + 16;
  Fitted f;
  f.table.assign(static_cast<std::size_t>(capacity) * TOLVANE_EXACT_COLUMNS, 0.0);
  f.index.assign(capacity, -1);
  // The outputs start at -1, so that entries the call leaves unwritten stand out.
  f.frame.assign(TOLVANE_EXACT_FRAME_SIZE, -1.0);
  f.outlyingness.assign(n, -1.0);
  f.depth.assign(n, -1.0);
  f.argmax.assign(n, -1);
  tolvane_exact_fit(s.x.data(), s.y.data(), &n, &kMedianMad, &threads, &capacity, f.table.data(),
                    &f.rows, &f.map_rows, f.index.data(), f.frame.data(), f.outlyingness.data(),
                    f.depth.data(), f.argmax.data(), &f.status);
  // Keeping the leading values is right only because the columns lie packed at a stride of rows,
  // not of capacity; same_bits also compares lengths first, so unused room has to go.
  f.table.resize(static_cast<std::size_t>(f.rows) * TOLVANE_EXACT_COLUMNS);
  f.index.resize(f.map_rows);
  return f;
}

// Rates p with a frame handed in rather than one worked out from s. The status goes back to the
// caller unchecked, since the refusal test expects failures here.
exact_fit::Rated rate(const Points& s, const std::vector<double>& frame,
                      const exact_fit::Table& t, const Points& p, std::int32_t& status) {
  const std::int32_t n = exact_fit::size_of(s), count = exact_fit::size_of(p), threads = 2;
  exact_fit::Rated r;
  r.outlyingness.assign(count, -1.0);
  r.depth.assign(count, -1.0);
  r.argmax.assign(count, -1);
  tolvane_exact_rate(p.x.data(), p.y.data(), &count, s.x.data(), s.y.data(), &n, frame.data(),
                     t.data.data(), &t.rows, &threads, r.outlyingness.data(), r.depth.data(),
                     r.argmax.data(), &status);
  return r;
}

// Compares with == and no tolerance. NaN needs its own case because it is unequal to itself, and
// the probes contain NaN; 0.0 and -0.0 count as equal.
bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (!(a[k] == b[k] || (std::isnan(a[k]) && std::isnan(b[k])))) return false;
  return true;
}

// Points at and between the sample's, far out, on the axes, and the
// limits: NaN and infinite coordinates.
Points probes(const Points& s) {
  Points p;
  for (std::size_t i = 0; i < s.size(); ++i) {
    p.x.push_back(s.x[i]);
    p.y.push_back(s.y[i]);
    // The last point pairs with the first. With a single point j equals i, and the mixture below
    // is the point itself.
    const std::size_t j = (i + 1) % s.size();
    // The weights differ between x and y, so the probe usually lies off the line through both
    // points: (0, 0) and (4, 4) give (2, 3).
    p.x.push_back(0.5 * s.x[i] + 0.5 * s.x[j]);
    p.y.push_back(0.25 * s.y[i] + 0.75 * s.y[j]);
    p.x.push_back(s.x[i] * 37.0);
    p.y.push_back(-s.y[j] * 11.0);
  }
  const double nan = std::nan(""), inf = INFINITY;
  // These four are not multiplied by a case's scale.
  const double limits[][2] = {{0.0, 0.0}, {nan, 1.0}, {1.0, inf}, {-inf, 0.0}};
  for (const auto& z : limits) {
    p.x.push_back(z[0]);
    p.y.push_back(z[1]);
  }
  return p;
}

TEST(FitFrame, SameMapFrameAndBitsAsTheEntriesThatRecompute) {
  const struct {
    Family family;
    int n;
    // Multiplies both coordinates. At 1e200 a product of two coordinates, about 1e400, overflows a
    // double, and at 0x1p-700 it vanishes, so plain products would fail there.
    double scale;
  } cases[] = {{Family::gaussian, 1, 1.0},       {Family::gaussian, 2, 1.0},
               {Family::gaussian, 57, 1.0},      {Family::gaussian, 300, 0x1p-700},
               {Family::heavy_tailed, 80, 1.0},  {Family::integer_grid, 64, 1e200},
               {Family::duplicates, 40, 1.0},    {Family::collinear, 30, 3e-150},
               {Family::line_majority, 41, 1.0}, {Family::nearly_collinear, 50, 1.0},
               {Family::correlated, 120, 96.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(exact_samples::name(c.family) + " n=" + std::to_string(c.n) + " times " +
                 std::to_string(c.scale));
    Points s = exact_samples::make(c.family, c.n, 17);
    for (std::size_t i = 0; i < s.size(); ++i) {
      s.x[i] *= c.scale;
      s.y[i] *= c.scale;
    }
    const Fitted f = fit(s);
    ASSERT_EQ(f.status, TOLVANE_EXACT_OK);
    const exact_fit::Fit reference = exact_fit::fit(s);
    EXPECT_TRUE(same_bits(f.table, reference.table.data));
    EXPECT_TRUE(same_bits(f.outlyingness, reference.outlyingness));
    EXPECT_EQ(f.argmax, reference.argmax);
    EXPECT_EQ(f.index, reference.index);
    const std::int32_t n = exact_fit::size_of(s);
    // The frame worked out from the sample alone must equal the one the fit returned, which is
    // what the ratings below start from.
    std::vector<double> frame(TOLVANE_EXACT_FRAME_SIZE, -1.0);
    std::int32_t status = -1;
    tolvane_exact_frame(s.x.data(), s.y.data(), &n, frame.data(), &status);
    ASSERT_EQ(status, TOLVANE_EXACT_OK);
    EXPECT_TRUE(same_bits(frame, f.frame));

    // The probes hold NaN and infinite coordinates, yet the status must stay OK for them.
    const Points p = probes(s);
    // One kept frame has to serve both the table and the map.
    for (const exact_fit::Table* t : {&reference.table, &reference.map}) {
      const exact_fit::Rated afresh = exact_fit::rate(s, *t, p);
      const exact_fit::Rated kept = rate(s, f.frame, *t, p, status);
      ASSERT_EQ(status, TOLVANE_EXACT_OK);
      EXPECT_TRUE(same_bits(kept.outlyingness, afresh.outlyingness));
      EXPECT_TRUE(same_bits(kept.depth, afresh.depth));
      EXPECT_EQ(kept.argmax, afresh.argmax);
    }
  }
}

// A frame that no sample gives, or a table of the wrong form, is refused
// with nothing written; a point out of range is POINT_RANGE as for
// tolvane_exact_points.
TEST(FitFrame, RefusesWhatIsNoFrameOrTable) {
  const Points s = exact_samples::make(Family::gaussian, 20, 3);
  const Fitted f = fit(s);
  ASSERT_EQ(f.status, TOLVANE_EXACT_OK);
  const exact_fit::Fit reference = exact_fit::fit(s);
  Points p;
  p.x = {0.5, 1.0};
  p.y = {0.25, -2.0};
  const double nan = std::nan("");
  for (int k = 0; k < TOLVANE_EXACT_FRAME_SIZE; ++k)
    for (const double bad : {nan, double{INFINITY}, 0.5, 1e300}) {
      // A fresh copy each time, so that exactly one entry is wrong.
      std::vector<double> frame = f.frame;
      frame[k] = bad;
      // The first four entries are tried with all four values, the later ones only with NaN and
      // infinity.
      if (k >= 4 && (bad == 0.5 || bad == 1e300)) continue;  // a centre may be any double
      std::int32_t status = -1;
      const exact_fit::Rated r = rate(s, frame, reference.map, p, status);
      EXPECT_EQ(status, TOLVANE_EXACT_BAD_TABLE) << k << " " << bad;
      EXPECT_EQ(r.outlyingness[0], -1.0);
    }
  exact_fit::Table broken = reference.map;
  // Row 0 of the column, as columns are rows apart. The sample has 20 points, so 21 is beyond its
  // size.
  broken.data[TOLVANE_EXACT_MEDIAN1 * broken.rows] = 21.0;
  std::int32_t status = -1;
  rate(s, f.frame, broken, p, status);
  EXPECT_EQ(status, TOLVANE_EXACT_BAD_TABLE);
  // 1e-320 is subnormal. The first point is in range, but its output must stay -1 too: one bad
  // point refuses the whole call.
  p.x.push_back(1e-320);
  p.y.push_back(0.0);
  const exact_fit::Rated r = rate(s, f.frame, reference.map, p, status);
  EXPECT_EQ(status, TOLVANE_EXACT_POINT_RANGE);
  EXPECT_EQ(r.outlyingness[0], -1.0);
}

}  // namespace
