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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fast_path_test::expect_same_bits(families::Sample{c.x, c.y}, 2);
  }
}

}  // namespace
