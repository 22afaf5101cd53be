// The sample kept sorted by cheap projection as the direction turns: after
// every turn, small steps and reversals alike, the positions hold each point
// once, with its own cheap projection, in ascending order; ties and sizes
// that leave a remainder after the lane-parallel steps included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "critical/depth/fast/sorted_sample.h"
#include "sample_families.h"

namespace {

using tolvane::fast::SortedSample;

TEST(SortedSample, StaysSortedAndWholeAsTheDirectionTurns) {
  // Gaussian, integer grid (many ties), duplicates, collinear.
  for (const std::size_t family : {0, 2, 3, 5}) {
    for (const int n : {1, 2, 3, 5, 16, 17, 18, 19, 33, 64}) {
      SCOPED_TRACE(families::names()[family] + " n=" + std::to_string(n));
      const families::Sample s = families::generate(family, n, 11);
      std::vector<double> x(n), y(n), cheap(n);
      std::vector<std::int32_t> point(n);
      SortedSample sorted(s.x.data(), s.y.data(), n, {x.data(), y.data(), cheap.data(), point.data()});
      std::vector<double> turns;
      for (int k = 0; k <= 400; ++k) turns.push_back(-1.5707963267948966 + k * 0.00785);
      for (const double theta : {1.5, -1.5, 0.0, 0.0, 1e-300, -0.7}) turns.push_back(theta);
      for (const double theta : turns) {
        sorted.turn_to(theta);
        std::vector<std::int32_t> seen(point.begin(), point.end());
        std::sort(seen.begin(), seen.end());
        for (int i = 0; i < n; ++i) ASSERT_EQ(seen[i], i) << "theta " << theta;
        for (int k = 0; k < n; ++k) {
          const std::int32_t i = point[k];
          ASSERT_EQ(cheap[k], tolvane::fast::cheap_projection(s.x[i], s.y[i], sorted.cosine(),
                                                                sorted.sine()))
              << "theta " << theta << " position " << k;
          ASSERT_EQ(x[k], s.x[i]);
          ASSERT_EQ(y[k], s.y[i]);
          if (k > 0) {
            ASSERT_LE(cheap[k - 1], cheap[k]) << "theta " << theta << " position " << k;
          }
        }
      }
    }
  }
}

}  // namespace
