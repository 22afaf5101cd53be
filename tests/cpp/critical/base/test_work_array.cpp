// The working-storage rule: null for nothing, writable blocks otherwise, and
// the two process stops, alone and through the depth routines, which must
// stop before touching any argument.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "child_process.h"
#include "critical/base/work_array.h"
#include "platform_memory.h"
#include "tolvane.h"

namespace {

using child_test::ChildOutcome;
using child_test::run_in_child;

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
// The largest byte count an object can have here: 2^63 - 1 on 64-bit
// platforms, 2^31 - 1 on 32-bit ones.
constexpr std::int64_t kLargestBytes = PTRDIFF_MAX;

// Refused address space cannot be tested under AddressSanitizer: its shadow
// memory reserves terabytes up front, and it aborts on a refused request
// instead of letting malloc return null.
constexpr const char* kNoRefusalUnderSanitizer =
    "AddressSanitizer reserves huge address space and aborts instead of returning null";

constexpr const char* kNoAddressSpaceLimit =
    "the address space of this process cannot be capped here";

struct Stop {
  std::string text;
  int status;
};
const Stop kNegativeAmount{"Runtime error: Attempt to allocate a negative amount of memory.\n", 2};
// With the C library's text for ENOMEM: glibc's, or that of the Windows C
// runtime in use (Microsoft's says "Not enough space", Wine's as glibc).
#ifdef _WIN32
const Stop kAllocationFailed{
    "Operating system error: " + std::string(std::strerror(ENOMEM)) + "\nMemory allocation failed\n",
    1};
#else
const Stop kAllocationFailed{
    "Operating system error: Cannot allocate memory\nMemory allocation failed\n", 1};
#endif

::testing::AssertionResult stopped_with(const ChildOutcome& outcome, const Stop& stop) {
  ::testing::AssertionResult exited = child_test::exited_with(outcome, stop.status);
  if (!exited) return exited;
  if (outcome.output != child_test::as_written(stop.text))
    return ::testing::AssertionFailure() << "standard error held\n"
                                         << outcome.output << "instead of\n"
                                         << stop.text;
  return ::testing::AssertionSuccess();
}

// Caller arrays that a child writes into and the parent still reads.
class SharedDoubles {
 public:
  explicit SharedDoubles(std::size_t count) : pages_(count * sizeof(double)) {}
  double* data() const { return static_cast<double*>(pages_.data()); }

 private:
  child_test::SharedPages pages_;
};

// Bitwise comparison of a caller array with what it held before the call.
::testing::AssertionResult untouched(const char* what, const double* now, const double* before,
                                     std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (std::memcmp(&now[i], &before[i], sizeof(double)) != 0)
      return ::testing::AssertionFailure()
             << what << "[" << i + 1 << "] became " << now[i] << " (was " << before[i] << ")";
  return ::testing::AssertionSuccess();
}

TEST(WorkArray, CountsBelowOneObtainNothing) {
  for (std::int64_t count : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{-11585},
                             std::numeric_limits<std::int64_t>::min()}) {
    SCOPED_TRACE("count " + std::to_string(count));
    EXPECT_EQ(tolvane::obtain_block(count, sizeof(double)), nullptr);
    EXPECT_EQ(tolvane::WorkArray<double>(count).data(), nullptr);
    EXPECT_EQ(tolvane::WorkArray<std::int32_t>(count).data(), nullptr);
  }
}

// Every element is written and read back; the sanitizer build also catches a
// block shorter than count elements.
template <typename T>
void expect_writable(std::int64_t count) {
  const tolvane::WorkArray<T> array(count);
  ASSERT_NE(array.data(), nullptr);
  for (std::ptrdiff_t i = 0; i < count; ++i) array[i] = static_cast<T>(count - i);
  for (std::ptrdiff_t i = 0; i < count; ++i) ASSERT_EQ(array[i], static_cast<T>(count - i));
}

TEST(WorkArray, PositiveCountsGiveWritableStorage) {
  for (std::int64_t count : {1, 2, 7, 4096, 1 << 21}) {
    SCOPED_TRACE("count " + std::to_string(count));
    expect_writable<double>(count);
    expect_writable<std::int32_t>(count);
  }
}

TEST(WorkArray, UnrepresentableByteCountStopsWithTheNegativeAmountText) {
  const struct {
    const char* what;
    std::int64_t count;
    std::size_t element_size;
  } cases[] = {
      {"a quarter of the 64-bit range of doubles", kInt64Max / 4, sizeof(double)},
      {"the first double count past the byte range", kLargestBytes / 8 + 1, sizeof(double)},
      {"the first 32-bit integer count past it", kLargestBytes / 4 + 1, sizeof(std::int32_t)},
      {"the largest count", kInt64Max, sizeof(double)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ChildOutcome outcome =
        run_in_child([&] { tolvane::obtain_block(c.count, c.element_size); });
    EXPECT_TRUE(stopped_with(outcome, kNegativeAmount));
  }
}

TEST(WorkArray, RefusedRequestStopsWithTheAllocationFailureText) {
  if (TOLVANE_SANITIZED) GTEST_SKIP() << kNoRefusalUnderSanitizer;
  const struct {
    const char* what;
    std::int64_t count;
    std::size_t address_headroom;  // 0: no limit
  } cases[] = {
      // Representable, so it must reach the heap, which cannot grant it.
      {"the largest representable byte count", kLargestBytes / 8, 0},
      {"64 MB under an address-space limit of a few MB more than in use", 8 << 20, 4 << 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.address_headroom != 0 && !platform_memory::kCanLimitAddressSpace) {
      std::printf("skipped: %s: %s\n", c.what, kNoAddressSpaceLimit);
      continue;
    }
    const ChildOutcome outcome = run_in_child([&] {
      if (c.address_headroom != 0) platform_memory::limit_address_space(c.address_headroom);
      tolvane::obtain_block(c.count, sizeof(double));
    });
    EXPECT_TRUE(stopped_with(outcome, kAllocationFailed));
  }
}

// 2n^2 doubles for n = 2147483647 are more bytes than 64 bits can count.
TEST(WorkArray, PointDepthOfAnUnsupportedSizeStopsBeforeTouchingItsArguments) {
  SharedDoubles shared(2 + 4 + 1);
  ASSERT_NE(shared.data(), nullptr);
  double* const p = shared.data();
  double* const x = p + 2;
  double* const dep = x + 4;
  const double p_before[] = {-3.5, 2.0};
  const double x_before[] = {-1.0, 0.5, 2.0, -7.25};
  const double dep_before[] = {-123.0};
  std::memcpy(p, p_before, sizeof p_before);
  std::memcpy(x, x_before, sizeof x_before);
  std::memcpy(dep, dep_before, sizeof dep_before);
  const double y[] = {1.0, 2.0, 3.0, 4.0};
  const double table[] = {0.0, 0.0};
  const std::int32_t n = std::numeric_limits<std::int32_t>::max();

  const ChildOutcome outcome = run_in_child([&] { pdpoint_(p, x, y, &n, dep, table, table, table); });
  EXPECT_TRUE(stopped_with(outcome, kNegativeAmount));
  EXPECT_TRUE(untouched("p", p, p_before, 2));
  EXPECT_TRUE(untouched("x", x, x_before, 4));
  EXPECT_TRUE(untouched("dep", dep, dep_before, 1));
}

// n = 2000: the (n-1)^2-double work arrays (about 32 MB) cannot be had under
// the limit, after the smaller ones were obtained.  x has negative values, so
// a routine that shifted x before obtaining everything would show it.
TEST(WorkArray, SampleDepthWhoseStorageIsRefusedStopsBeforeTouchingItsArguments) {
  if (TOLVANE_SANITIZED) GTEST_SKIP() << kNoRefusalUnderSanitizer;
  if (!platform_memory::kCanLimitAddressSpace) GTEST_SKIP() << kNoAddressSpaceLimit;
  constexpr std::int32_t n = 2000;
  constexpr std::size_t rows = 2 * std::size_t{n} * n;
  constexpr std::size_t watched_rows = 4096;
  constexpr double sentinel = -0.0625;
  SharedDoubles shared(3 * std::size_t{n} + 3 * rows);
  ASSERT_NE(shared.data(), nullptr);
  double* const x = shared.data();
  double* const y = x + n;
  double* const dep = y + n;
  double* const med = dep + n;
  double* const mad = med + rows;
  double* const angle = mad + rows;
  std::vector<double> x_before(n), dep_before(n, sentinel), rows_before(watched_rows, sentinel);
  for (std::int32_t i = 0; i < n; ++i) {
    x_before[i] = 0.25 * (i % 37) - 4.0;
    x[i] = x_before[i];
    y[i] = 0.5 * (i % 11);
    dep[i] = sentinel;
  }
  for (double* column : {med, mad, angle}) std::fill(column, column + watched_rows, sentinel);

  const ChildOutcome outcome = run_in_child([&] {
    platform_memory::limit_address_space(40 << 20);
    pdsample_(x, y, &n, dep, med, mad, angle);
  });
  EXPECT_TRUE(stopped_with(outcome, kAllocationFailed));
  EXPECT_TRUE(untouched("x", x, x_before.data(), n));
  EXPECT_TRUE(untouched("dep", dep, dep_before.data(), n));
  EXPECT_TRUE(untouched("med", med, rows_before.data(), watched_rows));
  EXPECT_TRUE(untouched("mad", mad, rows_before.data(), watched_rows));
  EXPECT_TRUE(untouched("angle", angle, rows_before.data(), watched_rows));
}

}  // namespace
