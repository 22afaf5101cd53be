// The fast depth path against the straightforward one on generated samples:
// every output bit of both routines, and what comes back in every argument.
#ifndef TOLVANE_TESTS_FAST_PATH_CASES_H
#define TOLVANE_TESTS_FAST_PATH_CASES_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "critical/depth/depth.h"
#include "depth_samples.h"
#include "sample_families.h"

namespace fast_path_test {

using depth_test::SameBits;
using depth_test::SameBitsAll;
using depth_test::Values;

struct Outputs {
  Values x_after, dep, med, mad, angle;
};

inline Outputs sample_outputs(const families::Sample& s, tolvane::Path path) {
  Outputs out{s.x, Values(s.x.size()), {}, {}, {}};
  const std::size_t rows = 2 * s.x.size() * s.x.size();
  out.med.assign(rows, 0.0);
  out.mad.assign(rows, 0.0);
  out.angle.assign(rows, 0.0);
  tolvane::sample_depth(out.x_after.data(), s.y.data(), static_cast<std::int32_t>(s.x.size()),
                        out.dep.data(), {out.angle.data(), out.med.data(), out.mad.data()}, path);
  return out;
}

// pdsample_ by both paths, then pdpoint_ by both paths for the further
// points, against the table of the straightforward one.
inline void expect_same_bits(const families::Sample& s, std::size_t on_sample) {
  const Outputs reference = sample_outputs(s, tolvane::Path::straightforward);
  const Outputs fast = sample_outputs(s, tolvane::Path::fast);
  EXPECT_PRED_FORMAT2(SameBitsAll, fast.angle, reference.angle);
  EXPECT_PRED_FORMAT2(SameBitsAll, fast.med, reference.med);
  EXPECT_PRED_FORMAT2(SameBitsAll, fast.mad, reference.mad);
  EXPECT_PRED_FORMAT2(SameBitsAll, fast.dep, reference.dep);
  EXPECT_PRED_FORMAT2(SameBitsAll, fast.x_after, s.x);
  const tolvane::DirectionTableView table{reference.angle.data(), reference.med.data(),
                                          reference.mad.data()};
  for (const auto& [px, py] : families::further_points(s, on_sample)) {
    double results[2];
    for (const tolvane::Path path : {tolvane::Path::straightforward, tolvane::Path::fast}) {
      double p[2] = {px, py};
      Values x = s.x;
      double dep = -1.0;
      tolvane::point_depth(p, x.data(), s.y.data(), static_cast<std::int32_t>(s.x.size()), dep,
                           table, path);
      EXPECT_PRED_FORMAT2(SameBits, p[0], px);
      EXPECT_PRED_FORMAT2(SameBits, p[1], py);
      EXPECT_PRED_FORMAT2(SameBitsAll, x, s.x);
      results[path == tolvane::Path::fast] = dep;
    }
    EXPECT_PRED_FORMAT2(SameBits, results[1], results[0]) << "p = (" << px << ", " << py << ")";
  }
}

// The same for one family at one size.
inline void expect_same_bits(std::size_t family, int n, std::uint64_t seed, std::size_t on_sample) {
  SCOPED_TRACE(families::names()[family] + " n=" + std::to_string(n) + " seed=" + std::to_string(seed));
  expect_same_bits(families::generate(family, n, seed), on_sample);
}

}  // namespace fast_path_test

#endif
