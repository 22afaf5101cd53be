#include "exact/geometry/regions.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>

#include "exact/table/rating.h"
#include "kernel/determinant.h"
#include "tolvane_exact.h"

namespace tolvane::geometry {
namespace {

// n . z <= h.
struct HalfPlane {
  double nx, ny, h;
};

// 0 for normals at angles in [0, pi), 1 for [pi, 2 pi).
int half_turn(const HalfPlane& p) { return p.ny < 0.0 || (p.ny == 0.0 && p.nx < 0.0) ? 1 : 0; }

int cross_sign(const HalfPlane& a, const HalfPlane& b) {
  return product_difference_sign(a.nx, b.ny, a.ny, b.nx);
}

bool comes_before(const HalfPlane& a, const HalfPlane& b) {
  if (half_turn(a) != half_turn(b)) return half_turn(a) < half_turn(b);
  return cross_sign(a, b) > 0;
}

// For parallel a, b of one sense: whether a's boundary lies inside b's.
bool tighter(const HalfPlane& a, const HalfPlane& b) {
  const bool by_x = a.nx != 0.0;
  const double an = by_x ? a.nx : a.ny, bn = by_x ? b.nx : b.ny;
  // b.n = (bn / an) a.n: a is tighter when a.h bn < b.h an, for an > 0.
  const int sign = product_difference_sign(a.h, bn, b.h, an);
  return an > 0.0 ? sign < 0 : sign > 0;
}

// Whether the crossing of a's and b's lines (b less than a half-turn after
// a) lies strictly inside c: det [a; b; c] = -cross(a, b) (c . v - c.h).
bool strictly_inside(const HalfPlane& a, const HalfPlane& b, const HalfPlane& c) {
  return determinant_sign({a.nx, a.ny, a.h}, {b.nx, b.ny, b.h}, {c.nx, c.ny, c.h}) > 0;
}

Vertex crossing(const HalfPlane& a, const HalfPlane& b) {
  const double d = product_difference(a.nx, b.ny, a.ny, b.nx);
  return {product_difference(a.h, b.ny, b.h, a.ny) / d, product_difference(a.nx, b.h, b.nx, a.h) / d};
}

// One constraint per direction: the rows at t = 0 and t = pi, and rows whose
// rounded directions coincide, are the same up to their offsets.  In place.
void merge_parallel(std::vector<HalfPlane>& planes) {
  std::size_t kept = 0;
  for (const HalfPlane& p : planes) {
    if (kept > 0 && half_turn(planes[kept - 1]) == half_turn(p) &&
        cross_sign(planes[kept - 1], p) == 0) {
      if (tighter(p, planes[kept - 1])) planes[kept - 1] = p;
      continue;
    }
    planes[kept++] = p;
  }
  planes.resize(kept);
  if (planes.size() > 1 && half_turn(planes.back()) == half_turn(planes.front()) &&
      cross_sign(planes.back(), planes.front()) == 0) {
    if (tighter(planes.back(), planes.front())) planes.front() = planes.back();
    planes.pop_back();
  }
}

// Whether c lies strictly left of the line from a to b, exactly.
bool left_turn(const Vertex& a, const Vertex& b, const Vertex& c) {
  return determinant_sign({a.x, a.y, 1.0}, {b.x, b.y, 1.0}, {c.x, c.y, 1.0}) > 0;
}

// The crossings are rounded to doubles after the decisions: where the
// polygon is a sliver, two of them a unit in the last place apart can turn
// the wrong way.  Such a vertex goes (the polygon moves by that unit), so
// that the vertices given turn left at every corner, exactly.
std::vector<Vertex> strictly_convex(const std::vector<Vertex>& vertices) {
  std::vector<Vertex> kept;
  for (const Vertex& v : vertices) {
    while (kept.size() >= 2 && !left_turn(kept[kept.size() - 2], kept.back(), v)) kept.pop_back();
    kept.push_back(v);
  }
  std::size_t first = 0;
  bool changed = true;
  while (changed && kept.size() - first >= 3) {
    changed = false;
    if (!left_turn(kept[kept.size() - 2], kept.back(), kept[first])) {
      kept.pop_back();
      changed = true;
    } else if (!left_turn(kept.back(), kept[first], kept[first + 1])) {
      ++first;
      changed = true;
    }
  }
  return std::vector<Vertex>(kept.begin() + static_cast<std::ptrdiff_t>(first), kept.end());
}

// The half-plane intersection of planes sorted by angle, a boundary every
// consecutive pair of which turns by less than a half-turn; empty when the
// intersection has no interior.  The deque is q[head, end).
std::vector<Vertex> intersection(const std::vector<HalfPlane>& planes) {
  std::vector<HalfPlane> q(planes.size());
  std::size_t head = 0, end = 0;
  for (const HalfPlane& p : planes) {
    while (end - head >= 2 && !strictly_inside(q[end - 2], q[end - 1], p)) --end;
    while (end - head >= 2 && !strictly_inside(q[head], q[head + 1], p)) ++head;
    if (end > head && cross_sign(q[end - 1], p) <= 0) return {};
    q[end++] = p;
  }
  while (end - head >= 3 && !strictly_inside(q[end - 2], q[end - 1], q[head])) --end;
  while (end - head >= 3 && !strictly_inside(q[head], q[head + 1], q[end - 1])) ++head;
  if (end - head < 3 || cross_sign(q[end - 1], q[head]) <= 0) return {};
  // Where several lines cross at one point the rounded crossings may
  // coincide: each vertex once.
  std::vector<Vertex> vertices;
  auto same = [](const Vertex& a, const Vertex& b) { return a.x == b.x && a.y == b.y; };
  for (std::size_t i = head; i < end; ++i) {
    const Vertex v = crossing(q[i], q[i + 1 < end ? i + 1 : head]);
    if (vertices.empty() || !same(vertices.back(), v)) vertices.push_back(v);
  }
  while (vertices.size() > 1 && same(vertices.back(), vertices.front())) vertices.pop_back();
  return strictly_convex(vertices);
}

std::vector<Vertex> along_line(const sweep::Sample& sample, const exact::TableView& table,
                               const FiniteSet& line, const Reach& reach) {
  double low = -std::numeric_limits<double>::infinity();
  double high = std::numeric_limits<double>::infinity();
  for (const LineRatio& r : line_ratios(sample, table, line)) {
    const double b = std::ldexp(r.b, -reach.shift);
    if (r.a == 0.0) {
      if (std::fabs(b) > reach.c) return {};
      continue;
    }
    const double s1 = (-reach.c - b) / r.a, s2 = (reach.c - b) / r.a;
    low = std::max(low, std::min(s1, s2));
    high = std::min(high, std::max(s1, s2));
  }
  if (!(low <= high)) return {};
  const double ox = std::ldexp(line.ox, -reach.shift), oy = std::ldexp(line.oy, -reach.shift);
  const Vertex first{ox + low * line.dx, oy + low * line.dy};
  if (low == high) return {first};
  return {first, {ox + high * line.dx, oy + high * line.dy}};
}

// Whether p lies strictly outside the convex polygon, its vertices
// counterclockwise (a segment or a point: off it), exactly.
bool strictly_outside(const std::vector<Vertex>& polygon, const Vertex& p) {
  const std::size_t m = polygon.size();
  if (m == 0) return true;
  if (m < 3) {
    const Vertex& a = polygon.front();
    const Vertex& b = polygon.back();
    if (left_turn(a, b, p) || left_turn(b, a, p)) return true;
    return !(std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) &&
             std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y));
  }
  // The wedge at vertex 0 that holds p, by bisection, then its far edge.
  if (left_turn(polygon[0], p, polygon[1]) || left_turn(polygon[0], polygon[m - 1], p))
    return true;
  std::size_t low = 1, high = m - 1;
  while (high - low > 1) {
    const std::size_t mid = (low + high) / 2;
    (left_turn(polygon[0], polygon[mid], p) ? low : high) = mid;
  }
  return left_turn(polygon[high], polygon[low], p);
}

// The convex hull of points, counterclockwise from the lowest leftmost, by
// the monotone chain on exact turns; collinear points drop out.
std::vector<Vertex> convex_hull(std::vector<Vertex> points) {
  std::sort(points.begin(), points.end(), [](const Vertex& a, const Vertex& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  points.erase(std::unique(points.begin(), points.end(),
                           [](const Vertex& a, const Vertex& b) { return a.x == b.x && a.y == b.y; }),
               points.end());
  if (points.size() < 3) return points;
  std::vector<Vertex> hull(2 * points.size());
  std::size_t k = 0;
  for (const Vertex& p : points) {
    while (k >= 2 && !left_turn(hull[k - 2], hull[k - 1], p)) --k;
    hull[k++] = p;
  }
  const std::size_t lower = k + 1;
  for (std::size_t i = points.size() - 1; i-- > 0;) {
    while (k >= lower && !left_turn(hull[k - 2], hull[k - 1], points[i])) --k;
    hull[k++] = points[i];
  }
  hull.resize(k - 1);
  return hull;
}

}  // namespace

// The rows' two half-planes each, in the order of their normals' angles,
// which no level changes.
DepthRegions::DepthRegions(const sweep::Sample& sample, const exact::TableView& table)
    : sample_(sample), table_(table), set_(finite_set(sample, table)) {
  double top = 0.0;
  for (std::ptrdiff_t i = 0; i < sample.n; ++i)
    top = std::max({top, std::fabs(sample.x[i]), std::fabs(sample.y[i])});
  largest_ = top > 0.0 ? std::ilogb(top) : 0;
  if (set_.kind != FiniteSet::Kind::plane) return;
  dual_ = dual_points(sample, table);
  for (std::ptrdiff_t r = 0; r < table.rows; ++r) {
    order_.push_back({r, 1.0});
    order_.push_back({r, -1.0});
  }
  auto normal = [this](const Side& side) {
    return HalfPlane{side.sign * table_.at(TOLVANE_EXACT_COS, side.row),
                     side.sign * table_.at(TOLVANE_EXACT_SIN, side.row), 0.0};
  };
  std::stable_sort(order_.begin(), order_.end(), [&normal](const Side& a, const Side& b) {
    return comes_before(normal(a), normal(b));
  });
}

bool DepthRegions::computable() const {
  return set_.kind != FiniteSet::Kind::plane || dual_.in_range;
}

// About the largest binary exponent of a vertex in the frame of the strips.
constexpr int kLargestVertex = 440;

// c = 1 / level - 1 as c 2^shift.  Where c times the sample's largest
// coordinate would pass 2^441, the strips are built for z / 2^shift, so
// that c mad and the vertices stay below about 2^442 (their turns'
// products far from overflow), and the vertices come back to the caller's
// frame in one scaling; c itself has no double below about 2^-1024.
Reach DepthRegions::reach(double level) const {
  const int q = std::ilogb(level);  // c < 2^(1 - q)
  const int shift = std::max(0, largest_ - q - kLargestVertex);
  if (shift == 0) return {1.0 / level - 1.0, 0};
  return {1.0 / std::ldexp(level, shift) - std::ldexp(1.0, -shift), shift};
}

// The median's hull is most of the work: in the plane, the levels below a
// depth that the median's surely exceeds (depth_floor, from the vertex mean
// of the deepest level's polygon) are their polygons, whatever the median.
// Then the sample points outside a region are rated, each once, and those
// its level admits join it.
std::vector<std::vector<Vertex>> DepthRegions::at(const std::vector<double>& levels,
                                                  int exponent) const {
  std::vector<std::vector<Vertex>> regions(levels.size());
  std::vector<char> done(levels.size(), 0);
  if (set_.kind == FiniteSet::Kind::plane && dual_.in_range && !levels.empty()) {
    const std::size_t deepest =
        static_cast<std::size_t>(std::max_element(levels.begin(), levels.end()) - levels.begin());
    std::vector<Vertex> top = polygon(reach(levels[deepest]));
    double floor = 0.0;
    if (!top.empty() && reach(levels[deepest]).shift == 0) {
      double vx = 0.0, vy = 0.0;
      for (const Vertex& v : top) {
        vx += v.x - dual_.centre_x;
        vy += v.y - dual_.centre_y;
      }
      const double count = static_cast<double>(top.size());
      floor = depth_floor(dual_, vx / count, vy / count);
    }
    for (std::size_t l = 0; l < levels.size(); ++l) {
      if (!(levels[l] < floor)) continue;
      regions[l] = l == deepest ? top : polygon(reach(levels[l]));
      done[l] = !regions[l].empty();
    }
  }
  std::optional<Median> median;
  for (std::size_t l = 0; l < levels.size(); ++l) {
    if (done[l]) continue;
    if (!median)
      median = set_.kind == FiniteSet::Kind::plane ? plane_median(sample_, table_, dual_)
                                                   : projection_median(sample_, table_);
    regions[l] = beside_median(*median, levels[l], reach(levels[l]));
  }
  // The power of two by which a region's vertices were brought up for its
  // sample points' turns.
  std::vector<int> up(levels.size(), 0);
  if (set_.kind == FiniteSet::Kind::plane || set_.kind == FiniteSet::Kind::line) {
    std::optional<exact::Rater> rater;
    std::vector<double> depth(sample_.n, -1.0), upper;
    const bool line = set_.kind == FiniteSet::Kind::line;
    for (std::size_t l = 0; l < levels.size(); ++l) {
      int shift = reach(levels[l]).shift;
      if (!line && shift > 0) {
        // In the frame of z / 2^shift a sample point can be so small beside
        // the vertices that the products of their turns underflow and lose
        // the exact sign (seen: vertices near 2^-252, a point near 2^-1000
        // beside an edge through the origin): the turns are taken where the
        // largest vertex is about 2^kLargestVertex, brought up by at most
        // the shift, so that no point is larger than in the sample's frame.
        double top = 0.0;
        for (const Vertex& v : regions[l]) top = std::max({top, std::fabs(v.x), std::fabs(v.y)});
        up[l] = top > 0.0 ? std::clamp(kLargestVertex - std::ilogb(top), 0, shift) : shift;
        for (Vertex& v : regions[l]) v = {std::ldexp(v.x, up[l]), std::ldexp(v.y, up[l])};
        shift -= up[l];
      }
      // Along the line the points of finite outlyingness are on it exactly,
      // the segment's ends within rounding: a point joins beyond its ends,
      // in the order of the line's direction (dx > 0, or dy > 0), which on
      // the line is that of x, or of y times the sign of dy, exactly.  The
      // larger component's coordinate tells it: in the frame of z / 2^shift
      // a steep line's x can underflow to 0 where its y does not (seen: x
      // near 2^-511 beside y = 6, shifted by 2^-710).
      const bool by_x = std::fabs(set_.dx) >= std::fabs(set_.dy);
      auto along = [this, by_x](const Vertex& v) {
        return by_x ? v.x : set_.dy > 0.0 ? v.y : -v.y;
      };
      double low = std::numeric_limits<double>::infinity(), high = -low;
      for (const Vertex& v : regions[l]) low = std::min(low, along(v)), high = std::max(high, along(v));
      std::vector<Vertex> joining;
      for (std::ptrdiff_t i = 0; i < sample_.n; ++i) {
        if (depth[i] >= 0.0 && depth[i] < levels[l]) continue;  // rated, and not admitted
        const Vertex p{std::ldexp(sample_.x[i], -shift), std::ldexp(sample_.y[i], -shift)};
        if (line ? low < along(p) && along(p) < high : !strictly_outside(regions[l], p))
          continue;
        if (depth[i] < 0.0) {
          if (!rater) rater.emplace(sample_, table_, sample_.n);
          depth[i] = 1.0 / (1.0 + rater->outlyingness(sample_.x[i], sample_.y[i], upper).outlyingness);
        }
        if (depth[i] >= levels[l]) joining.push_back(p);
      }
      if (joining.empty()) continue;
      if (!line) {
        joining.insert(joining.end(), regions[l].begin(), regions[l].end());
        regions[l] = convex_hull(joining);
        continue;
      }
      // The ends: the first and the last along the line, a sample point
      // where it ties with a rounded end.
      std::vector<Vertex> ends = regions[l];
      if (ends.empty()) ends.push_back(joining.front());
      if (ends.size() == 1) ends.push_back(ends.front());
      for (const Vertex& p : joining) {
        if (along(p) <= along(ends.front())) ends.front() = p;
        if (along(p) >= along(ends.back())) ends.back() = p;
      }
      if (ends.front().x == ends.back().x && ends.front().y == ends.back().y) ends.pop_back();
      regions[l] = ends;
    }
  }
  for (std::size_t l = 0; l < levels.size(); ++l) {
    const int shift = reach(levels[l]).shift - up[l] - exponent;
    for (Vertex& v : regions[l]) v = {std::ldexp(v.x, shift), std::ldexp(v.y, shift)};
  }
  return regions;
}

std::vector<Vertex> DepthRegions::polygon(const Reach& reach) const {
  std::vector<HalfPlane> planes;
  planes.reserve(order_.size());
  for (const Side& side : order_) {
    const double ux = table_.at(TOLVANE_EXACT_COS, side.row);
    const double uy = table_.at(TOLVANE_EXACT_SIN, side.row);
    const double med = std::ldexp(table_.at(TOLVANE_EXACT_MED, side.row), -reach.shift);
    const double mad = table_.at(TOLVANE_EXACT_MAD, side.row);
    planes.push_back({side.sign * ux, side.sign * uy, side.sign * med + reach.c * mad});
  }
  merge_parallel(planes);
  return intersection(planes);
}

std::vector<Vertex> DepthRegions::beside_median(const Median& median, double level,
                                                const Reach& reach) const {
  if (!median.exists) return {};
  const double deepest = 1.0 / (1.0 + median.outlyingness);
  if (level > deepest) return {};
  const Vertex centre{std::ldexp(median.x, -reach.shift), std::ldexp(median.y, -reach.shift)};
  if (level == deepest || set_.kind == FiniteSet::Kind::point) return {centre};
  if (set_.kind == FiniteSet::Kind::line) {
    std::vector<Vertex> segment = along_line(sample_, table_, set_, reach);
    return segment.empty() ? std::vector<Vertex>{centre} : segment;
  }
  std::vector<Vertex> region = polygon(reach);
  // Just below the largest depth the rounded constraints may leave no
  // interior: the region is the median within the rounding bound.
  return region.empty() ? std::vector<Vertex>{centre} : region;
}

}  // namespace tolvane::geometry
