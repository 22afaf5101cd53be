#include "exact/rating.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/rounding.h"
#include "exact/tolvane_exact.h"

namespace tolvane::exact {
namespace {

using sweep::Expansion;
using sweep::Vector;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The rounded ratio |px COS + py SIN - MED| / MAD is within
// kSlack u (|px| + |py| + magnitude) / MAD and a factor 1 +- kSlack u of the
// exact ratio of the row; the error analysis in docs/exact-depth.md gives
// 11u and 6u, the rest is margin.
constexpr double kSlack = 64.0 * kUnitRoundoff;

// The ratio of a row in exact arithmetic.  With D = 2 (p - m) the ratio is
// 2 |k x D| / |k x 4w|.  Where k x 4w = 0 the MAD vanishes at the row's
// direction: +infinity when p's projection is off the median there;
// otherwise D and 4w are both parallel to k, the ratio is the constant
// 2 |D . 4w| / |4w|^2 of the whole arc, and when w = 0 the MAD vanishes on
// the whole arc, so every point but the median itself is at +infinity.
double exact_ratio(double px, double py, const TableView& table, std::ptrdiff_t row,
                   const sweep::Sample& sample) {
  const RowVectors v = row_vectors(table, row, sample);
  Vector d = v.twice_median;
  for (int t = 0; t < d.count; ++t) {
    d.x[t] = -d.x[t];
    d.y[t] = -d.y[t];
  }
  d.add(px, py, 2.0);
  const Expansion num = sweep::exact_cross(v.key, d);
  const double scale = table.at(TOLVANE_EXACT_SCALE, row);
  if (scale != 0.0) return num.is_zero() ? 0.0 : 2.0 * std::fabs(num.estimate()) / std::fabs(scale);
  if (!num.is_zero()) return kInfinity;
  const Expansion wx = sweep::exact_x(v.four_mad), wy = sweep::exact_y(v.four_mad);
  const Expansion dx = sweep::exact_x(d), dy = sweep::exact_y(d);
  if (wx.is_zero() && wy.is_zero())
    return dx.is_zero() && dy.is_zero() ? 0.0 : kInfinity;
  const double a = wx.estimate(), b = wy.estimate();
  return 2.0 * std::fabs(dx.estimate() * a + dy.estimate() * b) / (a * a + b * b);
}

}  // namespace

double sample_magnitude(const sweep::Sample& sample) {
  double magnitude = 0.0;
  for (std::ptrdiff_t i = 0; i < sample.n; ++i)
    magnitude = std::max(magnitude, std::fabs(sample.x[i]) + std::fabs(sample.y[i]));
  return magnitude;
}

Rating outlyingness(double px, double py, const sweep::Sample& sample, const TableView& table,
                    double magnitude) {
  const double* cosine = table.data + TOLVANE_EXACT_COS * table.rows;
  const double* sine = table.data + TOLVANE_EXACT_SIN * table.rows;
  const double* med = table.data + TOLVANE_EXACT_MED * table.rows;
  const double* mad = table.data + TOLVANE_EXACT_MAD * table.rows;
  const double error = kSlack * (std::fabs(px) + std::fabs(py) + magnitude);

  // First pass: a lower bound of the maximum from the rounded ratios.
  double floor = 0.0;
  for (std::ptrdiff_t r = 0; r < table.rows; ++r) {
    if (mad[r] == 0.0) continue;
    const double deviation = std::fabs(px * cosine[r] + py * sine[r] - med[r]);
    floor = std::max(floor, (deviation - error) / mad[r] * (1.0 - kSlack));
  }
  // Second pass: the exact ratio of every row that may reach that bound.
  Rating result{0.0, 0};
  for (std::ptrdiff_t r = 0; r < table.rows && result.outlyingness < kInfinity; ++r) {
    if (mad[r] != 0.0) {
      const double deviation = std::fabs(px * cosine[r] + py * sine[r] - med[r]);
      if ((deviation + error) / mad[r] * (1.0 + kSlack) < floor) continue;
    }
    const double ratio = exact_ratio(px, py, table, r, sample);
    if (ratio > result.outlyingness) result = Rating{ratio, r};
  }
  return result;
}

}  // namespace tolvane::exact
