// What the geometry tests check a region or a median against without
// trusting the code: polygons clipped by every row's strip in quad
// precision (long double is a double under valgrind), areas,
// point-in-polygon, and the rating of single points.
#ifndef TOLVANE_TESTS_GEOMETRY_CHECKS_H
#define TOLVANE_TESTS_GEOMETRY_CHECKS_H

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "exact_fit.h"

namespace geometry_checks {

using exact_fit::Region;
using exact_fit::Vertex;
using Long = exact_oracle::Quad;

inline double column(const exact_fit::Table& t, int c, std::int32_t r) {
  return t.data[static_cast<std::size_t>(c) * t.rows + r];
}

inline Long area(const Region& p) {
  Long twice = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vertex& a = p[i];
    const Vertex& b = p[(i + 1) % p.size()];
    twice += Long(a.x) * b.y - Long(a.y) * b.x;
  }
  return twice / 2;
}

struct LongPoint {
  Long x, y;
};

// The intersection of every row's strip |u . z - med| <= c mad with a large
// box, by clipping the box with one half-plane after the other.
inline Long brute_force_area(const exact_fit::Table& t, double c, Long size) {
  std::vector<LongPoint> p = {{-size, -size}, {size, -size}, {size, size}, {-size, size}};
  auto clip = [&p](Long nx, Long ny, Long h) {
    std::vector<LongPoint> out;
    for (std::size_t i = 0; i < p.size(); ++i) {
      const LongPoint& a = p[i];
      const LongPoint& b = p[(i + 1) % p.size()];
      const Long fa = nx * a.x + ny * a.y - h, fb = nx * b.x + ny * b.y - h;
      if (fa <= 0) out.push_back(a);
      if ((fa < 0 && fb > 0) || (fa > 0 && fb < 0)) {
        const Long s = fa / (fa - fb);
        out.push_back({a.x + s * (b.x - a.x), a.y + s * (b.y - a.y)});
      }
    }
    p = out;
  };
  for (std::int32_t r = 0; r < t.rows && !p.empty(); ++r) {
    const Long ux = column(t, TOLVANE_EXACT_COS, r), uy = column(t, TOLVANE_EXACT_SIN, r);
    const Long med = column(t, TOLVANE_EXACT_MED, r), mad = column(t, TOLVANE_EXACT_MAD, r);
    clip(ux, uy, med + c * mad);
    clip(-ux, -uy, -med + c * mad);
  }
  Long twice = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const LongPoint& a = p[i];
    const LongPoint& b = p[(i + 1) % p.size()];
    twice += a.x * b.y - a.y * b.x;
  }
  return twice / 2;
}

// Whether q lies in the convex polygon p, up to `slack` outside an edge.
inline bool inside(const Region& p, const Vertex& q, double slack) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vertex& a = p[i];
    const Vertex& b = p[(i + 1) % p.size()];
    const Long ex = Long(b.x) - a.x, ey = Long(b.y) - a.y;
    const double length = std::sqrt(static_cast<double>(ex * ex + ey * ey));
    if (length <= slack) continue;  // a rounding twin's edge has no direction
    if ((ex * (Long(q.y) - a.y) - ey * (Long(q.x) - a.x)) / length < -slack) return false;
  }
  return true;
}

inline double depth_at(const exact_oracle::Points& s, const exact_fit::Table& t, double x,
                       double y) {
  exact_oracle::Points p;
  p.x.push_back(x);
  p.y.push_back(y);
  return exact_fit::rate(s, t, p).depth[0];
}

}  // namespace geometry_checks

#endif
