// The fast evaluation against the straightforward one at 300 to 600 points.
#include "fast_path_cases.h"

namespace {

TEST(FastPathLarge, SameBitsFromThreeToSixHundredPoints) {
  for (const int n : {300, 600}) fast_path_test::expect_same_bits(0, n, 4, 0);
  for (const std::size_t family : {1, 2, 7}) fast_path_test::expect_same_bits(family, 401, 4, 0);
}

}  // namespace
