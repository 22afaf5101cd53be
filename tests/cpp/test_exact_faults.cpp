// Faults of the exact library's geometry found from outside, one test each,
// built from the reproduction: what the entries once did, and what they must
// do instead.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "exact_fit.h"
#include "exact/tolvane_exact.h"

namespace {

using exact_fit::Points;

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

}  // namespace
