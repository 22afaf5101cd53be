// Shared pieces of the depth tests: bit-exact comparison, read-only arrays
// for arguments that must never be written, calls of the exported routines on
// vectors, and the generated sample families.
#ifndef TOLVANE_TESTS_DEPTH_SAMPLES_H
#define TOLVANE_TESTS_DEPTH_SAMPLES_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "depth_oracle.h"
#include "platform_memory.h"
#include "tolvane.h"

namespace depth_test {

using oracle::Values;

// Carries inputs from the sample families through the C entry points and back into forms the
// assertions can compare with the oracle. The table that call_pdsample collects has the oracle's
// own Table type, so it can be handed straight to call_pdpoint. Arguments that must stay untouched
// go through ReadOnly; x and the point are passed as private writable copies and returned, so
// their state after the call can be tested too.
inline std::uint64_t bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

inline std::string show(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g (%a)", v, v);
  return text;
}

// Equal bit patterns: tells +0.0 from -0.0 and compares NaNs by payload.
inline ::testing::AssertionResult SameBits(const char* actual_text, const char* expected_text,
                                           double actual, double expected) {
  if (bits(actual) == bits(expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual_text << " = " << show(actual) << "\n"
                                       << expected_text << " = " << show(expected);
}

// Element-wise SameBits; reports the first few differing positions.
inline ::testing::AssertionResult SameBitsAll(const char* actual_text, const char* expected_text,
                                              const Values& actual, const Values& expected) {
  // Checked first because the loop below indexes both vectors by the size of actual.
  if (actual.size() != expected.size())
    return ::testing::AssertionFailure() << actual_text << " has " << actual.size() << " values, "
                                         << expected_text << " " << expected.size();
  ::testing::AssertionResult result = ::testing::AssertionSuccess();
  int shown = 0;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (bits(actual[i]) == bits(expected[i])) continue;
    if (shown == 0) result = ::testing::AssertionFailure();
    // Every difference is counted, but only the first four are printed, which keeps a failure on a
    // long table readable.
    if (shown++ < 4)
      result << "[" << i << "] " << actual_text << " = " << show(actual[i]) << ", "
             << expected_text << " = " << show(expected[i]) << "\n";
  }
  return result;
}

// Values on pages of their own that are made read-only for the call: any
// write by the library ends the test with a fault instead of going unseen.
template <typename T>
class ReadOnly {
 public:
  // An empty vector still gets one element's worth of bytes, hence a whole page to map. The copy
  // must precede make_read_only, since a later write would fault.
  explicit ReadOnly(const std::vector<T>& values)
      : size_(round_up(std::max<std::size_t>(values.size(), 1) * sizeof(T))),
        data_(static_cast<T*>(platform_memory::map_pages(size_))) {
    if (data_ == nullptr) std::abort();
    std::memcpy(data_, values.data(), values.size() * sizeof(T));
    platform_memory::make_read_only(data_, size_);
  }
  ~ReadOnly() { platform_memory::unmap_pages(data_, size_); }
  ReadOnly(const ReadOnly&) = delete;
  ReadOnly& operator=(const ReadOnly&) = delete;
  const T* data() const { return data_; }

 private:
  // Smallest multiple of the page size that holds the bytes: with 4096-byte pages, 200 gives 4295
  // / 4096 * 4096 = 4096, and 4096 stays 4096.
  static std::size_t round_up(std::size_t bytes) {
    const std::size_t page = platform_memory::page_size();
    return (bytes + page - 1) / page * page;
  }
  std::size_t size_;
  T* data_;
};

constexpr double kUnwritten = -12345.678;  // filler that no routine produces

struct SampleCall {
  Values x_after;
  Values dep;
  oracle::Table table;
};

// pdsample_ on copies, with y on a read-only page.
inline SampleCall call_pdsample(Values x, const Values& y) {
  std::int32_t n = static_cast<std::int32_t>(x.size());
  // Two directions per apex and two per ordered pair, 2n + 2n(n - 1) = 2n^2, as in the oracle's
  // table_angles: n = 3 gives 18 rows.
  const std::size_t rows = 2 * x.size() * x.size();
  // Filled beforehand so that an entry the routine skips stands out against the oracle's value.
  SampleCall call{{}, Values(x.size(), kUnwritten),
                  {Values(rows, kUnwritten), Values(rows, kUnwritten), Values(rows, kUnwritten)}};
  const ReadOnly<double> fixed_y(y);
  pdsample_(x.data(), fixed_y.data(), &n, call.dep.data(), call.table.med.data(),
            call.table.mad.data(), call.table.angle.data());
  call.x_after = x;
  return call;
}

struct PointCall {
  double dep;
  double px_after;
  double py_after;
  Values x_after;
};

// pdpoint_ on copies, with y, n and the table on read-only pages.
inline PointCall call_pdpoint(double px, double py, Values x, const Values& y,
                              const oracle::Table& table) {
  double p[2] = {px, py};
  const ReadOnly<double> fixed_y(y), angle(table.angle), med(table.med), mad(table.mad);
  // The count goes in as a one-element vector so that a write to it faults too.
  const ReadOnly<std::int32_t> n({static_cast<std::int32_t>(x.size())});
  PointCall call{kUnwritten, 0.0, 0.0, {}};
  pdpoint_(p, x.data(), fixed_y.data(), n.data(), &call.dep, med.data(), mad.data(),
           angle.data());
  call.px_after = p[0];
  call.py_after = p[1];
  call.x_after = x;
  return call;
}

struct Sample {
  std::string name;
  Values x, y;
};

// Generated samples, fixed seeds: several families, n from 2 to 25.
inline std::vector<Sample> generated_samples() {
  std::vector<Sample> samples;
  // One engine feeds every family in turn, so adding or removing a draw changes the samples
  // generated after it.
  std::mt19937_64 rng(20240611);
  std::normal_distribution<double> gauss(0.0, 1.0);
  const auto integer = [&](int lo, int hi) {
    return static_cast<double>(std::uniform_int_distribution<int>(lo, hi)(rng));
  };
  const auto add = [&](const std::string& family, int n, auto point) {
    Sample s{family + " n=" + std::to_string(n), {}, {}};
    for (int i = 0; i < n; ++i) {
      const auto [x, y] = point(i);
      s.x.push_back(x);
      s.y.push_back(y);
    }
    samples.push_back(s);
  };
  const int sizes[] = {2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 16, 19, 25};
  for (int n : sizes) {
    add("gaussian", n, [&](int) { return std::pair{3.0 + gauss(rng), gauss(rng)}; });
    add("wide gaussian", n, [&](int) { return std::pair{10.0 * gauss(rng), 0.1 * gauss(rng)}; });
    add("grid", n, [&](int) { return std::pair{integer(0, 3), integer(-1, 2)}; });
    add("small grid", n, [&](int) { return std::pair{integer(1, 2), integer(1, 2)}; });
    // When c and d both come out 0, the whole sample collapses to the single point (a, b).
    const double a = integer(-2, 2), b = integer(-2, 2), c = integer(-1, 1), d = integer(-1, 2);
    add("collinear", n, [&](int) {
      const double t = integer(-3, 3);
      return std::pair{a + c * t, b + d * t};
    });
    add("horizontal", n, [&](int) { return std::pair{integer(-2, 4), 1.5}; });
    // The bound is -0.5, so the oracle's shift moves each x to (-0.5 + 0.5) + 1 = 1.
    add("vertical", n, [&](int) { return std::pair{-0.5, integer(-3, 3)}; });
    // Index 0 already gives x = 0, so the bound is never positive and each sample of this family
    // takes the shift.
    add("non-positive x", n, [&](int i) {
      return std::pair{i % 3 == 0 ? 0.0 : -5.0 * std::fabs(gauss(rng)), gauss(rng)};
    });
    const double cx = gauss(rng), cy = gauss(rng);
    // The first n / 2 + 1 points coincide, three of them for n = 4 or 5, so the median falls on
    // them and the plain MAD is 0 in every direction, which brings in the oracle's zero-MAD
    // fallback.
    add("coincident majority", n, [&](int i) {
      return 2 * i <= n ? std::pair{cx, cy} : std::pair{gauss(rng), gauss(rng)};
    });
  }
  return samples;
}

}  // namespace depth_test

#endif
