#include "exact/estimators/region_area.h"

#include <algorithm>
#include <cmath>

namespace tolvane::estimators {

// Beyond this the products of the shoelace sum could overflow.
constexpr double kLargeSide = 0x1p500;

double polygon_area(const std::vector<geometry::Vertex>& ring) {
  if (ring.size() < 3) return 0.0;
  const geometry::Vertex& o = ring[0];
  // At the lowest levels the ring is brought near 1 by a power of two, and
  // the area back by its square.
  double top = 0.0;
  for (const geometry::Vertex& v : ring)
    top = std::max({top, std::fabs(v.x - o.x), std::fabs(v.y - o.y)});
  const int k = top > kLargeSide ? std::ilogb(top) : 0;
  double twice = 0.0;
  for (std::size_t i = 1; i + 1 < ring.size(); ++i) {
    const double ax = std::ldexp(ring[i].x - o.x, -k), ay = std::ldexp(ring[i].y - o.y, -k);
    const double bx = std::ldexp(ring[i + 1].x - o.x, -k);
    const double by = std::ldexp(ring[i + 1].y - o.y, -k);
    twice += ax * by - bx * ay;
  }
  return std::ldexp(twice / 2.0, 2 * k);
}

}  // namespace tolvane::estimators
