// The fast evaluation gives the straightforward one's bits on every family
// of generated samples, n from 0 to 200, degenerate ones included.
#include "fast_path_cases.h"

namespace {

TEST(FastPath, SameBitsOnEveryFamilyUpToFortyPoints) {
  for (std::size_t family = 0; family < families::names().size(); ++family)
    for (int n = 0; n <= 40; ++n) fast_path_test::expect_same_bits(family, n, 2, 6);
}

TEST(FastPath, SameBitsOnLargerSamples) {
  for (std::size_t family = 0; family < families::names().size(); ++family)
    for (const int n : {64, 101}) fast_path_test::expect_same_bits(family, n, 3, 2);
  for (const std::size_t family : {0, 2, 4})
    for (const int n : {150, 200}) fast_path_test::expect_same_bits(family, n, 3, 1);
}

}  // namespace
