#include "exact/geometry/depth_map.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "exact/geometry/dual.h"
#include "exact/geometry/hull.h"
#include "exact/parallel.h"
#include "tolvane_exact.h"

namespace tolvane::geometry {
namespace {

// Dual points per piece of the hull's first pass, and per task of the
// test against the hull.  The pieces depend on the table alone, so every
// thread count gives the same hull.
constexpr std::size_t kPiece = 16384;

// The hull's vertices are among the vertices of the pieces' hulls, found
// on the threads; all of a piece's points where they span no solid.
std::vector<Point3> hull_candidates(const std::vector<Point3>& points, int threads) {
  const std::size_t pieces = (points.size() + kPiece - 1) / kPiece;
  std::vector<std::vector<std::int32_t>> vertices(pieces);
  run_parallel(static_cast<std::ptrdiff_t>(pieces), threads, [&](std::ptrdiff_t k) {
    const std::size_t begin = k * kPiece, end = std::min(points.size(), begin + kPiece);
    const std::vector<Point3> piece(points.begin() + begin, points.begin() + end);
    const ConvexHull hull(piece);
    std::vector<char> vertex(piece.size(), hull.solid() ? 0 : 1);
    for (const ConvexHull::Facet& f : hull.facets())
      for (const std::int32_t v : f.vertex) vertex[v] = 1;
    for (std::size_t i = 0; i < piece.size(); ++i)
      if (vertex[i]) vertices[k].push_back(static_cast<std::int32_t>(begin + i));
  });
  std::vector<Point3> candidates;
  for (const std::vector<std::int32_t>& piece : vertices)
    for (const std::int32_t i : piece) candidates.push_back(points[i]);
  return candidates;
}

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
double rounding_share(const ConvexHull& hull, const Point3& error, std::int32_t& facet) {
  double share = 0.0;
  for (int j = 0; j < 3; ++j) {
    Point3 axis{0.0, 0.0, 0.0};
    axis[j] = 1.0;
    facet = hull.locate(axis, facet);
    share += 2.0 * error[j] * hull.gauge(axis, facet);
  }
  return share;
}

std::vector<std::ptrdiff_t> depth_map(const sweep::Sample& sample, const exact::TableView& table,
                                      int threads) {
  const DualPoints dual = dual_points(sample, table);
  if (!dual.in_range) return every_row(table.rows);
  const std::vector<Point3> candidates = hull_candidates(dual.point, threads);
  const ConvexHull hull(candidates);
  if (!hull.solid()) return every_row(table.rows);
  std::int32_t facet = 0;
  const double share = rounding_share(hull, dual.error, facet);
  if (!(share <= kLargestShare)) return every_row(table.rows);
  const double threshold = 1.0 - kMapMargin - 4.0 * share;

  std::vector<char> kept(table.rows, 0);
  // The first row stays: a point of outlyingness 0 is attained there.
  kept[0] = 1;
  for (std::ptrdiff_t r : dual.special) kept[r] = 1;
  // Each task writes the flags of its own rows; the facet a walk ends on
  // may depend on where it starts, the exact test on it does not.
  const std::size_t count = dual.row.size();
  const std::ptrdiff_t tasks = static_cast<std::ptrdiff_t>((count + kPiece - 1) / kPiece);
  run_parallel(tasks, threads, [&](std::ptrdiff_t task) {
    std::int32_t at = facet;
    const std::size_t end = std::min(count, (task + 1) * kPiece);
    for (std::size_t k = task * kPiece; k < end; ++k) {
      const Point3& p = dual.point[2 * k];
      at = hull.locate(p, at);
      if (hull.reaches(p, at, threshold)) kept[dual.row[k]] = 1;
    }
  });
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
