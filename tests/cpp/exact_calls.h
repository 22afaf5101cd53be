// The exact library's sample and point entries called as a caller would:
// the table grown until it fits, the points rated with a status.
#ifndef TOLVANE_TESTS_EXACT_CALLS_H
#define TOLVANE_TESTS_EXACT_CALLS_H

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "exact_oracle.h"
#include "tolvane_exact.h"

namespace exact_calls {

using exact_oracle::Points;

struct Exact {
  std::vector<double> table;
  std::int32_t rows = 0, exponent = 0;
  std::vector<double> outlyingness, depth;
  std::vector<std::int32_t> argmax;
};

// Fits s, calling again with a larger table while the library reports it full. A negative capacity
// picks 8n + 16 rows; a small one passed in makes the loop go round.
inline Exact fit(const Points& s, std::int32_t capacity = -1, std::int32_t threads = 1,
                 std::int32_t mad = TOLVANE_EXACT_MAD_MEDIAN) {
  const std::int32_t n = static_cast<std::int32_t>(s.size());
  Exact e;
  if (capacity < 0) capacity = 8 * n + 16;
  e.outlyingness.assign(n, -1.0);
  e.depth.assign(n, -1.0);
  for (;;) {
    e.table.assign(static_cast<std::size_t>(capacity) * TOLVANE_EXACT_COLUMNS, 0.0);
    std::int32_t status = -1;
    // Reset for each attempt, so that a value left by a refused call cannot pass for this one's.
    e.exponent = -1;
    e.argmax.assign(n, -1);
    tolvane_exact_sample(s.x.data(), s.y.data(), &n, &mad, &threads, &capacity, e.table.data(),
                         &e.rows, &e.exponent, e.outlyingness.data(), e.depth.data(),
                         e.argmax.data(), &status);
    if (status == TOLVANE_EXACT_OK) break;
    EXPECT_EQ(status, TOLVANE_EXACT_TABLE_FULL);
    // EXPECT_EQ records a failure but carries on, so this return is what ends the loop on an
    // unexpected status. The table then comes back untrimmed.
    if (status != TOLVANE_EXACT_TABLE_FULL) return e;
    EXPECT_GT(e.rows, capacity);
    // A full table still reports the rows it needs: with room for 4 and 30 reported, the next call
    // gets 30.
    capacity = e.rows;
  }
  e.table.resize(static_cast<std::size_t>(e.rows) * TOLVANE_EXACT_COLUMNS);
  return e;
}

struct Rated {
  std::vector<double> outlyingness, depth;
  std::vector<std::int32_t> argmax;
  // Stays -1 unless the call sets it.
  std::int32_t status = -1;
};

// Outputs start at -1, so that what a refused call wrote shows.
inline Rated rate_points(const std::vector<double>& table, std::int32_t rows, const Points& s,
                         const Points& p, std::int32_t threads = 1) {
  const std::int32_t n = static_cast<std::int32_t>(s.size());
  const std::int32_t count = static_cast<std::int32_t>(p.size());
  Rated r;
  r.outlyingness.assign(count, -1.0);
  r.depth.assign(count, -1.0);
  r.argmax.assign(count, -1);
  tolvane_exact_points(p.x.data(), p.y.data(), &count, s.x.data(), s.y.data(), &n,
                       table.data(), &rows, &threads, r.outlyingness.data(), r.depth.data(),
                       r.argmax.data(), &r.status);
  return r;
}

// For calls that must succeed: a status other than OK fails the test, though the values are still
// returned. The depths are copied out only when a pointer is given.
inline std::vector<double> rate(const Exact& e, const Points& s, const Points& p,
                                std::vector<double>* depth = nullptr) {
  const Rated r = rate_points(e.table, e.rows, s, p);
  EXPECT_EQ(r.status, TOLVANE_EXACT_OK);
  if (depth) *depth = r.depth;
  return r.outlyingness;
}

}  // namespace exact_calls

#endif
