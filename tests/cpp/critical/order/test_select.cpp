// select_, called through the exported entry point: the exact rearrangements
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

// k is a 1-based rank, from 1 to n. Both numbers are passed by address, as the exported routine
// expects.
double select(std::int32_t k, std::int32_t n, double* a, std::int32_t* idx) {
  return select_(&k, &n, a, idx);
}

// Rearranges the caller's arrays in place, so a second call starts from what the first one left.
// The count is taken from a, and idx must be as long.
double select(std::int32_t k, Values& a, Companions& idx) {
  return select(k, static_cast<std::int32_t>(a.size()), a.data(), idx.data());
}

// One call of a sequence on the same arrays, and what it must leave.
struct Step {
  std::int32_t k;
  double result;
  // The entire array after the call, not just position k, so that values the contract leaves
  // unordered are pinned too.
  Values a;
  Companions idx;
};

struct Case {
  const char* what;
  Values a;
  Companions idx;
  // Run in order on the same arrays; each step's expected state is the next step's input.
  std::vector<Step> steps;
};

TEST(Select, HandTracedRearrangements) {
  // The two worked examples share an input and differ in rank. For k = 5 the front stays as {3, 2,
  // 1}, since the call owes order only relative to position k. In the case with two steps, the
  // first call happens to leave 4 at position 4, so the second must change nothing. With eight
  // equal values positions 2 and 6 trade places, as do 3 and 7; in the last case this moves kMax
  // to position 3 and -7 to position 7, while the first trade swaps two kMin and is invisible.
  const Case cases[] = {
      {"worked example, k = 3", {5, 1, 4, 2, 3}, {1, 2, 3, 4, 5},
       {{3, 3.0, {1, 2, 3, 4, 5}, {2, 4, 5, 3, 1}}}},
      {"worked example, k = 5", {5, 1, 4, 2, 3}, {1, 2, 3, 4, 5},
       {{5, 5.0, {3, 2, 1, 4, 5}, {5, 4, 2, 3, 1}}}},
      {"one value: nothing compared or moved", {-2.5}, {kMin}, {{1, -2.5, {-2.5}, {kMin}}}},
      {"two values, smaller wanted", {2, 1}, {1, 2}, {{1, 1.0, {1, 2}, {2, 1}}}},
      {"two values, larger wanted", {2, 1}, {1, 2}, {{2, 2.0, {1, 2}, {2, 1}}}},
      {"two values in order stay", {1, 2}, {1, 2}, {{1, 1.0, {1, 2}, {1, 2}}}},
      {"two equal values are not exchanged", {4, 4}, {1, 2}, {{2, 4.0, {4, 4}, {1, 2}}}},
      {"three values", {3, 1, 2}, {1, 2, 3}, {{2, 2.0, {1, 2, 3}, {2, 3, 1}}}},
      {"descending", {9, 8, 7, 6, 5, 4, 3, 2, 1}, {1, 2, 3, 4, 5, 6, 7, 8, 9},
       {{3, 3.0, {1, 2, 3, 4, 5, 8, 6, 7, 9}, {9, 8, 7, 6, 5, 2, 4, 3, 1}}}},
      {"eight equal values are exchanged among themselves", Values(8, 7.0),
       {1, 2, 3, 4, 5, 6, 7, 8}, {{4, 7.0, Values(8, 7.0), {1, 6, 7, 4, 5, 2, 3, 8}}}},
      {"k = 3 then k = 4 on the same arrays", {6, 1, 5, 2, 4, 3}, {1, 2, 3, 4, 5, 6},
       {{3, 3.0, {2, 1, 3, 4, 5, 6}, {4, 2, 6, 5, 3, 1}},
        {4, 4.0, {2, 1, 3, 4, 5, 6}, {4, 2, 6, 5, 3, 1}}}},
      {"companions at the 32-bit extremes come back exactly", {5, 1, 4, 2, 3},
       {kMin, kMax, 0, -1, 12345},
       {{3, 3.0, {1, 2, 3, 4, 5}, {kMax, -1, 12345, 0, kMin}}}},
      {"extreme companions of equal values", Values(8, 7.0),
       {kMax, kMin, -7, 0, 1, kMin, kMax, -1},
       {{4, 7.0, Values(8, 7.0), {kMax, kMin, kMax, 0, 1, kMin, -7, -1}}}},
  };
  for (const Case& c : cases) {
    // Copied once per case, outside the step loop; a copy per step would lose the arrangement that
    // the next step has to start from.
    Values a = c.a;
    Companions idx = c.idx;
    for (const Step& step : c.steps) {
      SCOPED_TRACE(std::string(c.what) + ", k = " + std::to_string(step.k));
      EXPECT_EQ(select(step.k, a, idx), step.result);
      EXPECT_EQ(a, step.a);
      EXPECT_EQ(idx, step.idx);
    }
  }
}

// The contract of one call with rank k on arrays that were `before` when the
// companions were set to positions: the k-th smallest is returned and stands
// at k, the smaller ones before it, the larger after, everything in step.
void expect_kth_in_place(std::int32_t k, const Values& before, const Values& sorted,
                         const Values& a, const Companions& idx, double result) {
  // Compared by value, because sorted may hold equal zeros of different sign in another order. The
  // next check uses bits, since the result must be the very element standing at k.
  EXPECT_EQ(result, sorted[k - 1]);
  EXPECT_EQ(order_test::bits(result), order_test::bits(a[k - 1]));
  // Equal values may stand on both sides of position k, so neither loop demands strict inequality.
  // For k = 3 this one covers indices 0 and 1, and the next starts at index 3.
  for (std::int32_t i = 0; i < k - 1; ++i) ASSERT_LE(a[i], a[k - 1]) << "position " << i + 1;
  for (std::size_t i = k; i < a.size(); ++i) ASSERT_GE(a[i], a[k - 1]) << "position " << i + 1;
  EXPECT_TRUE(order_test::moved_in_step(before, a.data(), idx.data()));
}

// Every rank for small arrays, the telling ones for large.
std::vector<std::int32_t> ranks_to_try(std::size_t size, Generator& gen) {
  const auto n = static_cast<std::int32_t>(size);
  std::vector<std::int32_t> ks;
  // Up to 40 values every rank is tried. A size of 0 gives an empty list, so the callers make no
  // call for it.
  if (n <= 40) {
    for (std::int32_t k = 1; k <= n; ++k) ks.push_back(k);
  } else {
    // n / 2 and n / 2 + 1 are the two median ranks of an even count, 50 and 51 for n = 100; for an
    // odd count the second is the middle, 21 for n = 41. A random rank that repeats one of the
    // others does no harm.
    ks = {1, 2, n / 2, n / 2 + 1, n - 1, n,
          1 + static_cast<std::int32_t>(order_test::below(gen, static_cast<std::uint32_t>(n)))};
  }
  return ks;
}

TEST(Select, KthSmallestInPlaceOnGeneratedArrays) {
  Generator gen(order_test::kSeed);
  for (const order_test::Kind& kind : order_test::kinds()) {
    for (std::size_t n : order_test::property_sizes()) {
      const Values before = kind.make(n, gen);
      // std::sort supplies the expected order statistics independently of the routine under test.
      Values sorted = before;
      std::sort(sorted.begin(), sorted.end());
      for (std::int32_t k : ranks_to_try(n, gen)) {
        SCOPED_TRACE(std::string(kind.name) + ", n = " + std::to_string(n) +
                     ", k = " + std::to_string(k));
        // Taken afresh for each rank, so that no call profits from the arrangement an earlier rank
        // left behind.
        Values a = before;
        Companions idx = order_test::positions(n);
        const double result = select(k, a, idx);
        // The ASSERT checks in the helper leave only the helper; this wrapper makes such a failure
        // end the test as well.
        ASSERT_NO_FATAL_FAILURE(expect_kth_in_place(k, before, sorted, a, idx, result));
        if (k < static_cast<std::int32_t>(n)) {
          // The next rank on the arrays as this call left them, as an even
          // count's median takes it.
          const double next = select(k + 1, a, idx);
          // Checked against the original before, not the array after the first call: idx was not
          // reset, so it records the moves of both calls together.
          ASSERT_NO_FATAL_FAILURE(expect_kth_in_place(k + 1, before, sorted, a, idx, next));
        }
      }
    }
  }
}

TEST(Select, CompanionContentHasNoEffectAndComesBackExactly) {
  Generator gen(order_test::kSeed);
  for (const order_test::Kind& kind : order_test::kinds()) {
    for (std::size_t n : order_test::property_sizes()) {
      const Values before = kind.make(n, gen);
      for (std::int32_t k : ranks_to_try(n, gen)) {
        SCOPED_TRACE(std::string(kind.name) + ", n = " + std::to_string(n) +
                     ", k = " + std::to_string(k));
        Values by_position = before;
        Companions moves = order_test::positions(n);
        // The baseline run starts from positions, so moves ends up as a map of the rearrangement:
        // moves[i] is the 1-based place that the value now at index i came from. The second run
        // must follow the same map whatever its companions hold.
        const double expected = select(k, by_position, moves);

        Values a = before;
        const Companions garbage = order_test::garbage_companions(n, gen);
        Companions idx = garbage;
        EXPECT_EQ(order_test::bits(select(k, a, idx)), order_test::bits(expected));
        ASSERT_TRUE(std::equal(a.begin(), a.end(), by_position.begin(),
                               [](double x, double y) {
                                 return order_test::bits(x) == order_test::bits(y);
                               }))
            << "the companions changed the rearrangement";
        for (std::size_t i = 0; i < n; ++i)
          ASSERT_EQ(idx[i], garbage[moves[i] - 1]) << "position " << i + 1;
      }
    }
  }
}

// With NaNs the result is no defined order statistic, but the call returns,
// stays inside the arrays and keeps them a permutation in step.
TEST(Select, NanStaysInBoundsAndKeepsArraysInStep) {
  for (const order_test::NanCase& c : order_test::nan_cases()) {
    const auto n = static_cast<std::int32_t>(c.a.size());
    for (std::int32_t k = 1; k <= n; ++k) {
      SCOPED_TRACE(c.what + ", k = " + std::to_string(k));
      Guarded<double> a(c.a, -1.0e300);
      Guarded<std::int32_t> idx(order_test::positions(c.a.size()), kMin);
      const double result = select(k, n, a.data(), idx.data());
      ASSERT_TRUE(a.guards_intact());
      ASSERT_TRUE(idx.guards_intact());
      // By bits, because the selected element may be a NaN, which compares unequal even to itself.
      EXPECT_EQ(order_test::bits(result), order_test::bits(a.data()[k - 1]));
      ASSERT_TRUE(order_test::moved_in_step(c.a, a.data(), idx.data()));
    }
  }
}

}  // namespace
