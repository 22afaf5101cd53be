// Decoding of the fuzzer's bytes into the arguments of the four routines, and
// the checks the targets share.  Every array a routine gets is its own heap
// block of exactly the stated length, so AddressSanitizer sees any access
// past it.
#ifndef TOLVANE_TESTS_FUZZ_INPUT_H
#define TOLVANE_TESTS_FUZZ_INPUT_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace fuzz {

// Values that sit on the edges of double arithmetic and of the routines'
// constants: signed zeros, subnormals, the overflow and underflow of squares,
// the single-precision angles, NaN and the infinities.
constexpr double kPalette[] = {
    0.0,
    -0.0,
    1.0,
    -1.0,
    0.1,
    -0.1,
    0.5,
    2.0,
    std::numeric_limits<double>::denorm_min(),
    -std::numeric_limits<double>::denorm_min(),
    std::numeric_limits<double>::min(),
    std::numeric_limits<double>::min() / 2,
    std::numeric_limits<double>::max(),
    -std::numeric_limits<double>::max(),
    1e300,
    -1e300,
    1e154,
    -1.5e-154,
    1e-300,
    9007199254740992.0,  // 2^53
    9007199254740994.0,
    1e16,
    1.5707963705062866,  // single-precision pi/2, pi, 3pi/2, 2pi
    3.1415927410125732,
    4.71238899230957,
    6.2831854820251465,
    std::numeric_limits<double>::quiet_NaN(),
    -std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
};

struct Point {
  double x, y;
};

// Reads the fuzzer's bytes front to back; past the end every byte is 0, so
// any input decodes.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint8_t byte() { return next_ < size_ ? data_[next_++] : 0; }

  std::uint64_t bits(int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | byte();
    return v;
  }

  // A count in low..high.
  std::int32_t count(std::int32_t low, std::int32_t high) {
    return low + static_cast<std::int32_t>(bits(2) % static_cast<std::uint64_t>(high - low + 1));
  }

  // A sample size in 0..64, three times in four at most 16: on samples of
  // many coinciding points the depth routines' work grows as n^4.
  std::int32_t sample_size() {
    const std::uint8_t b = byte();
    return b < 192 ? b % 17 : b % 65;
  }

  // Mostly ordinary values on a quarter grid, so duplicates and exact
  // collinearity are common; otherwise edge values, wide magnitudes, any bit
  // pattern, or a value drawn before.
  double value() {
    const std::uint8_t kind = byte();
    double v;
    switch (kind % 8) {
      case 0:
      case 1:
        v = static_cast<std::int8_t>(byte()) / 4.0;
        break;
      case 2:
        v = static_cast<std::int16_t>(bits(2)) / 64.0;
        break;
      case 3:
        v = kPalette[byte() % (sizeof kPalette / sizeof kPalette[0])];
        break;
      case 4: {
        const std::uint64_t b = bits(8);
        std::memcpy(&v, &b, sizeof v);
        break;
      }
      case 5:
        v = std::ldexp(static_cast<std::int8_t>(byte()) / 4.0,
                       static_cast<int>(bits(2) % 2100) - 1076);
        break;
      case 6:
        v = drawn_.empty() ? 0.0 : drawn_[byte() % drawn_.size()];
        break;
      default:
        v = byte() % 8;
        break;
    }
    drawn_.push_back(v);
    return v;
  }

  // The next point of a sample: a fresh one, a duplicate, one on the line
  // through two earlier points, or one sharing a coordinate with an earlier
  // point (vertical and horizontal runs).
  Point point(const std::vector<Point>& earlier) {
    const std::uint8_t kind = byte() % 6;
    if (earlier.empty() || kind <= 1) return {value(), value()};
    const Point& a = earlier[byte() % earlier.size()];
    switch (kind) {
      case 2:
        return a;
      case 3: {
        const Point& b = earlier[byte() % earlier.size()];
        const double t = static_cast<std::int8_t>(byte()) / 4.0;
        return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
      }
      case 4:
        return {a.x, value()};
      default:
        return {value(), a.y};
    }
  }

  // Up to n points; fewer when the bytes run out, so that short inputs stay
  // cheap and a large sample needs bytes of its own.
  std::vector<Point> sample(std::int32_t n) {
    std::vector<Point> points;
    while (static_cast<std::int32_t>(points.size()) < n && next_ < size_)
      points.push_back(point(points));
    return points;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t next_ = 0;
  std::vector<double> drawn_;
};

// A heap array of exactly `count` elements (a zero-length block for 0).
template <typename T>
class Exact {
 public:
  explicit Exact(std::size_t count) : count_(count), data_(new T[count]()) {}
  Exact(const T* values, std::size_t count) : Exact(count) {
    if (count > 0) std::memcpy(data_.get(), values, count * sizeof(T));
  }
  Exact(const Exact& other) : Exact(other.data_.get(), other.count_) {}
  Exact& operator=(const Exact&) = delete;

  T* data() const { return data_.get(); }
  T& operator[](std::size_t i) const { return data_[i]; }
  std::size_t size() const { return count_; }

 private:
  std::size_t count_;
  std::unique_ptr<T[]> data_;
};

[[noreturn]] inline void fail(const char* what, std::size_t position) {
  std::fprintf(stderr, "check failed: %s (position %zu, from 1)\n", what, position + 1);
  std::abort();
}

// The array holds exactly the bits of `before`.
template <typename T>
void require_same_bits(const char* what, const T* now, const T* before, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (std::memcmp(&now[i], &before[i], sizeof(T)) != 0) {
      std::fprintf(stderr, "%s changed at position %zu\n", what, i + 1);
      fail(what, i);
    }
}

inline bool has_nan(const double* a, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (std::isnan(a[i])) return true;
  return false;
}

// Companions that are all distinct, so each names one input position; the
// offset lets them cross the most negative and the largest 32-bit values.
inline std::vector<std::int32_t> distinct_companions(std::size_t count, std::uint32_t offset) {
  std::vector<std::int32_t> idx(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t tag = offset + static_cast<std::uint32_t>(i);
    std::memcpy(&idx[i], &tag, sizeof tag);
  }
  return idx;
}

// Every (value, companion) pair after the call is a pair of the input, each
// used once: a and idx were permuted together.
inline void require_joint_permutation(const double* a, const std::int32_t* idx,
                                      const std::vector<double>& a_before,
                                      const std::vector<std::int32_t>& idx_before) {
  const std::size_t n = a_before.size();
  std::vector<bool> used(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t from = n;
    for (std::size_t j = 0; j < n; ++j)
      if (idx_before[j] == idx[i]) from = j;
    if (from == n || used[from]) fail("idx is a permutation of its input", i);
    used[from] = true;
    if (std::memcmp(&a[i], &a_before[from], sizeof(double)) != 0)
      fail("a moved in step with idx", i);
  }
}

// A depth is a number in [0, 1]; never NaN, since a NaN ratio never raises
// the outlyingness and 1 / (O + 1) of an O in [0, inf] is in [0, 1].
inline void require_depths(const double* dep, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (!(dep[i] >= 0.0 && dep[i] <= 1.0)) {
      std::fprintf(stderr, "depth %.17g\n", dep[i]);
      fail("depth in [0, 1]", i);
    }
}

}  // namespace fuzz

#endif
