// The single rules behind the depth routines, each against values that can be
// checked by hand.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "critical/projection/critical_directions.h"
#include "critical/projection/direction.h"
#include "critical/projection/frame.h"
#include "depth_oracle.h"
#include "depth_samples.h"

namespace {

using depth_test::SameBits;
using depth_test::Values;

using oracle::kDown;
using oracle::kHalfPi;
using oracle::kPi;
using oracle::kTurn;
using oracle::kUp;

// The ray runs from (xa, ya) to (xj, yj), and its angle is counted counterclockwise from level
// right. Left of the start a half turn is added to the arctangent of the slope; below and to the
// right a full turn is added. Equal first coordinates have no slope, so they get fixed values, and
// a coincident pair shares the one for straight down.
TEST(RayAngle, EachCaseOfTheRule) {
  struct Case {
    const char* what;
    double xa, ya, xj, yj, expected;
  };
  // The added turns are single-precision constants held in doubles, which is why level left is
  // 3.1415927410125732 and not the double nearest pi. In the last case atan(-1e-8) is added to
  // 6.2831854820251465, giving 6.2831854720251465, slightly above the true full turn.
  const Case cases[] = {
      {"straight up", 2, 1, 2, 3, kUp},
      {"straight down", 2, 3, 2, 1, kDown},
      {"coincident", 2, 1, 2, 1, kDown},
      {"level left", 3, 1, 1, 1, 3.1415927410125732},
      {"level right", 1, 1, 3, 1, 0.0},
      {"above right", 1, 1, 3, 2, std::atan(0.5)},
      {"above left", 3, 1, 1, 2, std::atan(-0.5) + kPi},
      {"below left", 3, 1, 1, 0, std::atan(0.5) + kPi},
      {"below right", 1, 1, 2, 0, 5.497787318627698},  // atan(-1) + float(2pi)
      {"just below level, right", 0, 0, 1, -1e-8, 6.2831854720251465},
  };
  for (const Case& c : cases)
    EXPECT_PRED_FORMAT2(SameBits, tolvane::ray_angle(c.xa, c.ya, c.xj, c.yj), c.expected)
        << c.what;
}

// The expected values describe two steps. Angles above 1.570796251296997 and up to kDown lose kPi;
// angles above kDown and up to 6.283185005187988 lose kTurn; the rest stay. Lower bounds are
// exclusive and upper bounds inclusive, so the cases sit on the bounds or right next to them.
TEST(Fold, SingleBoundariesAndTellingValues) {
  struct Case {
    const char* what;
    double v, expected;
  };
  // kDown shows why the bounds matter: 4.71238899230957 minus 3.1415927410125732 is
  // 1.570796251296997, exactly the lower bound that is kept, so a folded angle does not qualify
  // for folding again. At the upper end, 6.283185005187988 still folds to about -4.77e-7, while
  // the slightly larger 6.2831854720251465 stays.
  const Case cases[] = {
      {"straight up", kUp, -1.5707963705062866},
      {"straight down or coincident", kDown, 1.570796251296997},
      {"level left", kPi, 0.0},
      {"lower bound of the first step is kept", 1.570796251296997, 1.570796251296997},
      {"double pi/2 lies above it and folds", kHalfPi, -1.5707964142176767},
      {"double 3pi/2 folds in the first step", 4.71238898038469, 4.71238898038469 - kPi},
      {"just above float(3pi/2) folds in the second step", std::nextafter(kDown, 10.0),
       std::nextafter(kDown, 10.0) - kTurn},
      {"upper bound of the second step folds", 6.283185005187988, -4.76837158203125e-07},
      {"just below 2pi is kept", 6.2831854720251465, 6.2831854720251465},
      {"float(2pi) is kept", kTurn, kTurn},
      {"level right", 0.0, 0.0},
      {"below the line of the first axis", -0.5, -0.5},
      {"up and to the left", 2.0, 2.0 - kPi},
      {"down and to the right", 5.0, 5.0 - kTurn},
  };
  for (const Case& c : cases) EXPECT_PRED_FORMAT2(SameBits, tolvane::fold(c.v), c.expected) << c.what;
}

// The direction is atan(-(1 / tan(eta))). For +0.0 the quotient is +inf, its negative -inf and the
// arctangent -pi/2; for -0.0 the signs are reversed. Losing the sign of zero in the fold would
// therefore flip the direction.
TEST(TableDirection, ZerosGiveTheVerticalSignedLikeTheZero) {
  EXPECT_PRED_FORMAT2(SameBits, tolvane::table_direction(+0.0), -1.5707963267948966);
  EXPECT_PRED_FORMAT2(SameBits, tolvane::table_direction(-0.0), +1.5707963267948966);
}

// The folded angles miss a quarter turn by the rounding of the single-precision constants, so the
// perpendicular misses 0 by the same amount. Straight up folds to -1.5707963705062866, and adding
// pi/2 leaves about -4.37e-8. A coincident pair folds to 1.570796251296997, and subtracting pi/2
// leaves about -7.55e-8. Both are negative, so neither may be taken for exactly 0.
TEST(TableDirection, FoldedVerticalRaysGiveNearlyTheFirstAxis) {
  const double up = tolvane::table_direction(tolvane::fold(kUp));
  EXPECT_LT(up, 0.0);
  EXPECT_NEAR(up, -4.371139e-8, 1e-14);
  const double coincident = tolvane::table_direction(tolvane::fold(kDown));
  EXPECT_LT(coincident, 0.0);
  EXPECT_NEAR(coincident, -7.549790e-8, 1e-14);
}

TEST(TableDirection, PerpendicularToTheLineWithinTheHalfTurn) {
  for (double eta : {0.3, 1.0, 1.570796251296997, -0.3, -1.2, -1.5707963705062866}) {
    const double theta = tolvane::table_direction(eta);
    EXPECT_LE(std::fabs(theta), kHalfPi) << eta;
    // A cosine of 0 means that theta and eta are a quarter turn apart, whichever side theta falls
    // on.
    EXPECT_NEAR(std::cos(theta - eta), 0.0, 1e-15) << eta;
  }
  // Pins the order of operations: eta - pi/2 is the same direction mathematically but may round
  // differently.
  EXPECT_PRED_FORMAT2(SameBits, tolvane::table_direction(0.25), std::atan(-(1.0 / std::tan(0.25))));
}

// Where the second coordinates differ, the expected values agree with atan((xi - xj) / (yj - yi)):
// for (1, 1) and (3, 2) that is atan(-2 / 1). A vertical pair has numerator 0, so the sign of the
// zero depends on which point is higher. Level and coincident pairs would divide by zero and get
// the single-precision constant instead.
TEST(PairNormal, EqualSecondCoordinatesGiveSinglePrecisionHalfPi) {
  struct Case {
    const char* what;
    double xi, yi, xj, yj, expected;
  };
  const Case cases[] = {
      {"level pair", 1, 2, 5, 2, kUp},
      {"coincident pair", 3, 3, 3, 3, kUp},
      {"vertical pair, upward", 2, 1, 2, 5, 0.0},
      {"vertical pair, downward", 2, 5, 2, 1, -0.0},
      {"slope 1/2", 1, 1, 3, 2, std::atan(-2.0)},
      {"slope -1", 0, 2, 2, 0, std::atan(1.0)},
  };
  for (const Case& c : cases)
    EXPECT_PRED_FORMAT2(SameBits, tolvane::pair_normal(c.xi, c.yi, c.xj, c.yj), c.expected)
        << c.what;
}

TEST(ReflectConfiguration, MirrorsOnlyPointsRightOfTheDirectedLine) {
  // Centre (1, 1), apex (3, 3): the directed line y = x, pointing up-right.
  const Values x = {1, 3, 2, 5, 0, 3, 1, 4};
  // Mirroring is through the centre, not across the line: a point p becomes 2c - p. Seen from (1,
  // 1), (3, 1) lies to the right and goes to (-1, 1), and (4, -2) goes to (-2, 4). (1, 3) lies to
  // the left and stays.
  const Values y = {1, 3, 2, 5, 0, 1, 3, -2};
  const Values expected_x = {1, 3, 2, 5, 0, -1, 1, -2};
  const Values expected_y = {1, 3, 2, 5, 0, 1, 3, 4};
  // Filled with a marker value, so that an output the routine fails to write shows up in the
  // comparison.
  Values rx(x.size(), depth_test::kUnwritten), ry(y.size(), depth_test::kUnwritten);
  tolvane::reflect_configuration(x.data(), y.data(), 8, 0, 1, rx.data(), ry.data());
  EXPECT_EQ(rx, expected_x);  // on the line: kept, ahead or behind; right: mirrored
  EXPECT_EQ(ry, expected_y);

  // The reversed line c = (3, 3), a = (1, 1) swaps the sides.
  tolvane::reflect_configuration(x.data(), y.data(), 8, 1, 0, rx.data(), ry.data());
  // Now (1, 3) is the point on the right, and mirroring it through (3, 3) gives (5, 3). The two
  // points mirrored before are back at their sample coordinates, though the output arrays still
  // held the earlier result.
  EXPECT_EQ(rx, (Values{1, 3, 2, 5, 0, 3, 5, 4}));
  EXPECT_EQ(ry, (Values{1, 3, 2, 5, 0, 1, 3, -2}));
}

TEST(ReflectConfiguration, EachPairStartsFromTheSample) {
  // Filling the output with another pair's configuration first changes nothing.
  const Values x = {1, 2, 4, 4};
  const Values y = {1, 4, 2, 5};
  Values fresh_x(4), fresh_y(4), reused_x(4), reused_y(4);
  tolvane::reflect_configuration(x.data(), y.data(), 4, 2, 1, fresh_x.data(), fresh_y.data());
  // Leaves the configuration of a different pair in the reused arrays before the pair of interest
  // is computed.
  tolvane::reflect_configuration(x.data(), y.data(), 4, 0, 3, reused_x.data(), reused_y.data());
  tolvane::reflect_configuration(x.data(), y.data(), 4, 2, 1, reused_x.data(), reused_y.data());
  EXPECT_EQ(reused_x, fresh_x);
  EXPECT_EQ(reused_y, fresh_y);
  // Centre (4, 2), apex (2, 4): (1, 1) lies left and stays, (4, 5) lies right.
  EXPECT_EQ(fresh_x, (Values{1, 2, 4, 4}));
  // The line runs from (4, 2) in direction (-2, 2). (4, 5) lies to its right and goes to (2 * 4 -
  // 4, 2 * 2 - 5) = (4, -1).
  EXPECT_EQ(fresh_y, (Values{1, 4, 2, -1}));
}

// One direction evaluation on points given in the frame.
struct Evaluation {
  tolvane::Spread spread;
  Values deviations;
};

// Builds what evaluate_direction needs from plain coordinates: the polar form of each point, the
// ranks for this count and the scratch arrays. With y = 0 and theta = 0 a positive x is its own
// projection, which is why most tests below can be worked out from x alone.
Evaluation evaluate(const Values& x, const Values& y, double theta) {
  const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(x.size());
  Values phi, rho;
  for (std::size_t i = 0; i < x.size(); ++i) {
    phi.push_back(tolvane::polar_angle(x[i], y[i]));
    rho.push_back(tolvane::radius(x[i], y[i]));
  }
  const tolvane::Ranks ranks(n);
  // At least one slot is kept for the pairwise differences, even for a sample that has no pairs.
  Values selection(n), sample_order(n), pair_difference(std::max<std::ptrdiff_t>(ranks.pairs, 1));
  std::vector<std::int32_t> index(n), fallback_index(pair_difference.size());
  const tolvane::DirectionScratch scratch{selection.data(), sample_order.data(), index.data(),
                                          pair_difference.data(), fallback_index.data()};
  const tolvane::Spread spread =
      tolvane::evaluate_direction(theta, {phi.data(), rho.data(), n}, ranks, scratch);
  // After the evaluation sample_order holds the absolute deviations from the median in the order
  // of the input: {2, 5, 2} gives {0, 3, 0}.
  return {spread, sample_order};
}

TEST(EvaluateDirection, TwoPointsGiveMidpointAndHalfDistance) {
  const Evaluation e = evaluate({3, 7}, {0, 0}, 0.0);
  EXPECT_EQ(e.spread.med, 5.0);
  EXPECT_EQ(e.spread.mad, 2.0);
  EXPECT_EQ(e.deviations, (Values{2, 2}));
}

TEST(EvaluateDirection, OddCountTakesTheMiddleProjection) {
  const Evaluation e = evaluate({9, 2, 4, 8, 7}, {0, 0, 0, 0, 0}, 0.0);
  EXPECT_EQ(e.spread.med, 7.0);
  // In input order; sorted they are 0, 1, 2, 3, 5, whose middle value 2 is the MAD.
  EXPECT_EQ(e.deviations, (Values{2, 5, 3, 1, 0}));
  EXPECT_EQ(e.spread.mad, 2.0);
}

TEST(EvaluateDirection, ZeroMadFallsBackToThePairwiseDifferences) {
  // Deviations 0, 0, 3: the MAD is 0, the differences 0, 3, 3 give 3.
  const Evaluation e = evaluate({2, 5, 2}, {0, 0, 0}, 0.0);
  EXPECT_EQ(e.spread.med, 2.0);
  EXPECT_EQ(e.deviations, (Values{0, 3, 0}));
  EXPECT_EQ(e.spread.mad, 3.0);

  // Two mirror-image points share their projection on the first axis.
  const Evaluation mirrored = evaluate({2, 2, 5}, {1, -1, 0}, 0.0);
  // Computed with the library's own functions, because a radius of sqrt(5) times a rounded cosine
  // need not give exactly 2. The deviations are 0, 0 and 5 - shared, so the MAD is 0; the pairwise
  // differences are 0 and twice 5 - shared, whose median is the expected scale.
  const double shared = tolvane::projection(tolvane::radius(2, 1), tolvane::polar_angle(2, 1), 0.0);
  EXPECT_PRED_FORMAT2(SameBits, mirrored.spread.med, shared);
  EXPECT_PRED_FORMAT2(SameBits, mirrored.spread.mad, std::fabs(5.0 - shared));
}

TEST(EvaluateDirection, OnlyAnExactlyZeroMadTakesTheFallback) {
  // Deviations 1, 0, 3 units in the last place of 1.0: the MAD is one unit;
  // the fallback would have given the median difference, two units.
  const double unit = std::ldexp(1.0, -52);
  // The pairwise differences are 1, 3 and 4 units, so a scale of one unit can only come from the
  // deviations. A test for nearly zero in place of exactly zero would fail here.
  const Evaluation e = evaluate({1.0, 1.0 + unit, 1.0 + 4 * unit}, {0, 0, 0}, 0.0);
  EXPECT_EQ(e.spread.med, 1.0 + unit);
  EXPECT_EQ(e.deviations, (Values{unit, 0, 3 * unit}));
  EXPECT_EQ(e.spread.mad, unit);
}

// The one pairwise difference is 0 too, so the fallback cannot help and a zero scale reaches the
// caller, who has to cope with dividing by it.
TEST(EvaluateDirection, EqualProjectionsOfTwoPointsLeaveTheMadZero) {
  const Evaluation e = evaluate({2, 2}, {1, -1}, 0.0);
  EXPECT_PRED_FORMAT2(SameBits, e.spread.mad, 0.0);
  EXPECT_EQ(e.deviations, (Values{0, 0}));
}

TEST(EvaluateDirection, FourPointsAverageTheTwoMiddleOnes) {
  // Ranks 2 and 3 of the projections 1, 2, 4, 8, then of the deviations 1, 1, 2, 5.
  const Evaluation e = evaluate({8, 1, 4, 2}, {0, 0, 0, 0}, 0.0);
  EXPECT_EQ(e.spread.med, 3.0);
  EXPECT_EQ(e.spread.mad, 1.5);
}

// Adding two DBL_MAX before halving would overflow to infinity, whereas half plus half gives
// DBL_MAX back. The price is paid at the other end: half of the smallest subnormal rounds to 0, so
// two of them give 0 and not their common value.
TEST(Median, HalvesEachOrderStatisticBeforeAdding) {
  struct Case {
    const char* what;
    Values values;
    double expected;
  };
  const Case cases[] = {
      {"largest doubles stay finite", {DBL_MAX, DBL_MAX}, DBL_MAX},
      {"smallest subnormals round to zero", {4.9406564584124654e-324, 4.9406564584124654e-324}, 0.0},
      {"odd count", {3, 1, 2}, 2.0},
      {"even count", {4, 1, 3, 2}, 2.5},
  };
  // Each case is copied because median takes a writable array, while the table is const.
  for (Case c : cases) {
    std::vector<std::int32_t> index(c.values.size());
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(c.values.size());
    const tolvane::Ranks ranks(count);
    EXPECT_PRED_FORMAT2(SameBits, tolvane::median(ranks.low, ranks.high, count, c.values.data(), index.data()),
                        c.expected)
        << c.what;
  }
}

// Each entry becomes deviation / scale if that is strictly larger than what it holds. With scale 1
// the first rises from 1 to 2, the second ties at 1 and the last keeps 5. The second call works on
// the array the first one left.
TEST(Outlyingness, StrictlyLargerRatiosRaiseTheAccumulator) {
  Values o = {1.0, 1.0, 1.0, 0.0, 5.0};
  const Values deviations = {2.0, 1.0, 0.5, 0.0, 0.0};
  tolvane::raise_sample_outlyingness(1.0, deviations.data(), o.data(), 5);
  EXPECT_EQ(o, (Values{2.0, 1.0, 1.0, 0.0, 5.0}));

  // A zero scale: +inf for a positive deviation, NaN (ignored) for a zero one.
  tolvane::raise_sample_outlyingness(0.0, deviations.data(), o.data(), 5);
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(o, (Values{inf, inf, inf, 0.0, 5.0}));

  double point = 0.5;
  // The ratio equals the 0.5 already held, so it does not count as an increase.
  tolvane::raise_point_outlyingness(3.0, 0.0, 0.0, {1.0, 4.0}, point);  // |3 - 1| / 4
  EXPECT_EQ(point, 0.5);
  tolvane::raise_point_outlyingness(3.0, 0.0, 0.0, {3.0, 0.0}, point);  // 0 / 0
  EXPECT_EQ(point, 0.5);
  tolvane::raise_point_outlyingness(3.0, 0.0, 0.0, {1.0, 1.0}, point);
  EXPECT_EQ(point, 2.0);
  tolvane::raise_point_outlyingness(3.0, 0.0, 0.0, {2.5, 0.0}, point);
  EXPECT_EQ(point, inf);
}

// The bound is the smaller of the starting value 1 and the smallest coordinate, found by
// comparisons that a NaN never wins. A bound of 0 or less calls for a shift; one in (0, 1] does
// not, as the coordinates are already positive.
TEST(Frame, BoundShiftAndRestore) {
  struct Case {
    const char* what;
    Values x;
    double bound;
    bool shifts;
  };
  const Case cases[] = {
      {"all above 1", {1.5, 2, 7}, 1.0, false},
      {"smallest in (0, 1]", {3, 0.25, 2}, 0.25, false},
      {"smallest exactly 0", {2.5, 0, 1}, 0.0, true},
      {"smallest -3", {-1, 4, -3}, -3.0, true},
      {"smallest -3.5", {-3.5, 0.5, 2}, -3.5, true},
      {"NaN never becomes the bound", {NAN, 0.5, NAN}, 0.5, false},
  };
  for (const Case& c : cases) {
    const double bound = tolvane::frame_bound(1.0, c.x.data(), static_cast<std::ptrdiff_t>(c.x.size()));
    EXPECT_PRED_FORMAT2(SameBits, bound, c.bound) << c.what;
    EXPECT_EQ(tolvane::frame_shifts(bound), c.shifts) << c.what;
  }
  // The shifted value is v - bound + 1, so the smallest coordinate lands on 1 and the others keep
  // their distance from it: with bound -3, the value 4 becomes 8.
  EXPECT_EQ(tolvane::shift(0.0, 0.0), 1.0);  // a bound of 0 shifts by 1
  EXPECT_EQ(tolvane::shift(0.0, 2.5), 3.5);
  EXPECT_EQ(tolvane::shift(-3.0, -3.0), 1.0);
  EXPECT_EQ(tolvane::shift(-3.0, 4.0), 8.0);
  EXPECT_EQ(tolvane::shift(-3.5, -3.5), 1.0);
  // A coordinate below the rounding unit of its shifted value is lost in the
  // frame (which is why the caller gets a saved copy back, not a reverse shift).
  EXPECT_EQ(tolvane::shift(-1.0, 1e-20), 2.0);
  EXPECT_EQ(tolvane::shift(-3.0, 0.1), 4.1);
}

TEST(Frame, PolarFormOfALevelPoint) {
  EXPECT_PRED_FORMAT2(SameBits, tolvane::polar_angle(2.5, 0.0), 0.0);
  EXPECT_EQ(tolvane::radius(2.5, 0.0), 2.5);
  EXPECT_EQ(tolvane::radius(3.0, 4.0), 5.0);
  EXPECT_PRED_FORMAT2(SameBits, tolvane::projection(2.5, 0.0, 0.7), 2.5 * std::cos(0.7));
}

TEST(Frame, FirstCoordinatesAboveOneAreNeverWritten) {
  // x on a read-only page: a shift or restoration would fault.
  const Values x = {1.1, 3.7, 1.0000000000000002};
  const Values y = {0.3, -2.0, 5.0};
  const depth_test::ReadOnly<double> fixed_x(x);
  std::int32_t n = 3;
  Values dep(3), med(18), mad(18), angle(18);
  // The const_cast changes only the type; the page stays read-only, so writing even an unchanged
  // value back would fault.
  pdsample_(const_cast<double*>(fixed_x.data()), y.data(), &n, dep.data(), med.data(), mad.data(),
            angle.data());
  double d = 0.0;
  double p[2] = {2.0, 1.0};
  pdpoint_(p, const_cast<double*>(fixed_x.data()), y.data(), &n, &d, med.data(), mad.data(),
           angle.data());
  // The point's own first coordinate is above 1 as well, so it too must come back as it was.
  EXPECT_EQ(p[0], 2.0);
}

}  // namespace
