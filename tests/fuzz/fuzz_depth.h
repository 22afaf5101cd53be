// pdsample_ through its exported entry point on exactly sized arrays, with
// the checks every call must pass; the point-depth target builds on it.
#ifndef TOLVANE_TESTS_FUZZ_DEPTH_H
#define TOLVANE_TESTS_FUZZ_DEPTH_H

#include <cstdint>
#include <vector>

#include "fuzz_input.h"
#include "tolvane.h"

namespace fuzz {

struct Coordinates {
  std::vector<double> x, y;
};

inline Coordinates coordinates(const std::vector<Point>& sample) {
  Coordinates c;
  for (const Point& p : sample) {
    c.x.push_back(p.x);
    c.y.push_back(p.y);
  }
  return c;
}

// The critical direction table of a sample, 2n^2 rows.
struct Table {
  explicit Table(std::size_t rows) : med(rows), mad(rows), angle(rows) {}
  Exact<double> med, mad, angle;
};

struct SampleDepth {
  explicit SampleDepth(std::size_t n) : dep(n), table(2 * n * n) {}
  Exact<double> dep;
  Table table;
};

// Runs pdsample_ and checks: x comes back bit for bit, y is not written,
// every depth is in [0, 1], every direction in [-pi/2, pi/2] and every scale
// at least 0 (or NaN, for samples that hold non-finite values or overflow).
inline SampleDepth checked_sample_depth(const Coordinates& sample) {
  const std::size_t n = sample.x.size();
  const std::size_t rows = 2 * n * n;
  Exact<double> x(sample.x.data(), n);
  Exact<double> y(sample.y.data(), n);
  const std::int32_t n_arg[] = {static_cast<std::int32_t>(n)};
  SampleDepth out(n);
  Exact<double>& dep = out.dep;
  Table& table = out.table;
  pdsample_(x.data(), y.data(), n_arg, dep.data(), table.med.data(), table.mad.data(),
            table.angle.data());

  require_same_bits("pdsample_ x", x.data(), sample.x.data(), n);
  require_same_bits("pdsample_ y", y.data(), sample.y.data(), n);
  require_depths(dep.data(), n);
  for (std::size_t r = 0; r < rows; ++r) {
    if (table.angle[r] < -1.5707963267948966 || table.angle[r] > 1.5707963267948966)
      fail("direction in [-pi/2, pi/2]", r);
    if (table.mad[r] < 0.0) fail("scale at least 0", r);
  }
  return out;
}

}  // namespace fuzz

#endif
