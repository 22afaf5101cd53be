#include "critical/depth/fast/sorted_sample.h"

#include <cmath>
#include <cstring>

namespace tolvane::fast {
namespace {

// Pairs of doubles in the compiler's portable vector extension (the width of
// the baseline vector registers of x86-64 and ARM64), several pairs a step,
// unrolled by hand for the -O2 of R's builds: the cheap projections and the
// order check run lane-parallel, with the same bits as one at a time (no
// contraction: every lane rounds its product and its sum).
typedef double Pair __attribute__((vector_size(2 * sizeof(double))));
typedef std::int64_t PairMask __attribute__((vector_size(2 * sizeof(double))));

Pair load(const double* p) {
  Pair v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void store(double* p, Pair v) { std::memcpy(p, &v, sizeof v); }

void write_cheap(const double* x, const double* y, std::ptrdiff_t n, double c, double s,
                 double* cheap) {
  std::ptrdiff_t i = 0;
  const Pair cv = {c, c}, sv = {s, s};
  const auto write = [&](std::ptrdiff_t j) {
    store(cheap + j, load(x + j) * cv + load(y + j) * sv);
  };
  for (; i + 8 <= n; i += 8) {
    write(i);
    write(i + 2);
    write(i + 4);
    write(i + 6);
  }
  for (; i + 2 <= n; i += 2) write(i);
  for (; i < n; ++i) cheap[i] = cheap_projection(x[i], y[i], c, s);
}

// The first position i >= from with cheap[i] < cheap[i - 1], or n.  The
// order mostly holds: blocks of kBlock positions are tested without a
// branch, and only a block that fails is searched one by one.
std::ptrdiff_t next_inversion(const double* cheap, std::ptrdiff_t from, std::ptrdiff_t n) {
  constexpr std::ptrdiff_t kBlock = 16;
  const auto down = [&](std::ptrdiff_t j) { return load(cheap + j) < load(cheap + j - 1); };
  std::ptrdiff_t i = from;
  for (; i + kBlock <= n; i += kBlock) {
    const PairMask any = (down(i) | down(i + 2)) | (down(i + 4) | down(i + 6)) |
                         (down(i + 8) | down(i + 10)) | (down(i + 12) | down(i + 14));
    if ((any[0] | any[1]) != 0) break;
  }
  for (; i < n; ++i)
    if (cheap[i] < cheap[i - 1]) return i;
  return n;
}

}  // namespace

SortedSample::SortedSample(const double* x, const double* y, std::ptrdiff_t n,
                           const SortedArrays& arrays)
    : n_(n), a_(arrays) {
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    a_.x[i] = x[i];
    a_.y[i] = y[i];
    a_.point[i] = static_cast<std::int32_t>(i);
  }
}

void SortedSample::turn_to(double theta) {
  c_ = std::cos(theta);
  s_ = std::sin(theta);
  write_cheap(a_.x, a_.y, n_, c_, s_, a_.cheap);
  for (std::ptrdiff_t i = next_inversion(a_.cheap, 1, n_); i < n_;
       i = next_inversion(a_.cheap, i + 1, n_))
    insert(i);
}

void SortedSample::insert(std::ptrdiff_t i) {
  double* const x = a_.x;
  double* const y = a_.y;
  double* const cheap = a_.cheap;
  std::int32_t* const point = a_.point;
  const double v = cheap[i], vx = x[i], vy = y[i];
  const std::int32_t vp = point[i];
  std::ptrdiff_t j = i;
  for (; j > 0 && cheap[j - 1] > v; --j) {
    cheap[j] = cheap[j - 1];
    x[j] = x[j - 1];
    y[j] = y[j - 1];
    point[j] = point[j - 1];
  }
  cheap[j] = v;
  x[j] = vx;
  y[j] = vy;
  point[j] = vp;
}

}  // namespace tolvane::fast
