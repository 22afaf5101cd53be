// Storage starvation: each heap request of a depth routine's call is refused
// in turn, in a child process, and every time the process must end with the
// allocation-failure text and status 1 while the caller's arrays stay as they
// were, byte for byte.  The positions come from the call itself: a first,
// unrefused call counts its requests through the interposed allocator below.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "child_process.h"
#include "tolvane.h"

namespace {

// What the interposed malloc does while armed: it counts the requests and
// refuses the one at position refuse_at (from 1; 0 refuses none), as a heap
// without memory does, with a null block and errno ENOMEM.
// Plain values: the test runs on one thread, and the interposed malloc must
// not call into instrumented code.
struct HeapWatch {
  bool armed = false;
  long requests = 0;
  long refuse_at = 0;
};
HeapWatch watch;

}  // namespace

// The allocator behind this one: the C library's, or in the sanitizer build
// the sanitizer's, which replaces the C library's for the whole process.
extern "C" {
#if TOLVANE_SANITIZED
void* __interceptor_malloc(std::size_t size);
#define TOLVANE_NEXT_MALLOC __interceptor_malloc
#else
void* __libc_malloc(std::size_t size);
#define TOLVANE_NEXT_MALLOC __libc_malloc
#endif

// The sanitizer's own start-up asks for storage before its shadow memory
// exists, so this function must not be instrumented.
__attribute__((no_sanitize_address)) void* malloc(std::size_t size) {
  if (watch.armed && ++watch.requests == watch.refuse_at) {
    errno = ENOMEM;
    return nullptr;
  }
  return TOLVANE_NEXT_MALLOC(size);
}
}  // extern "C"

namespace {

using child_test::ChildOutcome;
using child_test::run_in_child;

constexpr const char* kAllocationFailedText =
    "Operating system error: Cannot allocate memory\nMemory allocation failed\n";

// Runs call with the watch armed, refusing the request at refuse_at; returns
// how many requests it made.
template <typename Call>
long watched(long refuse_at, Call&& call) {
  watch.requests = 0;
  watch.refuse_at = refuse_at;
  watch.armed = true;
  call();
  watch.armed = false;
  return watch.requests;
}

// Caller arrays in memory shared with the child, so the parent sees what the
// child left in them; and a private copy of their bytes before the call.
class CallerArrays {
 public:
  explicit CallerArrays(std::size_t doubles)
      : size_(doubles * sizeof(double)),
        data_(static_cast<double*>(mmap(nullptr, size_, PROT_READ | PROT_WRITE,
                                        MAP_SHARED | MAP_ANONYMOUS, -1, 0))) {
    if (data_ == MAP_FAILED) data_ = nullptr;
  }
  ~CallerArrays() {
    if (data_ != nullptr) munmap(data_, size_);
  }
  CallerArrays(const CallerArrays&) = delete;
  CallerArrays& operator=(const CallerArrays&) = delete;

  double* at(std::size_t offset) const { return data_ + offset; }
  bool mapped() const { return data_ != nullptr; }
  std::vector<unsigned char> bytes() const {
    const auto* first = reinterpret_cast<const unsigned char*>(data_);
    return {first, first + size_};
  }

 private:
  std::size_t size_;
  double* data_;
};

::testing::AssertionResult same_bytes(const std::vector<unsigned char>& now,
                                      const std::vector<unsigned char>& before) {
  for (std::size_t i = 0; i < now.size(); ++i)
    if (now[i] != before[i])
      return ::testing::AssertionFailure()
             << "byte " << i << " of the caller's arrays (double " << i / sizeof(double) + 1
             << ") changed";
  return ::testing::AssertionSuccess();
}

// Samples whose first coordinates would be shifted (some are 0 or below),
// with signed zeros, subnormals and a huge value, so that any write before
// the last request shows as a changed byte.
struct Sample {
  const char* what;
  std::vector<double> x, y;
  double p[2];
};

std::vector<Sample> samples() {
  const double tiny = std::numeric_limits<double>::denorm_min();
  return {
      {"one point", {-0.0}, {2.5}, {-1.0, 0.5}},
      {"two points", {0.1, -2.5}, {-0.0, 3.0}, {0.3, tiny}},
      {"six points", {0.1, -0.0, -2.5, tiny, 3.0, -7.25}, {1.0, 1.0, -1e300, 0.5, 2.0, -0.0},
       {-3.5, 0.25}},
  };
}

// Refuses every request of the call in turn.  layout gives the number of
// doubles of the caller's arrays, fill writes them, call makes the call on
// them; each refused call must stop with the allocation-failure text and
// leave every byte of those arrays as it was.
template <typename Fill, typename Call>
void refuse_each_request(std::size_t doubles, Fill&& fill, Call&& call) {
  CallerArrays arrays(doubles);
  ASSERT_TRUE(arrays.mapped()) << "mmap: " << std::strerror(errno);
  fill(arrays);
  const long requests = watched(0, [&] { call(arrays); });
  ASSERT_GT(requests, 0) << "the call asked the heap for nothing";
  std::printf("  %ld heap requests, each refused in turn\n", requests);
  for (long position = 1; position <= requests; ++position) {
    SCOPED_TRACE("request " + std::to_string(position) + " of " + std::to_string(requests));
    fill(arrays);
    const std::vector<unsigned char> before = arrays.bytes();
    const ChildOutcome outcome = run_in_child([&] { watched(position, [&] { call(arrays); }); });
    EXPECT_TRUE(child_test::exited_with(outcome, 1));
    EXPECT_EQ(outcome.output, kAllocationFailedText);
    EXPECT_TRUE(same_bytes(arrays.bytes(), before));
  }
}

// Outputs start as a pattern no routine writes.
void fill_pattern(double* first, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) first[i] = -0.0625 * static_cast<double>(i + 1);
}

TEST(StorageStarvation, SampleDepthStopsAtEveryRequestBeforeTouchingItsArguments) {
  for (const Sample& s : samples()) {
    SCOPED_TRACE(s.what);
    const std::int32_t n = static_cast<std::int32_t>(s.x.size());
    const std::size_t size = s.x.size();
    const std::size_t rows = 2 * size * size;
    // x, y, dep, med, mad, angle
    const auto fill = [&](const CallerArrays& a) {
      std::memcpy(a.at(0), s.x.data(), size * sizeof(double));
      std::memcpy(a.at(size), s.y.data(), size * sizeof(double));
      fill_pattern(a.at(2 * size), size + 3 * rows);
    };
    const auto call = [&](const CallerArrays& a) {
      pdsample_(a.at(0), a.at(size), &n, a.at(2 * size), a.at(3 * size), a.at(3 * size + rows),
                a.at(3 * size + 2 * rows));
    };
    refuse_each_request(3 * size + 3 * rows, fill, call);
  }
}

TEST(StorageStarvation, PointDepthStopsAtEveryRequestBeforeTouchingItsArguments) {
  for (const Sample& s : samples()) {
    SCOPED_TRACE(s.what);
    const std::int32_t n = static_cast<std::int32_t>(s.x.size());
    const std::size_t size = s.x.size();
    const std::size_t rows = 2 * size * size;
    // The sample's own table, from a call that is not starved.
    std::vector<double> x = s.x, dep(size), med(rows), mad(rows), angle(rows);
    pdsample_(x.data(), s.y.data(), &n, dep.data(), med.data(), mad.data(), angle.data());
    // p, x, y, dep, med, mad, angle
    const auto fill = [&](const CallerArrays& a) {
      std::memcpy(a.at(0), s.p, sizeof s.p);
      std::memcpy(a.at(2), s.x.data(), size * sizeof(double));
      std::memcpy(a.at(2 + size), s.y.data(), size * sizeof(double));
      fill_pattern(a.at(2 + 2 * size), 1);
      std::memcpy(a.at(3 + 2 * size), med.data(), rows * sizeof(double));
      std::memcpy(a.at(3 + 2 * size + rows), mad.data(), rows * sizeof(double));
      std::memcpy(a.at(3 + 2 * size + 2 * rows), angle.data(), rows * sizeof(double));
    };
    const auto call = [&](const CallerArrays& a) {
      pdpoint_(a.at(0), a.at(2), a.at(2 + size), &n, a.at(2 + 2 * size), a.at(3 + 2 * size),
               a.at(3 + 2 * size + rows), a.at(3 + 2 * size + 2 * rows));
    };
    refuse_each_request(3 + 2 * size + 3 * rows, fill, call);
  }
}

}  // namespace
