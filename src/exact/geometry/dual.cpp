#include "exact/geometry/dual.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "exact/table/rating.h"
#include "kernel/rounding.h"
#include "tolvane_exact.h"

namespace tolvane::geometry {
namespace {

// The table's COS and SIN are within 6u of the exact direction, its MED and
// MAD within 7u of the exact values (docs/exact-depth.md); a quotient and
// the centring add a few roundings more: 16u covers every coordinate.
constexpr double kRowError = 16.0 * kUnitRoundoff;

}  // namespace

bool dual_point(const exact::TableView& table, std::ptrdiff_t r, double centre_x,
                double centre_y, Point3& point, Point3& error) {
  const double ux = table.at(TOLVANE_EXACT_COS, r), uy = table.at(TOLVANE_EXACT_SIN, r);
  const double med = table.at(TOLVANE_EXACT_MED, r), mad = table.at(TOLVANE_EXACT_MAD, r);
  const double shift_x = ux * centre_x, shift_y = uy * centre_y;
  const Point3 p{ux / mad, uy / mad, (med - shift_x - shift_y) / mad};
  if (mad == 0.0 || table.at(TOLVANE_EXACT_SCALE, r) == 0.0 || !std::isfinite(p[0]) ||
      !std::isfinite(p[1]) || !std::isfinite(p[2]))
    return false;
  point = p;
  const double spread = (std::fabs(med) + std::fabs(shift_x) + std::fabs(shift_y)) / mad;
  error = {kRowError * std::fabs(p[0]), kRowError * std::fabs(p[1]),
           kRowError * (spread + std::fabs(p[2]))};
  return true;
}

DualPoints dual_points(const sweep::Sample& sample, const exact::TableView& table) {
  DualPoints d;
  d.centre_x = exact::middle_value(sample.x, sample.n);
  d.centre_y = exact::middle_value(sample.y, sample.n);
  d.error = {0.0, 0.0, 0.0};
  d.point.reserve(2 * table.rows);
  d.row.reserve(table.rows);
  for (std::ptrdiff_t r = 0; r < table.rows; ++r) {
    Point3 p, e;
    if (!dual_point(table, r, d.centre_x, d.centre_y, p, e)) {
      d.special.push_back(r);
      continue;
    }
    d.point.push_back(p);
    d.point.push_back({-p[0], -p[1], -p[2]});
    d.row.push_back(r);
    for (int j = 0; j < 3; ++j) d.error[j] = std::max(d.error[j], e[j]);
  }
  // ilogb grows with |v|: the exponents of the largest and the smallest
  // nonzero magnitude are the extremes.
  double top = 0.0, bottom = std::numeric_limits<double>::infinity();
  for (const Point3& p : d.point)
    for (double v : p)
      if (v != 0.0) {
        top = std::max(top, std::fabs(v));
        bottom = std::min(bottom, std::fabs(v));
      }
  if (top == 0.0) return d;  // no nonzero coordinate
  const int largest = std::ilogb(top), smallest = std::ilogb(bottom);
  if (largest - smallest > kDualSpan) {
    d.in_range = false;
    return d;
  }
  for (Point3& p : d.point)
    for (double& v : p) v = std::ldexp(v, -largest);
  for (double& e : d.error) e = std::ldexp(e, -largest);
  d.scale = largest;
  return d;
}

}  // namespace tolvane::geometry
