// pdpoint_: the normals through p, the two frames of the table pass, zero
// scales, the arguments it must leave alone, and every depth against the
// oracle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "depth_oracle.h"
#include "depth_samples.h"

namespace {

using depth_test::call_pdpoint;
using depth_test::call_pdsample;
using depth_test::SameBits;
using depth_test::SameBitsAll;
using depth_test::Values;

// pdpoint_ against the table of the library's own pdsample_ call: the depth
// equals the oracle's, and p and x come back bit for bit.
double expect_oracle(double px, double py, const Values& x, const Values& y,
                     const oracle::Table& table) {
  const auto call = call_pdpoint(px, py, x, y, table);
  EXPECT_PRED_FORMAT2(SameBits, call.dep, oracle::point_depth(px, py, x, y, table))
      << "p = (" << px << ", " << py << ")";
  EXPECT_PRED_FORMAT2(SameBits, call.px_after, px);
  EXPECT_PRED_FORMAT2(SameBits, call.py_after, py);
  EXPECT_PRED_FORMAT2(SameBitsAll, call.x_after, x);
  return call.dep;
}

TEST(NormalsThroughP, PEqualToASamplePointRatesItAlongTheFirstAxis) {
  // Along the first axis the projections 4, 2, 1 have median 2 and MAD 1:
  // p = z1 is 2 MADs out there, while no direction of pdsample_ rates z1
  // beyond 1.
  const Values x = {4, 2, 1}, y = {2, 1, 3};
  const auto sample = call_pdsample(x, y);
  const double dep = expect_oracle(4, 2, x, y, sample.table);
  EXPECT_NEAR(dep, 1.0 / 3.0, 1e-12);
  EXPECT_NEAR(sample.dep[0], 0.5, 1e-12);
}

TEST(NormalsThroughP, PLevelWithASamplePointUsesSinglePrecisionHalfPi) {
  // Along float(pi/2) a projection is y - 4.37e-8 x, so the first
  // coordinates still count: the two coincident points give the median, the
  // fallback scale is 2 * 4.37e-8 and p lies 2.5 * 4.37e-8 away. Along the
  // double pi/2 the first coordinates vanish in the rounding.
  const Values x = {3, 1, 1}, y = {3, 3, 3};
  const auto sample = call_pdsample(x, y);
  const double dep = expect_oracle(3.5, 3, x, y, sample.table);
  EXPECT_NEAR(dep, 1.0 / 2.25, 1e-6);
}

TEST(TablePass, RatesPInTheTablesFrame) {
  // p alone lowers the bound below the table's: the table rows must still
  // rate p where it is, so depths do not change when p and the sample are
  // translated together.  The first case is a user's report: (0, 0) got
  // 0.2547771 where (1e-9, 0) gets 0.2615385.
  struct Case {
    const char* what;
    Values x, y;
    double px, py;
  };
  const Case cases[] = {
      {"reported: table bound in (0, 1), p at 0", {.2, .5, .9, .4, .7, .3}, {.1, -.3, .2, .4, -.1, 0}, 0, 0},
      {"table bound 1, p below 0", {4, 1, 3}, {1, 3, 0}, -1.5, 3},
      {"table bound 1, p at 0", {4, 1, 3, 2.5}, {1, 3, 0, 2}, 0, 1},
      {"table bound below 0", {2, -1, 1}, {1, 3, 0}, -3.5, 3},
      {"table bound 0", {0, 2, 1, 3, 0.5}, {0, 1, -1, 0.5, 2}, -0.25, 0.5},
      {"p just below a table bound of 0", {0, 2, 1, 3, 0.5}, {0, 1, -1, 0.5, 2}, -1e-300, 0},
      {"p level with the sample, far left", {4, 1, 2, 4, 2}, {2, 2, 2, 0, 0}, -40, 2},
      {"p in the third quadrant of the table's frame", {1.5, 2, 3.2, 2.5}, {1, 2.2, 0, 1.4}, -2, -3},
  };
  constexpr double kOffset = 16.0;  // moves every frame bound above 1
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto sample = call_pdsample(c.x, c.y);
    const double dep = expect_oracle(c.px, c.py, c.x, c.y, sample.table);
    Values moved_x = c.x;
    for (double& v : moved_x) v += kOffset;
    const auto moved = call_pdsample(moved_x, c.y);
    const double moved_dep = call_pdpoint(c.px + kOffset, c.py, moved_x, c.y, moved.table).dep;
    EXPECT_NEAR(dep, moved_dep, 1e-9);
  }
  // The report, to the digits the user saw.
  const Values x = {.2, .5, .9, .4, .7, .3}, y = {.1, -.3, .2, .4, -.1, 0};
  const auto table = call_pdsample(x, y).table;
  EXPECT_NEAR(call_pdpoint(0, 0, x, y, table).dep, 0.2615385, 1e-7);
  EXPECT_NEAR(call_pdpoint(1e-9, 0, x, y, table).dep, 0.2615385, 1e-7);
}

TEST(TablePass, GridLeftOfTheSampleIsTranslationProof) {
  // Points on both sides of a table bound of 0 and of 1, with and without a
  // shift in either frame, against the same sample moved far to the right.
  struct Case {
    const char* what;
    Values x, y;
  };
  const Case cases[] = {
      {"table bound 1", {1.2, 2.5, 1.8, 3.1, 2.2, 1.4, 2.9}, {0.3, -0.4, 1.1, 0.2, -1.0, 0.8, 0.5}},
      {"table bound in (0, 1)", {0.4, 1.5, 0.8, 2.1, 1.2, 0.6, 1.9}, {0.3, -0.4, 1.1, 0.2, -1.0, 0.8, 0.5}},
      {"table bound 0", {0.0, 1.5, 0.8, 2.1, 1.2, 0.6}, {0.3, -0.4, 1.1, 0.2, -1.0, 0.8}},
      {"table bound below 0", {-0.6, 0.5, -0.2, 1.1, 0.2, -0.4, 0.9, 0.3}, {0.3, -0.4, 1.1, 0.2, -1.0, 0.8, 0.5, 0.0}},
  };
  constexpr double kOffset = 100.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto table = call_pdsample(c.x, c.y).table;
    Values moved_x = c.x;
    for (double& v : moved_x) v += kOffset;
    const auto moved = call_pdsample(moved_x, c.y).table;
    for (const double px : {-2.0, -1.0, -0.5, -1e-9, 0.0, 1e-9, 0.5, 1.0 - 1e-9, 1.0, 1.5})
      for (const double py : {-1.5, 0.0, 0.4}) {
        const double dep = expect_oracle(px, py, c.x, c.y, table);
        EXPECT_NEAR(dep, call_pdpoint(px + kOffset, py, moved_x, c.y, moved).dep, 1e-9)
            << "p = (" << px << ", " << py << ")";
      }
  }
}

TEST(TablePass, RowsAreReadAsTheyStand) {
  // p = (4, 0) projects to exactly 4 on the first axis; one row of the table
  // is replaced by hand.
  const Values x = {2, 5, 3, 6}, y = {0, 0, 1, -2};
  const auto sample = call_pdsample(x, y);
  const double baseline = expect_oracle(4, 0, x, y, sample.table);
  struct Case {
    const char* what;
    double med, mad, expected;
  };
  const Case cases[] = {
      {"zero scale, p on the median: NaN changes nothing", 4.0, 0.0, baseline},
      {"zero scale, p off the median: depth 0", 4.5, 0.0, 0.0},
      {"p on the median", 4.0, 0.25, baseline},
      {"p 100 scales out", 3.0, 0.01, 1.0 / 101.0},
  };
  for (const Case& c : cases) {
    oracle::Table table = sample.table;
    table.angle[5] = 0.0;
    table.med[5] = c.med;
    table.mad[5] = c.mad;
    EXPECT_PRED_FORMAT2(SameBits, call_pdpoint(4, 0, x, y, table).dep, c.expected) << c.what;
  }
}

TEST(ZeroScale, TwoPointsRateEveryPointOffTheirCommonProjection) {
  struct Case {
    const char* what;
    Values x, y;
    double px, py, expected;
  };
  const Case cases[] = {
      // The pair normal 0 meets two projections with the same bits only when
      // the pair mirrors about the first axis: rho cos(phi) is not x itself.
      {"vertical pair, p beside it", {2, 2}, {1, -1}, 3, 0, 0.0},
      {"coincident pair, p elsewhere", {2, 2}, {1, 1}, 3, 1, 0.0},
      {"coincident pair, p on them", {2, 2}, {1, 1}, 2, 1, 1.0},
      {"coincident pair, shifted, p on them", {-2, -2}, {1, 1}, -2, 1, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto sample = call_pdsample(c.x, c.y);
    EXPECT_PRED_FORMAT2(SameBits, expect_oracle(c.px, c.py, c.x, c.y, sample.table), c.expected);
  }
}

TEST(SmallSamples, EmptyNegativeAndOnePoint) {
  struct Case {
    const char* what;
    std::int32_t n;
    double px, px_after, expected;
  };
  const Case cases[] = {
      {"empty, p above 0", 0, 0.5, 0.5, 1.0},
      {"empty, p shifted and given back", 0, -0.3, -0.3, 1.0},
      {"empty, p below the rounding unit of 1", 0, -1e-20, -1e-20, 1.0},
      {"negative size", -4, -2.0, -2.0, 1.0},
  };
  for (const Case& c : cases) {
    double p[2] = {c.px, 7.0};
    double x[1] = {depth_test::kUnwritten};
    const double y[1] = {depth_test::kUnwritten};
    const double table[1] = {depth_test::kUnwritten};
    double dep = depth_test::kUnwritten;
    std::int32_t n = c.n;
    pdpoint_(p, x, y, &n, &dep, table, table, table);
    EXPECT_PRED_FORMAT2(SameBits, dep, c.expected) << c.what;
    EXPECT_PRED_FORMAT2(SameBits, p[0], c.px_after) << c.what;
    EXPECT_EQ(p[1], 7.0) << c.what;
    EXPECT_PRED_FORMAT2(SameBits, x[0], depth_test::kUnwritten) << c.what;
  }

  // One sample point: depth 1 on it, 0 anywhere else.
  for (const double x0 : {5.0, -2.0}) {
    const Values x = {x0}, y = {3.0};
    const auto sample = call_pdsample(x, y);
    EXPECT_EQ(expect_oracle(x0, 3.0, x, y, sample.table), 1.0) << x0;
    EXPECT_EQ(expect_oracle(x0 + 1e-9, 3.0, x, y, sample.table), 0.0) << x0;
    EXPECT_EQ(expect_oracle(x0, 2.0, x, y, sample.table), 0.0) << x0;
    EXPECT_EQ(expect_oracle(-10.0, 3.0, x, y, sample.table), 0.0) << x0;
  }
}

TEST(SamplePoints, NoDeeperThanInPdsampleAndEqualToTheOracle) {
  // Where the frames coincide, pdpoint_ rates a sample point along every
  // direction pdsample_ did, with the same bits, plus the first axis.
  for (const auto& sample : depth_test::generated_samples()) {
    SCOPED_TRACE(sample.name);
    const auto table = call_pdsample(sample.x, sample.y);
    for (std::size_t k = 0; k < sample.x.size(); ++k) {
      const double dep = expect_oracle(sample.x[k], sample.y[k], sample.x, sample.y, table.table);
      EXPECT_LE(dep, table.dep[k]) << "point " << k + 1;
    }
  }
}

TEST(GeneratedPoints, AgreeWithTheOracleBitForBit) {
  for (const auto& sample : depth_test::generated_samples()) {
    SCOPED_TRACE(sample.name);
    const Values& x = sample.x;
    const Values& y = sample.y;
    const auto table = call_pdsample(x, y).table;
    const double lowest = oracle::bound_of(1.0, x);
    const std::size_t last = x.size() - 1;
    const double points[][2] = {
        {0.5 * (x[0] + x[last]), 0.5 * (y[0] + y[last])},  // between two sample points
        {x[0] + 0.75, y[0]},                               // level with one
        {x[last], y[last] + 2.0},                          // straight above one
        {lowest - 1.5, y[0]},                              // below every frame bound
        {lowest - 0.25, 0.3},
        {0.0, 0.0},
        {40.0, -25.0},                                     // far out
    };
    for (const auto& p : points) expect_oracle(p[0], p[1], x, y, table);
  }
}

}  // namespace
