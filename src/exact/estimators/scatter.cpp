/*
 * Computes the mean and covariance of a sample, tests the matrix for singularity and measures
 * squared distances through its inverse, written out for the 2 x 2 case. singular() must be false
 * before squared_distance() divides by the determinant.
 */
#include "exact/estimators/scatter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace tolvane::estimators {

bool Scatter::singular() const {
  const double det = a * d - b * b;
  // The largest column sum. Both tests below are negated comparisons, so a NaN determinant or
  // ratio also counts as singular.
  const double norm = std::max(std::fabs(a), std::fabs(d)) + std::fabs(b);
  // The inverse [d -b; -b a] / det has the same 1-norm over |det|.
  return !(det > 0.0) || !(det / (norm * norm) >= DBL_EPSILON);
}

double Scatter::squared_distance(double x, double y) const {
  const double dx = x - cx, dy = y - cy;
  return (d * dx * dx - 2.0 * b * dx * dy + a * dy * dy) / (a * d - b * b);
}

Scatter classical_scatter(const double* x, const double* y, std::ptrdiff_t n) {
  double sx = 0.0, sy = 0.0;
  for (std::ptrdiff_t i = 0; i < n; ++i) sx += x[i], sy += y[i];
  Scatter s{sx / static_cast<double>(n), sy / static_cast<double>(n), 0.0, 0.0, 0.0};
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    const double dx = x[i] - s.cx, dy = y[i] - s.cy;
    s.a += dx * dx;
    s.b += dx * dy;
    s.d += dy * dy;
  }
  const double degrees = static_cast<double>(n - 1);
  s.a /= degrees, s.b /= degrees, s.d /= degrees;
  return s;
}

double median_of(std::vector<double>& values) {
  const std::size_t half = values.size() / 2;
  // This leaves the smaller values before the middle, so their maximum is the lower middle one: 4,
  // 1, 3, 2 gives 3 and 2, hence 2.5.
  std::nth_element(values.begin(), values.begin() + half, values.end());
  const double upper = values[half];
  if (values.size() % 2 == 1) return upper;
  const double lower = *std::max_element(values.begin(), values.begin() + half);
  return (lower + upper) / 2.0;
}

}  // namespace tolvane::estimators
