// Coverage and depth level: the level of coverage p is the depth of the
// ceil(p n)-th deepest sample point, so that the region at that level holds
// at least that share of the sample (more where depths tie).
#ifndef TOLVANE_EXACT_ESTIMATORS_COVERAGE_H
#define TOLVANE_EXACT_ESTIMATORS_COVERAGE_H

#include <cstddef>
#include <vector>

namespace tolvane::estimators {

// The levels of the coverages in (0, 1], from the sample points' depths.
// Throws std::bad_alloc.
std::vector<double> coverage_levels(const double* depth, std::ptrdiff_t n,
                                    const std::vector<double>& coverage);

// The number of sample points at or above the level.
std::ptrdiff_t points_held(const double* depth, std::ptrdiff_t n, double level);

}  // namespace tolvane::estimators

#endif
