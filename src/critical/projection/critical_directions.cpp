/*
 * Turns point pairs into projection angles. For an apex, the ray angles to the other points are
 * ranked by selection, and the two chosen ones are folded and turned by a right angle into table
 * rows. The pair variant first mirrors part of the sample about a centre, then takes the same
 * path. Pair normals are computed directly from coordinate differences.
 */
#include "critical/projection/critical_directions.h"

#include <cmath>

#include "critical/order/select.h"

namespace tolvane {

double ray_angle(double xa, double ya, double xj, double yj) {
  // Avoids dividing by zero; a point coinciding with the apex takes the three-halves-pi branch.
  if (xj == xa) return yj > ya ? kHalfPiSingle : kThreeHalvesPiSingle;
  const double t = std::atan((yj - ya) / (xj - xa));
  if (xj < xa) return t + kPiSingle;
  if (yj < ya) return t + kTwoPiSingle;
  return t;
}

double fold(double v) {
  // Three halves pi itself is folded here, to half pi, so the strict test below leaves it alone.
  if (kFoldLow < v && v <= kThreeHalvesPiSingle) v -= kPiSingle;
  if (kThreeHalvesPiSingle < v && v <= kFoldHigh) v -= kTwoPiSingle;
  return v;
}

// The perpendicular of eta: pi/4 has tangent 1 and gives -pi/4.
double table_direction(double eta) { return std::atan(-(1.0 / std::tan(eta))); }

double pair_normal(double xi, double yi, double xj, double yj) {
  if (yi == yj) return kHalfPiSingle;
  return std::atan(-((xi - xj) / (yi - yj)));
}

void write_pair_normals(const double* x, const double* y, std::ptrdiff_t n, double* out) {
  // Fills n(n-1)/2 entries, (0,1), (0,2) and so on; none when n < 2.
  for (std::ptrdiff_t i = 0; i + 1 < n; ++i)
    for (std::ptrdiff_t j = i + 1; j < n; ++j) *out++ = pair_normal(x[i], y[i], x[j], y[j]);
}

void reflect_configuration(const double* x, const double* y, std::ptrdiff_t n,
                           std::ptrdiff_t c, std::ptrdiff_t a, double* rx, double* ry) {
  const double xc = x[c];
  const double yc = y[c];
  const double ux = x[a] - xc;
  const double uy = y[a] - yc;
  for (std::ptrdiff_t m = 0; m < n; ++m) {
    // Centre and apex stay themselves whatever rounding makes of their cross.
    if (m != c && m != a && right_of_line(ux, uy, x[m] - xc, y[m] - yc)) {
      rx[m] = mirrored(xc, x[m]);
      ry[m] = mirrored(yc, y[m]);
    } else {
      rx[m] = x[m];
      ry[m] = y[m];
    }
  }
}

void halving_directions(const double* x, const double* y, std::ptrdiff_t n, std::ptrdiff_t a,
                        const HalvingRanks& ranks, double* input, std::int32_t* index,
                        double* rows) {
  std::ptrdiff_t next = 0;
  for (std::ptrdiff_t j = 0; j < n; ++j)
    if (j != a) input[next++] = ray_angle(x[a], y[a], x[j], y[j]);
  const std::ptrdiff_t count = n - 1;
  rows[0] = table_direction(fold(select_kth(ranks.low, count, input, index)));
  // The first selection only permuted input, so ranking it again is valid.
  rows[1] = table_direction(fold(select_kth(ranks.high, count, input, index)));
}

void pair_halving_directions(const double* x, const double* y, std::ptrdiff_t n,
                             std::ptrdiff_t c, std::ptrdiff_t a, const HalvingRanks& ranks,
                             double* rx, double* ry, double* input, std::int32_t* index,
                             double* rows) {
  // The rays start at the apex a, not at the centre c.
  reflect_configuration(x, y, n, c, a, rx, ry);
  halving_directions(rx, ry, n, a, ranks, input, index, rows);
}

}  // namespace tolvane
