// The polynomial separator of the DD-plot of two classes (Li,
// Cuesta-Albertos and Liu 2012): a polynomial through the origin,
// r(t) = a1 t + a2 t^2 + a3 t^3, that parts the points (u, v) of the
// depth space, u the depth with respect to the first class and v with
// respect to the second, by the side of the curve they lie on.  It is
// fitted by the fewest training errors: among the polynomials through
// `degree` of the training points, then smoothed by a logistic loss.
#ifndef TOLVANE_EXACT_INFERENCE_DD_SEPARATOR_H
#define TOLVANE_EXACT_INFERENCE_DD_SEPARATOR_H

#include <cstdint>

namespace tolvane::inference {

// Degrees of the separators fitted, 1 to kSeparatorDegrees.
constexpr std::int32_t kSeparatorDegrees = 3;

// Unmirrored, a point at (u, v) is of the second class where v > r(u), else
// of the first; mirrored, of the first where u > r(v), else of the second.
// Coefficients above the degree are 0.
struct Separator {
  double coefficients[kSeparatorDegrees];
  bool mirrored;
};

// r(t), evaluated as t * (a1 + t * (a2 + t * a3)).
double separator_height(const double* coefficients, double t);

// Whether the point at depths (u, v) falls to the second class.
bool separator_second(const Separator& separator, double u, double v);

// The separators of degrees 1 to kSeparatorDegrees of m training points at
// (u[i], v[i]), point i of the second class where second[i], into
// fitted[degree - 1].  For each degree and each orientation: the polynomial
// of the degree below (the diagonal for degree 1) is the first candidate;
// each polynomial through `degree` points of distinct, nonzero abscissae
// (in the orientation's frame) is another, the defining points nudged by
// 2^-30 to their own side, all of them where there are at most 20,000
// subsets, otherwise only the subsets of the training points nearest the
// curve of the degree below (vertically, the first in number on ties);
// the candidate of the fewest training errors (the first on ties) is then
// refined by minimising the sum of the logistic function of each point's
// signed vertical distance at three growing scales (Nelder and Mead's
// simplex, a fixed number of steps), kept where it has no more errors.
// The orientation of fewer errors is taken, the unmirrored one on ties.
// Every step is a fixed sequence of correctly rounded operations (the
// logistic's e^z too, not libm's), so the bits are the same on every
// platform and thread count.  Throws std::bad_alloc.
void fit_separators(const double* u, const double* v, const char* second, std::int32_t m,
                    Separator* fitted);

}  // namespace tolvane::inference

#endif
