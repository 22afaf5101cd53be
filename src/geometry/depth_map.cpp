#include "geometry/depth_map.h"

#include <numeric>

#include "exact/tolvane_exact.h"
#include "geometry/dual.h"
#include "geometry/hull.h"

namespace tolvane::geometry {
namespace {

// Rows within this relative margin of the envelope stay in the map: far
// above the 10u by which the rating's rounded exact ratios may stray.
constexpr double kMargin = 0x1p-40;

// Beyond this share of the envelope the rounding of the dual points
// leaves no useful margin (a nearly flat K, where the deepest point has
// outlyingness near 0): the map is then the whole table.
constexpr double kLargestShare = 1.0 / 16;

std::vector<std::ptrdiff_t> every_row(std::ptrdiff_t rows) {
  std::vector<std::ptrdiff_t> all(rows);
  std::iota(all.begin(), all.end(), 0);
  return all;
}

}  // namespace

// With |P~ - P| <= E per coordinate and e_j / g_j on the boundary of K~ (g_j
// the gauge of the unit vector e_j), E . |d| <= share * h(d) for
// share = sum E_j g_j and h the support function of K~.  A row whose point
// has gauge g in K~ then has ratio at most (g + share) / (1 - share) times
// the largest ratio of the hull's rows, at every point of the plane.
std::vector<std::ptrdiff_t> depth_map(const sweep::Sample& sample, const exact::TableView& table) {
  const DualPoints dual = dual_points(sample, table);
  if (!dual.in_range) return every_row(table.rows);
  const ConvexHull hull(dual.point);
  if (!hull.solid()) return every_row(table.rows);
  std::int32_t facet = 0;
  double share = 0.0;
  for (int j = 0; j < 3; ++j) {
    Point3 axis{0.0, 0.0, 0.0};
    axis[j] = 1.0;
    facet = hull.locate(axis, facet);
    share += 2.0 * dual.error[j] * hull.gauge(axis, facet);
  }
  if (!(share <= kLargestShare)) return every_row(table.rows);
  const double threshold = 1.0 - kMargin - 4.0 * share;

  std::vector<char> kept(table.rows, 0);
  // The first row stays: a point of outlyingness 0 is attained there.
  kept[0] = 1;
  for (std::ptrdiff_t r : dual.special) kept[r] = 1;
  for (std::size_t k = 0; k < dual.row.size(); ++k) {
    const Point3& p = dual.point[2 * k];
    facet = hull.locate(p, facet);
    if (hull.reaches(p, facet, threshold)) kept[dual.row[k]] = 1;
  }
  std::vector<std::ptrdiff_t> rows;
  for (std::ptrdiff_t r = 0; r < table.rows; ++r)
    if (kept[r]) rows.push_back(r);
  return rows;
}

void copy_rows(const exact::TableView& table, const std::vector<std::ptrdiff_t>& rows,
               double* map) {
  const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(rows.size());
  for (int c = 0; c < TOLVANE_EXACT_COLUMNS; ++c)
    for (std::ptrdiff_t k = 0; k < count; ++k) map[c * count + k] = table.at(c, rows[k]);
}

}  // namespace tolvane::geometry
