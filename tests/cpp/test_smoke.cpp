/*
 * Calls select_ once and checks only the returned value, 3.0.
 */
#include <gtest/gtest.h>
#include "tolvane.h"
TEST(Smoke, SelectWorkedExample) {
  double a[] = {5, 1, 4, 2, 3};
  int32_t idx[] = {1, 2, 3, 4, 5};
  int32_t k = 3, n = 5;
  EXPECT_EQ(select_(&k, &n, a, idx), 3.0);
}
