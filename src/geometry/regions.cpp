#include "geometry/regions.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <deque>
#include <limits>

#include "exact/tolvane_exact.h"
#include "geometry/determinant.h"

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
// rounded directions coincide, are the same up to their offsets.
std::vector<HalfPlane> merge_parallel(const std::vector<HalfPlane>& planes) {
  std::vector<HalfPlane> merged;
  for (const HalfPlane& p : planes) {
    if (!merged.empty() && half_turn(merged.back()) == half_turn(p) &&
        cross_sign(merged.back(), p) == 0) {
      if (tighter(p, merged.back())) merged.back() = p;
      continue;
    }
    merged.push_back(p);
  }
  if (merged.size() > 1 && half_turn(merged.back()) == half_turn(merged.front()) &&
      cross_sign(merged.back(), merged.front()) == 0) {
    if (tighter(merged.back(), merged.front())) merged.front() = merged.back();
    merged.pop_back();
  }
  return merged;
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
// intersection has no interior.
std::vector<Vertex> intersection(const std::vector<HalfPlane>& planes) {
  std::deque<HalfPlane> q;
  for (const HalfPlane& p : planes) {
    while (q.size() >= 2 && !strictly_inside(q[q.size() - 2], q.back(), p)) q.pop_back();
    while (q.size() >= 2 && !strictly_inside(q[0], q[1], p)) q.pop_front();
    if (!q.empty() && cross_sign(q.back(), p) <= 0) return {};
    q.push_back(p);
  }
  while (q.size() >= 3 && !strictly_inside(q[q.size() - 2], q.back(), q.front())) q.pop_back();
  while (q.size() >= 3 && !strictly_inside(q[0], q[1], q.back())) q.pop_front();
  if (q.size() < 3 || cross_sign(q.back(), q.front()) <= 0) return {};
  // Where several lines cross at one point the rounded crossings may
  // coincide: each vertex once.
  std::vector<Vertex> vertices;
  auto same = [](const Vertex& a, const Vertex& b) { return a.x == b.x && a.y == b.y; };
  for (std::size_t i = 0; i < q.size(); ++i) {
    const Vertex v = crossing(q[i], q[(i + 1) % q.size()]);
    if (vertices.empty() || !same(vertices.back(), v)) vertices.push_back(v);
  }
  while (vertices.size() > 1 && same(vertices.back(), vertices.front())) vertices.pop_back();
  return strictly_convex(vertices);
}

std::vector<Vertex> along_line(const sweep::Sample& sample, const exact::TableView& table,
                               const FiniteSet& line, double c) {
  double low = -std::numeric_limits<double>::infinity();
  double high = std::numeric_limits<double>::infinity();
  for (const LineRatio& r : line_ratios(sample, table, line)) {
    if (r.a == 0.0) {
      if (std::fabs(r.b) > c) return {};
      continue;
    }
    const double s1 = (-c - r.b) / r.a, s2 = (c - r.b) / r.a;
    low = std::max(low, std::min(s1, s2));
    high = std::min(high, std::max(s1, s2));
  }
  if (!(low <= high)) return {};
  const Vertex first{line.ox + low * line.dx, line.oy + low * line.dy};
  if (low == high) return {first};
  return {first, {line.ox + high * line.dx, line.oy + high * line.dy}};
}

}  // namespace

// The rows' two half-planes each, in the order of their normals' angles,
// which no level changes.
DepthRegions::DepthRegions(const sweep::Sample& sample, const exact::TableView& table)
    : sample_(sample), table_(table), set_(finite_set(sample, table)),
      median_(projection_median(sample, table)) {
  if (set_.kind != FiniteSet::Kind::plane) return;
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

std::vector<Vertex> DepthRegions::at(double level) const {
  const Median& median = median_;
  if (!median.exists) return {};
  const double deepest = 1.0 / (1.0 + median.outlyingness);
  if (level > deepest) return {};
  const Vertex centre{median.x, median.y};
  if (level == deepest || set_.kind == FiniteSet::Kind::point) return {centre};
  const double c = 1.0 / level - 1.0;
  if (set_.kind == FiniteSet::Kind::line) {
    std::vector<Vertex> segment = along_line(sample_, table_, set_, c);
    return segment.empty() ? std::vector<Vertex>{centre} : segment;
  }
  std::vector<HalfPlane> planes;
  planes.reserve(order_.size());
  for (const Side& side : order_) {
    const double ux = table_.at(TOLVANE_EXACT_COS, side.row);
    const double uy = table_.at(TOLVANE_EXACT_SIN, side.row);
    const double med = table_.at(TOLVANE_EXACT_MED, side.row);
    const double mad = table_.at(TOLVANE_EXACT_MAD, side.row);
    planes.push_back({side.sign * ux, side.sign * uy, side.sign * med + c * mad});
  }
  std::vector<Vertex> polygon = intersection(merge_parallel(planes));
  // Just below the largest depth the rounded constraints may leave no
  // interior: the region is the median within the rounding bound.
  return polygon.empty() ? std::vector<Vertex>{centre} : polygon;
}

}  // namespace tolvane::geometry
