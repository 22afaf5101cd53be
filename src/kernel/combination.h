// Vectors of the plane given as small integer combinations of points, and
// the signs of their cross products decided exactly: a floating-point value
// with a proven error bound first, the exact expansion when the bound does
// not settle the sign.
#ifndef TOLVANE_KERNEL_COMBINATION_H
#define TOLVANE_KERNEL_COMBINATION_H

#include <array>
#include <cstddef>
#include <cstdint>

#include "kernel/expansion.h"
#include "kernel/rounding.h"

namespace tolvane::sweep {

// Which order statistics of the absolute deviations d_(1) <= ... <= d_(n)
// the MAD takes: their median (d_((n+1)/2) for odd n, the mean of d_(n/2)
// and d_(n/2+1) for even n), or the high-breakdown MAD one rank above it
// (d_((n+3)/2), or the mean of d_(n/2+1) and d_(n/2+2)), as rrcov's CovSde
// takes it; that needs n >= 3.
enum class Mad { median, high_breakdown };

// How many ranks above the median's the MAD's order statistics lie.
inline std::ptrdiff_t mad_shift(Mad mad) { return mad == Mad::high_breakdown ? 1 : 0; }

// The bivariate sample the sweep runs over; points are counted from 0.
struct Sample {
  const double* x;
  const double* y;
  std::ptrdiff_t n;
  Mad mad = Mad::median;
};

// Index of the unit vector (0, 1) in a combination, for the two ends of the
// half-turn, which no combination of points describes.
inline constexpr std::int32_t kUnitY = -1;

struct IndexTerm {
  std::int32_t index;        // a sample point, or kUnitY
  std::int32_t coefficient;  // a power of two with its sign
};

// Sum of coefficient * point over at most four sample points.
struct Combination {
  std::array<IndexTerm, 4> term{};
  int count = 0;
  void add(std::int32_t index, std::int32_t coefficient) {
    if (coefficient != 0) term[count++] = {index, coefficient};
  }
};

// The same with the coordinates resolved, and room for the extra terms of a
// point that is not in the sample.
struct Vector {
  static constexpr int kTerms = 6;
  std::array<double, kTerms> x{}, y{};
  int count = 0;
  void add(double px, double py, double coefficient) {
    if (coefficient == 0.0) return;
    x[count] = coefficient * px;  // exact: coefficients are powers of two
    y[count] = coefficient * py;
    ++count;
  }
};

Vector resolve(const Combination& c, const Sample& sample);

// +1 when a is c b for some c > 0 term by term (the same points, with
// proportional coefficients), -1 for some c < 0, otherwise 0: the vectors
// may still be parallel.  From the terms alone, no arithmetic.
int multiple_sign(const Combination& a, const Combination& b);

// A vector rounded to doubles, with bounds on the errors of both components.
struct Approximation {
  double x, y;
  double error_x, error_y;
};

Approximation approximate(const Vector& v);
// The difference of two points: each component is one rounded subtraction.
Approximation approximate_difference(double ax, double ay, double bx, double by);

// Exact components of a vector.
Expansion exact_x(const Vector& v);
Expansion exact_y(const Vector& v);
// Exactly a.x * b.y - a.y * b.x.
Expansion exact_cross(const Vector& a, const Vector& b);

// The sign of a.x * b.y - a.y * b.x when the approximations settle it,
// otherwise 0 with `settled` false.
int filtered_cross_sign(const Approximation& a, const Approximation& b, bool& settled);

// Exact signs.
int cross_sign(const Vector& a, const Vector& b);
int dot_sign(const Vector& a, const Vector& b);
int x_sign(const Vector& v);

}  // namespace tolvane::sweep

#endif
