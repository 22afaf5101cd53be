// The caller's first coordinates come back from both depth routines with the
// bits they went in with, whatever the shift into the frame made of them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "depth_oracle.h"
#include "depth_samples.h"

namespace {

using depth_test::call_pdpoint;
using depth_test::call_pdsample;
using depth_test::SameBits;
using depth_test::SameBitsAll;
using depth_test::Values;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kSubnormal = 4.9406564584124654e-324;

TEST(CallerCoordinates, ComeBackBitForBitFromBothRoutines) {
  // Each sample holds a value that a reverse shift would not give back:
  // 0.1 -> 0.09999999999999964, -0 -> +0, subnormals and 1e-20 -> 0, and one
  // -Inf would make every first coordinate NaN.
  struct Case {
    const char* what;
    Values x, y;
    double px;
  };
  const Case cases[] = {
      {"0.1 beside -3", {-3, 0.1, 2.5, -1}, {1, 2, 3, 4}, 0.1},
      {"negative zero", {-0.0, 1.5, 2, -0.5}, {0, 1, -1, 2}, -0.0},
      {"subnormals", {kSubnormal, -kSubnormal, -2, 3}, {1, 0, -1, 2}, -kSubnormal},
      {"below the rounding unit", {-1, 1e-20, 2, 0.5}, {0, 1, 2, 3}, 1e-20},
      {"minus infinity", {-kInf, 0.1, 2, -0.3}, {1, 2, 3, 4}, -0.3},
      {"NaN", {kNaN, -0.7, 0.1, 2}, {1, 2, 3, 4}, kNaN},
      {"huge", {1e300, -1e300, 0.1, -2}, {1, 2, 3, 4}, 1e300},
      {"p alone shifts", {4, 5.5, 7}, {1, 2, 3}, -0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto sample = call_pdsample(c.x, c.y);
    EXPECT_PRED_FORMAT2(SameBitsAll, sample.x_after, c.x);
    const auto point = call_pdpoint(c.px, 0.25, c.x, c.y, sample.table);
    EXPECT_PRED_FORMAT2(SameBits, point.px_after, c.px);
    EXPECT_PRED_FORMAT2(SameBits, point.py_after, 0.25);
    EXPECT_PRED_FORMAT2(SameBitsAll, point.x_after, c.x);
  }
}

TEST(CallerCoordinates, EveryOtherOutputIsComputedFromTheShiftedValues) {
  // The copy changes only what the caller gets back: the depths and the table
  // are those of the shifted sample, as before.
  const Values x = {-3, 0.1, 1e-20, -1, 7.3}, y = {1, 2, 3, 4, 5};
  const auto call = call_pdsample(x, y);
  const auto expected = oracle::sample_depth(x, y);
  EXPECT_PRED_FORMAT2(SameBitsAll, call.dep, expected.dep);
  EXPECT_PRED_FORMAT2(SameBitsAll, call.table.med, expected.table.med);
  EXPECT_PRED_FORMAT2(SameBits, call_pdpoint(-4, 1, x, y, call.table).dep,
                      oracle::point_depth(-4, 1, x, y, call.table));
}

}  // namespace
