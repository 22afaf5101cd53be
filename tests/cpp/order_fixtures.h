// Generated arrays and checks shared by the selection and sorting tests.
#ifndef TOLVANE_TESTS_ORDER_FIXTURES_H
#define TOLVANE_TESTS_ORDER_FIXTURES_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

namespace order_test {

using Values = std::vector<double>;
using Companions = std::vector<std::int32_t>;

// std::mt19937 is fully specified; only its raw output is used, so every
// platform generates the same arrays.
using Generator = std::mt19937;
constexpr Generator::result_type kSeed = 20081222;

inline std::uint32_t below(Generator& gen, std::uint32_t bound) {
  return static_cast<std::uint32_t>(gen() % bound);
}

// 1, 2, ..., n: each entry names the position its value came from.
inline Companions positions(std::size_t n) {
  Companions idx(n);
  std::iota(idx.begin(), idx.end(), 1);
  return idx;
}

// Entries a routine must carry through untouched, extremes included.
inline Companions garbage_companions(std::size_t n, Generator& gen) {
  Companions idx(n);
  for (std::size_t i = 0; i < n; ++i) {
    switch (i % 4) {
      case 0: idx[i] = std::numeric_limits<std::int32_t>::min(); break;
      case 1: idx[i] = std::numeric_limits<std::int32_t>::max(); break;
      default: idx[i] = static_cast<std::int32_t>(gen()); break;
    }
  }
  std::shuffle(idx.begin(), idx.end(), gen);
  return idx;
}

inline double spread_value(Generator& gen) {
  return (static_cast<double>(gen()) - 2147483648.0) / 4096.0;
}

inline Values sorted_values(std::size_t n, Generator& gen) {
  Values a(n);
  for (double& v : a) v = spread_value(gen);
  std::sort(a.begin(), a.end());
  return a;
}

// The shapes of input that partitioning schemes get wrong.
struct Kind {
  const char* name;
  Values (*make)(std::size_t n, Generator& gen);
};

inline const std::vector<Kind>& kinds() {
  static const std::vector<Kind> all = {
      {"random",
       [](std::size_t n, Generator& gen) {
         Values a(n);
         for (double& v : a) v = spread_value(gen);
         return a;
       }},
      {"three distinct values",
       [](std::size_t n, Generator& gen) {
         Values a(n);
         for (double& v : a) v = below(gen, 3);
         return a;
       }},
      {"small integers and signed zeros",
       [](std::size_t n, Generator& gen) {
         Values a(n);
         for (double& v : a) {
           const int r = static_cast<int>(below(gen, 9)) - 4;
           v = r == 4 ? -0.0 : r;
         }
         return a;
       }},
      {"all equal", [](std::size_t n, Generator&) { return Values(n, 7.0); }},
      {"plateaus",
       [](std::size_t n, Generator& gen) {
         Values a;
         while (a.size() < n) a.insert(a.end(), 1 + below(gen, 6), spread_value(gen));
         a.resize(n);
         return a;
       }},
      {"ascending runs",
       [](std::size_t n, Generator& gen) {
         Values a;
         while (a.size() < n) {
           const Values run = sorted_values(1 + below(gen, 9), gen);
           a.insert(a.end(), run.begin(), run.end());
         }
         a.resize(n);
         return a;
       }},
      {"sorted", sorted_values},
      {"reverse sorted",
       [](std::size_t n, Generator& gen) {
         Values a = sorted_values(n, gen);
         std::reverse(a.begin(), a.end());
         return a;
       }},
      {"organ pipe",
       [](std::size_t n, Generator& gen) {
         Values a = sorted_values(n, gen);
         std::reverse(a.begin() + static_cast<std::ptrdiff_t>(n / 2), a.end());
         return a;
       }},
  };
  return all;
}

// Sizes around the insertion limit and the first partitioning levels, and a
// few larger ones.
inline std::vector<std::size_t> property_sizes() {
  std::vector<std::size_t> sizes;
  for (std::size_t n = 1; n <= 40; ++n) sizes.push_back(n);
  for (std::size_t n : {63u, 64u, 100u, 257u, 1000u, 4099u}) sizes.push_back(n);
  return sizes;
}

inline std::uint64_t bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// The arrays after a call still belong together: idx_after is a permutation
// of 1..n and a_after[i] is, bit for bit, the value that stood at position
// idx_after[i] before the call (the caller filled idx with positions).
inline ::testing::AssertionResult moved_in_step(const Values& before, const double* after,
                                                const std::int32_t* idx_after) {
  const std::size_t n = before.size();
  std::vector<bool> seen(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    const std::int32_t from = idx_after[i];
    if (from < 1 || static_cast<std::size_t>(from) > n || seen[from - 1])
      return ::testing::AssertionFailure()
             << "idx is no permutation of 1..n: position " << i + 1 << " holds " << from;
    seen[from - 1] = true;
    if (bits(after[i]) != bits(before[from - 1]))
      return ::testing::AssertionFailure()
             << "position " << i + 1 << " holds " << after[i] << " but its companion "
             << from << " came with " << before[from - 1];
  }
  return ::testing::AssertionSuccess();
}

// An array with guard cells on both sides.  The guards must come back
// untouched; in the sanitizer build they are also poisoned, so that even
// reading them is reported.
template <typename T>
class Guarded {
 public:
  static constexpr std::size_t kGuard = 8;  // keeps the live cells 8-byte aligned

  Guarded(const std::vector<T>& live, T guard_value)
      : cells_(live.size() + 2 * kGuard, guard_value), guard_value_(guard_value),
        size_(live.size()) {
    std::copy(live.begin(), live.end(), data());
    ASAN_POISON_MEMORY_REGION(cells_.data(), kGuard * sizeof(T));
    ASAN_POISON_MEMORY_REGION(data() + size_, kGuard * sizeof(T));
  }
  ~Guarded() { unpoison(); }
  Guarded(const Guarded&) = delete;
  Guarded& operator=(const Guarded&) = delete;

  T* data() { return cells_.data() + kGuard; }
  std::vector<T> live() const {
    return {cells_.begin() + kGuard, cells_.begin() + static_cast<std::ptrdiff_t>(kGuard + size_)};
  }

  ::testing::AssertionResult guards_intact() {
    unpoison();
    for (std::size_t c = 0; c < cells_.size(); ++c) {
      if (c >= kGuard && c < kGuard + size_) continue;
      if (std::memcmp(&cells_[c], &guard_value_, sizeof(T)) != 0)
        return ::testing::AssertionFailure()
               << "guard cell " << static_cast<std::ptrdiff_t>(c) - static_cast<std::ptrdiff_t>(kGuard)
               << " (live positions are 0.." << size_ << ") was written";
    }
    return ::testing::AssertionSuccess();
  }

 private:
  void unpoison() { ASAN_UNPOISON_MEMORY_REGION(cells_.data(), cells_.size() * sizeof(T)); }

  std::vector<T> cells_;
  T guard_value_;
  std::size_t size_;
};

// Arrays with NaNs planted among ordinary values: at the ends and the middle
// (where the pivot candidates come from), scattered, and everywhere.
struct NanCase {
  std::string what;
  Values a;
};

inline std::vector<NanCase> nan_cases() {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  Generator gen(kSeed);
  std::vector<NanCase> cases;
  for (std::size_t n : {2u, 3u, 5u, 8u, 9u, 20u, 41u, 200u}) {
    for (const Kind& kind : kinds()) {
      const std::string name = std::string(kind.name) + ", n = " + std::to_string(n);
      const Values base = kind.make(n, gen);
      for (std::size_t at : {std::size_t{0}, (n - 1) / 2, n / 2, n - 1}) {
        Values a = base;
        a[at] = nan;
        cases.push_back({name + ", NaN at " + std::to_string(at + 1), a});
      }
      Values scattered = base;
      for (double& v : scattered)
        if (below(gen, 4) == 0) v = nan;
      cases.push_back({name + ", NaNs scattered", scattered});
    }
    cases.push_back({"only NaNs, n = " + std::to_string(n), Values(n, nan)});
  }
  return cases;
}

}  // namespace order_test

#endif
