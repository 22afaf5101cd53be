/*
 * Turns coverages into depth levels and counts the points at a level. Each coverage becomes a rank
 * in the depths sorted deepest first, and the depth at that rank is its level.
 */
#include "exact/estimators/coverage.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace tolvane::estimators {
namespace {

// p n within this of a whole number is that number: 0.1 * 30 is
// 3 + 4e-16, whose ceiling would be 4.
constexpr double kWholeSlack = 1e-9;

std::ptrdiff_t rank_of(double coverage, std::ptrdiff_t n) {
  const double share = coverage * static_cast<double>(n);
  const double whole = std::nearbyint(share);
  const double rank = std::fabs(share - whole) <= kWholeSlack ? whole : std::ceil(share);
  // A tiny coverage can round to rank 0: with p = 1e-12 and n = 5 the share snaps to 0, and the
  // clamp takes the deepest point.
  return std::clamp<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(rank), 1, n);
}

}  // namespace

std::vector<double> coverage_levels(const double* depth, std::ptrdiff_t n,
                                    const std::vector<double>& coverage) {
  std::vector<double> deepest_first(depth, depth + n);
  std::sort(deepest_first.begin(), deepest_first.end(), std::greater<double>());
  std::vector<double> levels;
  levels.reserve(coverage.size());
  for (double p : coverage) levels.push_back(deepest_first[rank_of(p, n) - 1]);
  return levels;
}

// Ties count in full: for depths 5, 3, 3, 1 and p = 0.5 the level is 3 and 3 points are held.
std::ptrdiff_t points_held(const double* depth, std::ptrdiff_t n, double level) {
  return std::count_if(depth, depth + n, [level](double d) { return d >= level; });
}

}  // namespace tolvane::estimators
