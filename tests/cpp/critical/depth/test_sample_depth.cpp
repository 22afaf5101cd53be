// pdsample_: the layout of the critical direction table, the frame, the
// degenerate samples, and every output bit against the oracle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "depth_oracle.h"
#include "depth_samples.h"

namespace {

using depth_test::call_pdsample;
using depth_test::SameBits;
using depth_test::SameBitsAll;
using depth_test::Values;

using oracle::kHalfPi;
using oracle::kPi;
using oracle::kTurn;
using oracle::kUp;

// The table direction of a folded ray angle.
double direction(double folded) { return oracle::perpendicular(folded); }

// Every output of the call equals the oracle's, bit for bit.
void expect_oracle(const Values& x, const Values& y, const depth_test::SampleCall& call) {
  const oracle::SampleDepth expected = oracle::sample_depth(x, y);
  EXPECT_PRED_FORMAT2(SameBitsAll, call.table.angle, expected.table.angle);
  EXPECT_PRED_FORMAT2(SameBitsAll, call.table.med, expected.table.med);
  EXPECT_PRED_FORMAT2(SameBitsAll, call.table.mad, expected.table.mad);
  EXPECT_PRED_FORMAT2(SameBitsAll, call.dep, expected.dep);
  EXPECT_PRED_FORMAT2(SameBitsAll, call.x_after, x);
}

TEST(TableLayout, TwoPoints) {
  // (1, 1) -> (2, 3) rises at atan(2); the way back is atan(2) + float(pi),
  // folded by float(pi) again.
  const Values x = {1, 2}, y = {1, 3};
  const double from_1 = direction(std::atan(2.0));
  const double from_2 = direction((std::atan(2.0) + kPi) - kPi);
  const Values expected = {
      from_1, from_1,  // point 1: its one ray, to point 2
      from_2, from_2,  // point 2: its one ray, to point 1
      from_2, from_2,  // pair (centre 1, apex 2): the apex's ray to point 1
      from_1, from_1,  // pair (centre 2, apex 1)
  };
  const auto call = call_pdsample(x, y);
  EXPECT_PRED_FORMAT2(SameBitsAll, call.table.angle, expected);
  expect_oracle(x, y, call);
}

TEST(TableLayout, ThreePoints) {
  // z1 = (1, 1), z2 = (3, 1), z3 = (2, 3); each apex's rows take the smaller
  // and the larger folded ray, pairs reflect the third point when it lies
  // right of the line from the centre through the apex.
  const Values x = {1, 3, 2}, y = {1, 1, 3};
  const double level = direction(0.0);                                 // -pi/2
  const double z1_to_z3 = direction(std::atan(2.0));
  const double z2_to_z3 = direction((std::atan(-2.0) + kPi) - kPi);
  const double z3_to_z1 = direction((std::atan(2.0) + kPi) - kPi);
  const double z3_to_z2 = direction((std::atan(-2.0) + kTurn) - kTurn);
  const Values expected = {
      level, z1_to_z3,     // point 1: rays 0 (to z2) and atan 2 (to z3)
      z2_to_z3, level,     // point 2: rays pi - atan 2 (to z3) and pi (to z1)
      z3_to_z1, z3_to_z2,  // point 3: rays pi + atan 2 (to z1) and 2pi - atan 2 (to z2)
      z2_to_z3, level,     // pair (1, 2): z3 lies left, nothing moves
      // pair (1, 3): z2 is mirrored through z1 to (-1, 1), seen from z3 at pi + atan(2/3)
      direction((std::atan(2.0 / 3.0) + kPi) - kPi), z3_to_z1,
      // pair (2, 1): z3 is mirrored through z2 to (4, -1), seen from z1 at 2pi - atan(2/3)
      level, direction((std::atan(-2.0 / 3.0) + kTurn) - kTurn),
      z3_to_z1, z3_to_z2,  // pair (2, 3): z1 lies left
      level, z1_to_z3,     // pair (3, 1): z2 lies left
      // pair (3, 2): z1 is mirrored through z3 to (3, 5), straight above z2
      direction(kUp - kPi), z2_to_z3,
  };
  const auto call = call_pdsample(x, y);
  EXPECT_PRED_FORMAT2(SameBitsAll, call.table.angle, expected);
  EXPECT_NEAR(call.table.angle[16], -4.371139e-8, 1e-14);
  expect_oracle(x, y, call);
}

TEST(TableLayout, EvenSizesRepeatEachRow) {
  for (const auto& sample : depth_test::generated_samples()) {
    if (sample.x.size() % 2 != 0) continue;
    SCOPED_TRACE(sample.name);
    const auto call = call_pdsample(sample.x, sample.y);
    for (std::size_t r = 0; r < call.table.angle.size(); r += 2) {
      EXPECT_PRED_FORMAT2(SameBits, call.table.angle[r + 1], call.table.angle[r]) << "row " << r + 1;
      EXPECT_PRED_FORMAT2(SameBits, call.table.med[r + 1], call.table.med[r]) << "row " << r + 1;
      EXPECT_PRED_FORMAT2(SameBits, call.table.mad[r + 1], call.table.mad[r]) << "row " << r + 1;
    }
  }
}

TEST(TableLayout, PointsOnAHorizontalLineGiveOnlyTheVertical) {
  // First coordinates 1, 2, 3 in the frame, as given or after a shift.
  for (const Values& x : {Values{1, 2, 3}, Values{3, 1, 2}, Values{-1, 0, 1}}) {
    const Values y = {5, 5, 5};
    const auto call = call_pdsample(x, y);
    for (double angle : call.table.angle) EXPECT_PRED_FORMAT2(SameBits, angle, -kHalfPi);
    expect_oracle(x, y, call);
  }
}

TEST(TableLayout, VerticalRaysFoldNearTheFirstAxis) {
  struct Case {
    const char* what;
    Values x, y, angle;
  };
  const double up = direction(-kUp);                    // about -4.4e-8
  const double down = direction(1.570796251296997);     // about -7.5e-8
  const Case cases[] = {
      {"point 2 straight above point 1", {2, 2}, {1, 3}, {up, up, down, down, down, down, up, up}},
      {"coincident points", {2, 2}, {1, 1}, Values(8, down)},
  };
  for (const Case& c : cases) {
    const auto call = call_pdsample(c.x, c.y);
    EXPECT_PRED_FORMAT2(SameBitsAll, call.table.angle, c.angle) << c.what;
    expect_oracle(c.x, c.y, call);
  }
  EXPECT_NEAR(up, -4.371139e-8, 1e-14);
  EXPECT_NEAR(down, -7.549790e-8, 1e-14);
}

TEST(Frame, MediansReferToTheShiftedFirstCoordinates) {
  struct Case {
    const char* what;
    Values x, y;
    double bound;
  };
  const Case cases[] = {
      {"smallest 0", {0, 2, 1.5, 3}, {1, -1, 2, 0.5}, 0.0},
      {"smallest -3", {-3, 1, -1, 2.5, 0.7}, {0.2, 4, -2, 1, 1}, -3.0},
      {"smallest -3.5", {-2, -3.5, 0.3, 1, -0.1, 6}, {3, 1, -1, 0, 2, 2}, -3.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto call = call_pdsample(c.x, c.y);
    expect_oracle(c.x, c.y, call);
    // The same medians in Cartesian form, up to rounding: (x - L + 1) cos + y sin.
    for (std::size_t r = 0; r < call.table.angle.size(); ++r) {
      const double theta = call.table.angle[r];
      Values q;
      for (std::size_t i = 0; i < c.x.size(); ++i)
        q.push_back((c.x[i] - c.bound + 1.0) * std::cos(theta) + c.y[i] * std::sin(theta));
      EXPECT_NEAR(call.table.med[r], oracle::median(q), 1e-12) << "row " << r + 1;
    }
  }
}

TEST(DegenerateSamples, CoincidentMajorityHasDepthOne) {
  struct Case {
    const char* what;
    Values x, y;
    std::size_t coincident;  // the first points coincide
  };
  const Case cases[] = {
      {"3 of 5", {2, 2, 2, 0, 4}, {2, 2, 2, 5, -1}, 3},
      {"3 of 4", {0.5, 0.5, 0.5, 3}, {-1, -1, -1, 2}, 3},
      {"4 of 7, shifted", {-2.3, -2.3, -2.3, -2.3, 1, -4, 0}, {0.7, 0.7, 0.7, 0.7, 3, 1, -2}, 4},
      {"2 of 2", {1.5, 1.5}, {1, 1}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto call = call_pdsample(c.x, c.y);
    for (std::size_t i = 0; i < c.coincident; ++i) EXPECT_EQ(call.dep[i], 1.0) << "point " << i + 1;
    expect_oracle(c.x, c.y, call);
  }
}

TEST(DegenerateSamples, OnePointHasDepthOneAndTheTwoAxes) {
  for (const double px : {5.0, -2.0, 0.0}) {
    SCOPED_TRACE(px);
    const auto call = call_pdsample({px}, {3.0});
    const oracle::Frame f({px}, {3.0}, std::min(1.0, px));
    EXPECT_PRED_FORMAT2(SameBitsAll, call.table.angle, (Values{0.0, kHalfPi}));
    EXPECT_PRED_FORMAT2(SameBitsAll, call.table.med,
                        (Values{oracle::project(f.rho[0], f.phi[0], 0.0),
                                oracle::project(f.rho[0], f.phi[0], kHalfPi)}));
    EXPECT_PRED_FORMAT2(SameBitsAll, call.table.mad, (Values{0.0, 0.0}));
    EXPECT_PRED_FORMAT2(SameBitsAll, call.dep, (Values{1.0}));
    EXPECT_PRED_FORMAT2(SameBits, call.x_after[0], px);
  }
}

TEST(DegenerateSamples, EmptyAndNegativeSizesWriteNothing) {
  for (std::int32_t n : {0, -1, -7}) {
    SCOPED_TRACE(n);
    const Values x = {-4.0, 0.5, 1e-20};
    const depth_test::ReadOnly<double> fixed_x(x), y(Values{1, 2, 3});
    Values dep(3, depth_test::kUnwritten), med(18, depth_test::kUnwritten),
        mad(18, depth_test::kUnwritten), angle(18, depth_test::kUnwritten);
    pdsample_(const_cast<double*>(fixed_x.data()), y.data(), &n, dep.data(), med.data(), mad.data(),
              angle.data());
    for (const Values* out : {&dep, &med, &mad, &angle})
      for (double v : *out) EXPECT_PRED_FORMAT2(SameBits, v, depth_test::kUnwritten);
  }
}

TEST(GeneratedSamples, OutputsWithinTheirRanges) {
  for (const auto& sample : depth_test::generated_samples()) {
    SCOPED_TRACE(sample.name);
    const auto call = call_pdsample(sample.x, sample.y);
    ASSERT_EQ(call.table.angle.size(), 2 * sample.x.size() * sample.x.size());
    for (double angle : call.table.angle) {
      EXPECT_GE(angle, -kHalfPi);
      EXPECT_LE(angle, kHalfPi);
    }
    for (double mad : call.table.mad) EXPECT_GE(mad, 0.0);
    for (double dep : call.dep) {
      EXPECT_GE(dep, 0.0);
      EXPECT_LE(dep, 1.0);
    }
    EXPECT_PRED_FORMAT2(SameBitsAll, call.x_after, sample.x);
  }
}

TEST(GeneratedSamples, AgreeWithTheOracleBitForBit) {
  for (const auto& sample : depth_test::generated_samples()) {
    SCOPED_TRACE(sample.name);
    expect_oracle(sample.x, sample.y, call_pdsample(sample.x, sample.y));
  }
}

}  // namespace
