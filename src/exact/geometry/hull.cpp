#include "exact/geometry/hull.h"

#include <cmath>
#include <cstddef>

namespace tolvane::geometry {
namespace {

constexpr std::int32_t kNone = -1;

struct Building {
  ConvexHull::Facet facet;
  bool alive = true;
  std::int32_t outside = kNone;  // the first of the points that see this facet
  std::int32_t furthest = kNone;
  double furthest_distance = 0.0;
};

double distance2(const Point3& a, const Point3& b) {
  const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return dx * dx + dy * dy + dz * dz;
}

// A rounded measure of how far p lies above the plane of a, b, c: only used
// to pick the next point, never to decide.
double height(const Point3& a, const Point3& b, const Point3& c, const Point3& p) {
  const double ux = b[0] - a[0], uy = b[1] - a[1], uz = b[2] - a[2];
  const double vx = c[0] - a[0], vy = c[1] - a[1], vz = c[2] - a[2];
  const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
  return nx * (p[0] - a[0]) + ny * (p[1] - a[1]) + nz * (p[2] - a[2]);
}

// Four points that span space, or false when all are coplanar.
bool initial_simplex(const std::vector<Point3>& p, std::array<std::int32_t, 4>& s) {
  const std::int32_t n = static_cast<std::int32_t>(p.size());
  if (n < 4) return false;
  std::int32_t a = 0, b = 0, c = 0, d = kNone;
  for (std::int32_t i = 1; i < n; ++i)
    if (p[i][0] < p[a][0]) a = i;
  double best = 0.0;
  for (std::int32_t i = 0; i < n; ++i)
    if (distance2(p[i], p[a]) > best) best = distance2(p[i], p[a]), b = i;
  if (best == 0.0) return false;
  best = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    const double ux = p[b][0] - p[a][0], uy = p[b][1] - p[a][1], uz = p[b][2] - p[a][2];
    const double vx = p[i][0] - p[a][0], vy = p[i][1] - p[a][1], vz = p[i][2] - p[a][2];
    const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
    const double area = cx * cx + cy * cy + cz * cz;
    if (area > best) best = area, c = i;
  }
  best = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    const double h = std::fabs(height(p[a], p[b], p[c], p[i]));
    if (h > best && orientation(p[a], p[b], p[c], p[i]) != 0) best = h, d = i;
  }
  if (d == kNone)  // nearly coplanar in rounding: ask every point exactly
    for (std::int32_t i = 0; i < n && d == kNone; ++i)
      if (orientation(p[a], p[b], p[c], p[i]) != 0) d = i;
  if (d == kNone) return false;
  s = {a, b, c, d};
  return true;
}

class Quickhull {
 public:
  explicit Quickhull(const std::vector<Point3>& points) : p_(points), next_(points.size(), kNone) {}

  std::vector<ConvexHull::Facet> run() {
    std::array<std::int32_t, 4> simplex;
    if (!initial_simplex(p_, simplex)) return {};
    start(simplex);
    while (!pending_.empty()) {
      const std::int32_t f = pending_.back();
      pending_.pop_back();
      if (!facets_[f].alive || facets_[f].outside == kNone) continue;
      add_point(f);
    }
    std::vector<std::int32_t> renumber(facets_.size(), kNone);
    std::vector<ConvexHull::Facet> result;
    for (std::size_t f = 0; f < facets_.size(); ++f)
      if (facets_[f].alive) {
        renumber[f] = static_cast<std::int32_t>(result.size());
        result.push_back(facets_[f].facet);
      }
    for (ConvexHull::Facet& f : result)
      for (std::int32_t& nb : f.neighbour) nb = renumber[nb];
    return result;
  }

 private:
  int sees(std::int32_t f, std::int32_t point) const {
    const auto& v = facets_[f].facet.vertex;
    return orientation(p_[v[0]], p_[v[1]], p_[v[2]], p_[point]) > 0;
  }

  std::int32_t new_facet(std::int32_t a, std::int32_t b, std::int32_t c) {
    Building f;
    f.facet.vertex = {a, b, c};
    f.facet.neighbour = {kNone, kNone, kNone};
    facets_.push_back(std::move(f));
    return static_cast<std::int32_t>(facets_.size() - 1);
  }

  // Gives the point to the first of `candidates` it sees, if any.
  void assign(std::int32_t point, const std::vector<std::int32_t>& candidates) {
    for (std::int32_t f : candidates) {
      if (!sees(f, point)) continue;
      Building& b = facets_[f];
      const auto& v = b.facet.vertex;
      const double h = height(p_[v[0]], p_[v[1]], p_[v[2]], p_[point]);
      if (b.furthest == kNone || h > b.furthest_distance) {
        b.furthest = point;
        b.furthest_distance = h;
      }
      next_[point] = b.outside;
      b.outside = point;
      return;
    }
  }

  void start(const std::array<std::int32_t, 4>& s) {
    const std::array<std::array<int, 4>, 4> faces = {
        {{0, 1, 2, 3}, {0, 3, 1, 2}, {1, 3, 2, 0}, {2, 3, 0, 1}}};
    std::vector<std::int32_t> made;
    for (const auto& face : faces) {
      std::int32_t a = s[face[0]], b = s[face[1]], c = s[face[2]];
      if (orientation(p_[a], p_[b], p_[c], p_[s[face[3]]]) > 0) std::swap(b, c);
      made.push_back(new_facet(a, b, c));
    }
    // Each edge of the tetrahedron is shared by the two faces that hold
    // both its ends.
    for (std::int32_t f : made)
      for (int i = 0; i < 3; ++i) {
        const std::int32_t u = facets_[f].facet.vertex[i];
        const std::int32_t w = facets_[f].facet.vertex[(i + 1) % 3];
        for (std::int32_t g : made)
          for (int j = 0; j < 3 && g != f; ++j)
            if (facets_[g].facet.vertex[j] == w && facets_[g].facet.vertex[(j + 1) % 3] == u)
              facets_[f].facet.neighbour[i] = g;
      }
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(p_.size()); ++i)
      if (i != s[0] && i != s[1] && i != s[2] && i != s[3]) assign(i, made);
    for (std::int32_t f : made)
      if (facets_[f].outside != kNone) pending_.push_back(f);
  }

  void add_point(std::int32_t first) {
    const std::int32_t eye = facets_[first].furthest;
    // The facets the eye sees form a disc around `first`.
    std::vector<std::int32_t> visible{first}, beyond;
    visited_.resize(facets_.size(), 0);
    visited_[first] = 1;
    for (std::size_t k = 0; k < visible.size(); ++k)
      for (std::int32_t nb : facets_[visible[k]].facet.neighbour) {
        if (visited_[nb]) continue;
        if (sees(nb, eye)) {
          visited_[nb] = 1;
          visible.push_back(nb);
        } else {
          visited_[nb] = 2;
          beyond.push_back(nb);
        }
      }
    // A fan of new facets over the horizon, each edge kept in its sense.
    std::vector<std::int32_t> made;
    start_at_.resize(p_.size(), kNone);
    end_at_.resize(p_.size(), kNone);
    for (std::int32_t f : visible)
      for (int i = 0; i < 3; ++i) {
        const std::int32_t nb = facets_[f].facet.neighbour[i];
        if (visited_[nb] == 1) continue;
        const std::int32_t a = facets_[f].facet.vertex[i];
        const std::int32_t b = facets_[f].facet.vertex[(i + 1) % 3];
        const std::int32_t g = new_facet(a, b, eye);
        facets_[g].facet.neighbour[0] = nb;
        for (std::int32_t& back : facets_[nb].facet.neighbour)
          if (back == f) back = g;
        start_at_[a] = g;
        end_at_[b] = g;
        made.push_back(g);
      }
    for (std::int32_t g : made) {
      Building& b = facets_[g];
      b.facet.neighbour[1] = start_at_[b.facet.vertex[1]];
      b.facet.neighbour[2] = end_at_[b.facet.vertex[0]];
    }
    for (std::int32_t g : made) start_at_[facets_[g].facet.vertex[0]] = kNone;
    for (std::int32_t g : made) end_at_[facets_[g].facet.vertex[1]] = kNone;
    // The points outside the removed facets go to the new ones they see;
    // the others are inside now.
    for (std::int32_t f : visible) {
      facets_[f].alive = false;
      for (std::int32_t point = facets_[f].outside; point != kNone;) {
        const std::int32_t following = next_[point];
        if (point != eye) assign(point, made);
        point = following;
      }
      facets_[f].outside = kNone;
    }
    for (std::int32_t f : visible) visited_[f] = 0;
    for (std::int32_t f : beyond) visited_[f] = 0;
    for (std::int32_t g : made)
      if (facets_[g].outside != kNone) pending_.push_back(g);
  }

  const std::vector<Point3>& p_;
  std::vector<Building> facets_;
  // The points outside a facet, as a list through next_.
  std::vector<std::int32_t> next_;
  std::vector<std::int32_t> pending_, start_at_, end_at_;
  std::vector<char> visited_;
};

}  // namespace

bool spans_space(const std::vector<Point3>& points) {
  std::array<std::int32_t, 4> simplex;
  return initial_simplex(points, simplex);
}

ConvexHull::ConvexHull(const std::vector<Point3>& points)
    : points_(points), facets_(Quickhull(points).run()) {}

bool ConvexHull::inside_cone(const Point3& x, const Facet& f, int& beyond) const {
  for (int i = 0; i < 3; ++i)
    if (determinant_sign(points_[f.vertex[i]], points_[f.vertex[(i + 1) % 3]], x) < 0) {
      beyond = i;
      return false;
    }
  return true;
}

std::int32_t ConvexHull::locate(const Point3& x, std::int32_t start) const {
  const std::int32_t facets = static_cast<std::int32_t>(facets_.size());
  std::int32_t f = start;
  int beyond = 0;
  // A walk over a triangulated sphere may circle; after as many steps as
  // there are facets the search goes through all of them.
  for (std::int32_t step = 0; step < facets; ++step) {
    if (inside_cone(x, facets_[f], beyond)) return f;
    f = facets_[f].neighbour[beyond];
  }
  for (f = 0; f < facets; ++f)
    if (inside_cone(x, facets_[f], beyond)) return f;
  return start;  // unreachable for a hull with the origin inside
}

// x = sum of l_i times the facet's vertices with l_i >= 0 inside the cone,
// and the gauge is sum l_i; by Cramer's rule the l_i are determinants over
// det(a, b, c), all of one sign, so their sum loses nothing to cancellation.
double ConvexHull::gauge(const Point3& x, std::int32_t facet) const {
  const Facet& f = facets_[facet];
  const Point3& a = points_[f.vertex[0]];
  const Point3& b = points_[f.vertex[1]];
  const Point3& c = points_[f.vertex[2]];
  const double numerator = determinant(x, b, c) + determinant(a, x, c) + determinant(a, b, x);
  return numerator / determinant(a, b, c);
}

bool ConvexHull::reaches(const Point3& x, std::int32_t facet, double level) const {
  const Facet& f = facets_[facet];
  return barycentric_sum_sign(x, points_[f.vertex[0]], points_[f.vertex[1]],
                              points_[f.vertex[2]], level) >= 0;
}

}  // namespace tolvane::geometry
