// quicksort_, called through the exported entry point: the exact permutations
// of hand-traced inputs, then the contract on generated arrays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "order_fixtures.h"
#include "tolvane.h"

namespace {

using order_test::Companions;
using order_test::Generator;
using order_test::Guarded;
using order_test::Values;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// The exported routine takes its count by address, so this wrapper passes the address of its own
// by-value copy and the caller's count cannot change.
void quicksort(std::int32_t n, double* a, std::int32_t* idx) { quicksort_(&n, a, idx); }

// The count comes from a alone. The two vectors must have equal length, because a shorter idx
// would be overrun without any check here.
void quicksort(Values& a, Companions& idx) {
  quicksort(static_cast<std::int32_t>(a.size()), a.data(), idx.data());
}

// Appends whole copies of the pattern until there are at least n values, then cuts the tail. For
// {3, 1, 2} and n = 20, seven copies give 21 values and the cut drops the last 2, which leaves
// seven 3s, seven 1s and six 2s. The pattern must not be empty when n > 0, or the loop never ends.
Values repeated(std::initializer_list<double> pattern, std::size_t n) {
  Values a;
  while (a.size() < n) a.insert(a.end(), pattern);
  a.resize(n);
  return a;
}

TEST(Quicksort, HandTracedPermutations) {
  struct Case {
    const char* what;
    Values a;
    Companions idx;
    Values sorted;
    // Entry k is the companion of the value that ended at position k. For {5, 1, 4, 2, 3} the
    // value 2 started at position 4 and ends at position 2, so the second entry is 4.
    Companions idx_after;
  };
  // Sortedness leaves the order of equal values open, and these cases pin it. Seven equal values
  // keep their companions in order, while eight give {1, 6, 7, 4, 5, 2, 3, 8}: positions 2 and 6
  // trade places, and so do 3 and 7. A change of the insertion cutoff or of the partitioning would
  // therefore show here even if the values still came out sorted.
  const Case cases[] = {
      {"one value", {4.5}, {kMin}, {4.5}, {kMin}},
      {"one insertion stretch of distinct values", {5, 1, 4, 2, 3}, {1, 2, 3, 4, 5},
       {1, 2, 3, 4, 5}, {2, 4, 5, 3, 1}},
      {"one insertion stretch keeps equal values in order", repeated({2, 1}, 6),
       order_test::positions(6), {1, 1, 1, 2, 2, 2}, {2, 4, 6, 1, 3, 5}},
      {"seven equal values: insertion moves nothing", Values(7, 1.0), order_test::positions(7),
       Values(7, 1.0), order_test::positions(7)},
      {"eight equal values: one partition, then insertion", Values(8, 1.0),
       order_test::positions(8), Values(8, 1.0), {1, 6, 7, 4, 5, 2, 3, 8}},
      {"twelve equal values", Values(12, 1.0), order_test::positions(12), Values(12, 1.0),
       {1, 8, 11, 10, 9, 6, 7, 2, 5, 4, 3, 12}},
      {"2, 1 five times", repeated({2, 1}, 10), order_test::positions(10),
       {1, 1, 1, 1, 1, 2, 2, 2, 2, 2}, {10, 8, 4, 2, 6, 9, 5, 7, 3, 1}},
      {"twenty equal values: two levels of partitioning", Values(20, 1.0),
       order_test::positions(20), Values(20, 1.0),
       {1, 16, 14, 15, 17, 12, 18, 19, 13, 10, 11, 2, 5, 3, 4, 6, 9, 7, 8, 20}},
      {"3, 1, 2 repeated to twenty values", repeated({3, 1, 2}, 20), order_test::positions(20),
       {1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3},
       {20, 8, 17, 11, 2, 14, 5, 12, 3, 15, 6, 9, 18, 19, 10, 16, 13, 7, 4, 1}},
      {"companions at the 32-bit extremes come back exactly", {3, 1, 2}, {kMax, kMin, -1},
       {1, 2, 3}, {kMin, -1, kMax}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Values a = c.a;
    Companions idx = c.idx;
    quicksort(a, idx);
    EXPECT_EQ(a, c.sorted);
    EXPECT_EQ(idx, c.idx_after);
  }
}

// n <= 1 must neither write nor read: the arrays are all guard, poisoned in
// the sanitizer build, and out of order, so that any sorting would show.
TEST(Quicksort, CountsBelowTwoTouchNothing) {
  // kMin is the harshest count: negating it or subtracting 1 would overflow 32 bits, so the early
  // return has to come before such arithmetic.
  for (std::int32_t n : {1, 0, -1, -8, kMin}) {
    SCOPED_TRACE("n = " + std::to_string(n));
    Guarded<double> a({}, 3.0);
    Guarded<std::int32_t> idx({}, 9);
    quicksort(n, a.data(), idx.data());
    EXPECT_TRUE(a.guards_intact());
    EXPECT_TRUE(idx.guards_intact());
  }
}

TEST(Quicksort, SortsGeneratedArraysWithCompanionsInStep) {
  Generator gen(order_test::kSeed);
  for (const order_test::Kind& kind : order_test::kinds()) {
    for (std::size_t n : order_test::property_sizes()) {
      SCOPED_TRACE(std::string(kind.name) + ", n = " + std::to_string(n));
      const Values before = kind.make(n, gen);
      Values a = before;
      Companions idx = order_test::positions(n);
      quicksort(a, idx);
      ASSERT_TRUE(std::is_sorted(a.begin(), a.end()));
      // Sorted order alone would accept an array overwritten with one repeated value, so the
      // result is also checked against the input through the companions.
      ASSERT_TRUE(order_test::moved_in_step(before, a.data(), idx.data()));

      // Other companions ride along the same way and change nothing.
      Values again = before;
      const Companions garbage = order_test::garbage_companions(n, gen);
      Companions carried = garbage;
      quicksort(again, carried);
      // Compared by bits because == treats -0.0 and 0.0 as equal and would miss the two trading
      // places.
      ASSERT_TRUE(std::equal(a.begin(), a.end(), again.begin(), [](double x, double y) {
        return order_test::bits(x) == order_test::bits(y);
      }));
      // idx now holds the 1-based starting position of each value, hence the - 1. If idx[0] is 4,
      // the first carried companion must be garbage[3].
      for (std::size_t i = 0; i < n; ++i)
        ASSERT_EQ(carried[i], garbage[idx[i] - 1]) << "position " << i + 1;
    }
  }
}

// Sorted and reverse-sorted inputs long enough for many levels of pending
// stretches.
TEST(Quicksort, LongPresortedInputs) {
  Generator gen(order_test::kSeed);
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "reverse sorted" : "sorted");
    Values before = order_test::sorted_values(200003, gen);
    // The reversal comes before the copy into a, so that before stays the exact input the
    // companions refer to.
    if (reversed) std::reverse(before.begin(), before.end());
    Values a = before;
    Companions idx = order_test::positions(a.size());
    quicksort(a, idx);
    ASSERT_TRUE(std::is_sorted(a.begin(), a.end()));
    ASSERT_TRUE(order_test::moved_in_step(before, a.data(), idx.data()));
  }
}

TEST(Quicksort, DistinctValuesGiveTheUniqueSortingPermutation) {
  Generator gen(order_test::kSeed);
  for (std::size_t n : order_test::property_sizes()) {
    for (int shuffle = 0; shuffle < 5; ++shuffle) {
      SCOPED_TRACE("n = " + std::to_string(n) + ", shuffle " + std::to_string(shuffle));
      Values before(n);
      // The values are 1 apart and therefore distinct; n = 5 gives -2.5, -1.5, -0.5, 0.5 and 1.5.
      for (std::size_t i = 0; i < n; ++i) before[i] = static_cast<double>(i) - 0.5 * static_cast<double>(n);
      std::shuffle(before.begin(), before.end(), gen);
      Companions expected = order_test::positions(n);
      // Sorts the positions by the values they point at. Without ties a single permutation sorts
      // the array, so the instability of std::sort does not matter and the companions can be
      // compared for equality.
      std::sort(expected.begin(), expected.end(),
                [&](std::int32_t p, std::int32_t q) { return before[p - 1] < before[q - 1]; });
      Values a = before;
      Companions idx = order_test::positions(n);
      quicksort(a, idx);
      ASSERT_EQ(idx, expected);
    }
  }
}

TEST(Quicksort, NanStaysInBoundsAndKeepsArraysInStep) {
  for (const order_test::NanCase& c : order_test::nan_cases()) {
    SCOPED_TRACE(c.what);
    // Comparisons with NaN are false, so there is no sorted order to assert. What remains to check
    // is that the guards survive and that the values and companions still match the input.
    Guarded<double> a(c.a, -1.0e300);
    Guarded<std::int32_t> idx(order_test::positions(c.a.size()), kMin);
    quicksort(static_cast<std::int32_t>(c.a.size()), a.data(), idx.data());
    ASSERT_TRUE(a.guards_intact());
    ASSERT_TRUE(idx.guards_intact());
    ASSERT_TRUE(order_test::moved_in_step(c.a, a.data(), idx.data()));
  }
}

}  // namespace
