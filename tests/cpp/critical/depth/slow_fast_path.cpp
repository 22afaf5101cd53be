// The fast evaluation against the straightforward one at 300 and 401 points
// (the golden records hold the straightforward path's bits at 600).
#include "fast_path_cases.h"

namespace {

TEST(FastPathLarge, SameBitsAtThreeAndFourHundredPoints) {
  fast_path_test::expect_same_bits(0, 300, 4, 0);
  for (const std::size_t family : {1, 2, 7}) fast_path_test::expect_same_bits(family, 401, 4, 0);
}

}  // namespace
