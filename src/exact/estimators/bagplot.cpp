#include "exact/estimators/bagplot.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "exact/estimators/coverage.h"
#include "kernel/determinant.h"

namespace tolvane::estimators {
namespace {

// The exact sign of the turn a -> b -> p: positive when p is left of a -> b.
int turn(const Vertex& a, const Vertex& b, const Vertex& p) {
  return geometry::determinant_sign({a.x, a.y, 1.0}, {b.x, b.y, 1.0}, {p.x, p.y, 1.0});
}

// How far the ray from m along u stays in the convex polygon (vertices
// counterclockwise): the least reach over the edges that the ray leaves
// through, none below 0.
double radius(const std::vector<Vertex>& ring, const Vertex& m, double ux, double uy) {
  double reach = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const Vertex& a = ring[i];
    const Vertex& b = ring[(i + 1) % ring.size()];
    const double nx = b.y - a.y, ny = a.x - b.x;  // outward
    const double toward = nx * ux + ny * uy;
    if (toward > 0.0) reach = std::min(reach, (nx * (a.x - m.x) + ny * (a.y - m.y)) / toward);
  }
  return std::isfinite(reach) ? std::max(reach, 0.0) : 0.0;
}

// The radial interpolation of two convex polygons about m, at the
// directions of both one's vertices.
std::vector<Vertex> between_polygons(const std::vector<Vertex>& inner,
                                     const std::vector<Vertex>& outer, const Vertex& m,
                                     double lambda) {
  std::vector<double> angles;
  for (const auto* ring : {&inner, &outer})
    if (ring->size() >= 3)
      for (const Vertex& v : *ring) angles.push_back(std::atan2(v.y - m.y, v.x - m.x));
  std::sort(angles.begin(), angles.end());
  angles.erase(std::unique(angles.begin(), angles.end()), angles.end());
  std::vector<Vertex> bag;
  for (double t : angles) {
    const double ux = std::cos(t), uy = std::sin(t);
    const double near = inner.size() >= 3 ? radius(inner, m, ux, uy) : 0.0;
    const double r = (1.0 - lambda) * near + lambda * radius(outer, m, ux, uy);
    bag.push_back({m.x + r * ux, m.y + r * uy});
  }
  return bag;
}

// Along a line: regions of at most two vertices, interpolated end by end
// along the outer one's direction.
std::vector<Vertex> between_segments(const std::vector<Vertex>& inner,
                                     const std::vector<Vertex>& outer, const Vertex& m,
                                     double lambda) {
  if (outer.size() < 2) return outer;
  const double dx = outer[1].x - outer[0].x, dy = outer[1].y - outer[0].y;
  const double length = std::hypot(dx, dy);
  const double ux = dx / length, uy = dy / length;
  auto along = [&](const Vertex& v) { return (v.x - m.x) * ux + (v.y - m.y) * uy; };
  double low = 0.0, high = 0.0;
  for (const Vertex& v : inner) low = std::min(low, along(v)), high = std::max(high, along(v));
  const double s0 = (1.0 - lambda) * low + lambda * along(outer[0]);
  const double s1 = (1.0 - lambda) * high + lambda * along(outer[1]);
  return {{m.x + s0 * ux, m.y + s0 * uy}, {m.x + s1 * ux, m.y + s1 * uy}};
}

// Whether p lies in the polygon, its boundary included, decided exactly on
// its vertices: a convex polygon, or a polygon star-shaped about m (each
// vertex counterclockwise from the one before, seen from m); a segment or
// a point for two or one vertices (of a line or a point that holds more
// than half of the sample).
bool holds(const std::vector<Vertex>& ring, const Vertex& m, const Vertex& p) {
  const std::size_t k = ring.size();
  if (k == 0) return false;
  if (k == 1) return p.x == ring[0].x && p.y == ring[0].y;
  if (k == 2) {
    // Along a line: a point of positive depth lies on it exactly, where
    // the segment's rounded ends need not, so only its place along it counts.
    const double dx = ring[1].x - ring[0].x, dy = ring[1].y - ring[0].y;
    const double s = (p.x - ring[0].x) * dx + (p.y - ring[0].y) * dy;
    return s >= 0.0 && s <= dx * dx + dy * dy;
  }
  if (p.x == m.x && p.y == m.y) return true;
  for (std::size_t i = 0; i < k; ++i) {
    const Vertex& a = ring[i];
    const Vertex& b = ring[(i + 1) % k];
    // The wedge from m between the rays through a and b.
    if (turn(m, a, p) >= 0 && turn(m, b, p) <= 0) return turn(a, b, p) >= 0;
  }
  return false;
}

// The convex hull of the points, counterclockwise, without collinear
// vertices (Andrew's monotone chain, every turn exact).
std::vector<Vertex> convex_hull(std::vector<Vertex> points) {
  std::sort(points.begin(), points.end(), [](const Vertex& a, const Vertex& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  points.erase(std::unique(points.begin(), points.end(),
                           [](const Vertex& a, const Vertex& b) {
                             return a.x == b.x && a.y == b.y;
                           }),
               points.end());
  if (points.size() < 3) return points;
  std::vector<Vertex> hull(2 * points.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && turn(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  hull.resize(k - 1);
  return hull;
}

}  // namespace

BagLevels bag_levels(const double* depth, std::ptrdiff_t n, double median_depth, BagForm form) {
  BagLevels levels;
  if (form == BagForm::region) {
    levels.inner = levels.outer = coverage_levels(depth, n, {0.5})[0];
    return levels;
  }
  const std::ptrdiff_t half = n / 2;
  std::vector<double> deepest_first(depth, depth + n);
  std::sort(deepest_first.begin(), deepest_first.end(), std::greater<double>());
  // The inner region: the lowest level holding at most floor(n / 2)
  // points; the median itself when the deepest points already hold more.
  double inner = median_depth;
  std::ptrdiff_t inner_count = points_held(depth, n, median_depth);
  std::ptrdiff_t i = 0;
  while (i < n) {
    std::ptrdiff_t j = i;
    while (j < n && deepest_first[j] == deepest_first[i]) ++j;
    if (j > half) break;
    inner = deepest_first[i], inner_count = j;
    i = j;
  }
  // A sample point rated a rounding deeper than the median has no region.
  levels.inner = std::min(inner, median_depth);
  if (inner_count > half) {
    // More than half of the sample at the median: the bag is that point.
    levels.outer = levels.inner;
    return levels;
  }
  if (i >= n || deepest_first[i] <= 0.0) {
    // No outer region of positive depth: the bag is the inner region.
    return levels;
  }
  levels.outer = deepest_first[i];
  const std::ptrdiff_t outer_count = points_held(depth, n, levels.outer);
  levels.lambda = std::clamp((static_cast<double>(n) / 2.0 - static_cast<double>(inner_count)) /
                                 static_cast<double>(outer_count - inner_count),
                             0.0, 1.0);
  return levels;
}

Bagplot bagplot(const double* x, const double* y, const double* depth, std::ptrdiff_t n,
                Vertex median, const BagLevels& levels, const std::vector<Vertex>& inner,
                const std::vector<Vertex>& outer, double factor, LoopForm loop) {
  Bagplot plot;
  const std::size_t count = static_cast<std::size_t>(n);
  plot.where.assign(count, kOutside);
  if (levels.inner <= 0.0) return plot;
  if (levels.lambda == 0.0 || levels.outer <= 0.0)
    plot.bag = inner;
  else if (levels.lambda == 1.0)
    plot.bag = outer;
  else if (outer.size() >= 3)
    plot.bag = between_polygons(inner, outer, median, levels.lambda);
  else
    plot.bag = between_segments(inner, outer, median, levels.lambda);
  for (const Vertex& v : plot.bag)
    plot.fence.push_back({median.x + factor * (v.x - median.x),
                          median.y + factor * (v.y - median.y)});
  // Every point of the inner region is in the bag, and no point below the
  // outer level; the bag's own boundary decides between.
  const double least = levels.outer > 0.0 ? levels.outer : levels.inner;
  std::vector<Vertex> inside;
  for (std::size_t i = 0; i < count; ++i) {
    const Vertex p{x[i], y[i]};
    // Depth 0: off the line or the point that holds the rest, outside any fence.
    if (!(depth[i] > 0.0)) continue;
    if (depth[i] >= levels.inner || (depth[i] >= least && holds(plot.bag, median, p))) {
      plot.where[i] = kInBag;
      ++plot.held;
    } else if (holds(plot.fence, median, p)) {
      plot.where[i] = kInLoop;
    } else {
      continue;
    }
    inside.push_back(p);
  }
  if (loop == LoopForm::with_bag) inside.insert(inside.end(), plot.bag.begin(), plot.bag.end());
  plot.loop = convex_hull(inside);
  return plot;
}

}  // namespace tolvane::estimators
