// The fast evaluation gives the straightforward one's bits on every family
// of generated samples, n from 0 to 200, degenerate ones included.
#include <cmath>
#include <limits>

#include "fast_path_cases.h"

namespace {

TEST(FastPath, SameBitsOnEveryFamilyUpToFortyPoints) {
  for (std::size_t family = 0; family < families::names().size(); ++family)
    for (int n = 0; n <= 40; ++n) fast_path_test::expect_same_bits(family, n, 2, 6);
}

TEST(FastPath, SameBitsOnSamplesFarFromUnitScale) {
  // Offsets beyond single precision's comfortable range, both ways, and a
  // sample spread over both scales at once.
  for (const double scale : {1e40, 1e-40}) {
    for (const std::size_t family : {0, 2}) {
      families::Sample s = families::generate(family, 30, 4);
      for (double& v : s.x) v *= scale;
      for (double& v : s.y) v *= scale;
      SCOPED_TRACE(families::names()[family] + " scaled by " + std::to_string(scale));
      fast_path_test::expect_same_bits(s, 3);
    }
  }
  families::Sample mixed = families::generate(0, 30, 5);
  for (std::size_t i = 0; i < mixed.x.size(); i += 2) {
    mixed.x[i] *= 1e-35;
    mixed.y[i] *= 1e-35;
  }
  SCOPED_TRACE("half the points scaled by 1e-35");
  fast_path_test::expect_same_bits(mixed, 3);
}

TEST(FastPath, SameBitsOnLargerSamples) {
  for (std::size_t family = 0; family < families::names().size(); ++family)
    for (const int n : {64, 101}) fast_path_test::expect_same_bits(family, n, 3, 2);
  for (const std::size_t family : {0, 2, 4})
    for (const int n : {150, 200}) fast_path_test::expect_same_bits(family, n, 3, 1);
}

}  // namespace

namespace {

TEST(FastPath, SameBitsWhereTheErrorBoundsCannotHold) {
  // Infinite, NaN and huge coordinates send the whole call the
  // straightforward way; the results must not tell.
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    std::vector<double> x, y;
  };
  const Case cases[] = {
      {"huge", {1e200, 2e200, -1e200, 3e199, 5e199}, {1, 2, 3, 4, 5}},
      {"infinite", {1, kInf, 2, 3, 0.5}, {1, 2, 3, 4, 5}},
      {"NaN", {1, std::nan(""), 2, 3, 0.5, 4}, {1, 2, 3, -4, 5, 0}},
      // Projections that underflow to zeros of either sign, and squares
      // that underflow, inside the bounds.
      {"subnormal", {3e-320, 5e-321, 1e-319, 7e-320, 2e-320, 4e-320}, {1e-320, -3e-320, 0, 2e-320, -0.0, 5e-321}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fast_path_test::expect_same_bits(families::Sample{c.x, c.y}, 2);
  }
}

}  // namespace

namespace {

TEST(FastPath, SameBitsWhenMoreDeviationsTieWithTheScaleThanABandHolds) {
  // 21 points on the median and 50 on either side at the same distance: along
  // every direction but the vertical, 100 deviations equal the MAD, far more
  // than a band takes, so the evaluation goes the straightforward way.
  families::Sample s;
  for (int i = 0; i < 121; ++i) {
    s.x.push_back(i < 21 ? 0.0 : i % 2 == 0 ? 1.0 : -1.0);
    s.y.push_back(0.0);
  }
  fast_path_test::expect_same_bits(s, 3);
}

TEST(FastPath, TableRowsOutsideTheCheapCosinesReachGetTheExactRatio) {
  // pdpoint_ reads the caller's table as it stands: a direction far outside
  // [-pi/2, pi/2], a NaN median, a negative or zero scale.
  const families::Sample s = families::generate(0, 12, 5);
  auto reference = fast_path_test::sample_outputs(s, tolvane::Path::straightforward);
  reference.angle[3] = 10.0;
  reference.med[7] = std::nan("");
  reference.mad[11] = -0.5;
  reference.mad[13] = 0.0;
  const tolvane::DirectionTableView table{reference.angle.data(), reference.med.data(),
                                          reference.mad.data()};
  for (const auto& [px, py] : families::further_points(s, 12)) {
    double results[2];
    for (const tolvane::Path path : {tolvane::Path::straightforward, tolvane::Path::fast}) {
      double p[2] = {px, py};
      std::vector<double> x = s.x;
      tolvane::point_depth(p, x.data(), s.y.data(), 12, results[path == tolvane::Path::fast],
                           table, path);
    }
    EXPECT_PRED_FORMAT2(depth_test::SameBits, results[1], results[0]) << px << ", " << py;
  }
}

}  // namespace
