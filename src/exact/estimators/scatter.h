// A location and a 2 x 2 scatter matrix, and the Mahalanobis distances of
// points from them: what the robust and the classical estimates share.
#ifndef TOLVANE_EXACT_ESTIMATORS_SCATTER_H
#define TOLVANE_EXACT_ESTIMATORS_SCATTER_H

#include <cstddef>
#include <vector>

namespace tolvane::estimators {

struct Scatter {
  double cx, cy;     // the location
  double a, b, d;    // the matrix [a b; b d]

  // Whether the matrix is taken as singular: its reciprocal condition
  // number in the 1-norm below the double epsilon, as a linear solve
  // refuses it (points on one line).
  bool singular() const;

  // The squared distance of (x, y) from the location in the matrix's
  // metric; the matrix must not be singular.
  double squared_distance(double x, double y) const;
};

// The sample mean and covariance (denominator n - 1); n >= 2.
Scatter classical_scatter(const double* x, const double* y, std::ptrdiff_t n);

// The median of the values, the mean of the two middle ones for an even
// count; values is reordered.  At least one value.
double median_of(std::vector<double>& values);

}  // namespace tolvane::estimators

#endif
