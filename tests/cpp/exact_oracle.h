// A brute-force oracle of the exact outlyingness, independent of the sweep:
// every direction where two projections or two deviations from a median can
// coincide (pair normals, and the normals of z_k + z_l - z_a - z_b, with
// a = b for odd n), sorted; on each arc between consecutive ones the median
// and the MAD are read off by sorting at an inner direction, and the ratio
// is taken at both ends of the arc, as a limit where the MAD vanishes there.
// The MAD's ranks are the median's, or `shift` ranks above them (1: the
// high-breakdown MAD).
// All of it in 113-bit quad precision, where the sums and products of the
// test samples' coordinates are exact.
#ifndef TOLVANE_TESTS_EXACT_ORACLE_H
#define TOLVANE_TESTS_EXACT_ORACLE_H

#include <algorithm>
#include <cstddef>
#include <limits>
#include <numeric>
#include <vector>

namespace exact_oracle {

using Quad = __float128;

struct Vec {
  Quad x, y;
};

inline Quad cross(const Vec& a, const Vec& b) { return a.x * b.y - a.y * b.x; }
inline Quad dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y; }
inline Quad magnitude(Quad v) { return v < 0 ? -v : v; }

struct Points {
  std::vector<double> x, y;
  std::size_t size() const { return x.size(); }
  Vec at(std::size_t i) const { return {x[i], y[i]}; }
};

// The median point m and the MAD vector w of one arc: along u the median is
// m . u and the MAD w . u.
struct Arc {
  Vec start, end;  // directions, unnormalised
  Vec m, w;
};

// Ratio of p at direction d for an arc's m and w, as the limit along the arc
// where w . d = 0.
inline double ratio_at(const Vec& p, const Arc& arc, const Vec& d) {
  const Vec offset{p.x - arc.m.x, p.y - arc.m.y};
  const Quad num = dot(offset, d), den = dot(arc.w, d);
  const double infinity = std::numeric_limits<double>::infinity();
  if (den != 0) return static_cast<double>(magnitude(num) / magnitude(den));
  if (num != 0) return infinity;
  const Quad ww = dot(arc.w, arc.w);
  if (ww == 0) return (offset.x == 0 && offset.y == 0) ? 0.0 : infinity;
  return static_cast<double>(magnitude(dot(offset, arc.w)) / ww);
}

// Directions of the half-turn [0, pi) normal to every candidate vector.
inline std::vector<Vec> candidate_directions(const Points& s) {
  const std::size_t n = s.size();
  std::vector<Vec> normals;
  auto add = [&](Quad cx, Quad cy) {
    Vec d{-cy, cx};
    if (d.y < 0 || (d.y == 0 && d.x < 0)) d = {-d.x, -d.y};
    if (d.x != 0 || d.y != 0) normals.push_back(d);
  };
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j)
      add(Quad(s.x[j]) - s.x[i], Quad(s.y[j]) - s.y[i]);
  for (std::size_t k = 0; k < n; ++k)
    for (std::size_t l = k; l < n; ++l) {
      const Quad sx = Quad(s.x[k]) + s.x[l], sy = Quad(s.y[k]) + s.y[l];
      for (std::size_t a = 0; a < n; ++a) {
        if (n % 2 == 1) {
          add(sx - 2 * Quad(s.x[a]), sy - 2 * Quad(s.y[a]));
          continue;
        }
        for (std::size_t b = a; b < n; ++b)
          add(sx - Quad(s.x[a]) - s.x[b], sy - Quad(s.y[a]) - s.y[b]);
      }
    }
  std::sort(normals.begin(), normals.end(),
            [](const Vec& a, const Vec& b) { return cross(a, b) > 0; });
  std::vector<Vec> distinct;
  for (const Vec& d : normals)
    if (distinct.empty() || cross(distinct.back(), d) != 0) distinct.push_back(d);
  return distinct;
}

// m and w along the inner direction u of an arc.
inline void read_arc(const Points& s, Arc& arc, const Vec& u, std::size_t shift) {
  const std::size_t n = s.size();
  std::vector<Quad> q(n);
  for (std::size_t i = 0; i < n; ++i) q[i] = dot(s.at(i), u);
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return q[a] < q[b]; });
  const std::size_t low = (n + 1) / 2 - 1, high = (n + 2) / 2 - 1;
  arc.m = {(Quad(s.x[order[low]]) + s.x[order[high]]) / 2,
           (Quad(s.y[order[low]]) + s.y[order[high]]) / 2};
  const Quad med = dot(arc.m, u);
  std::vector<std::size_t> by_deviation(order);
  auto deviation = [&](std::size_t i) { return magnitude(q[i] - med); };
  std::sort(by_deviation.begin(), by_deviation.end(),
            [&](std::size_t a, std::size_t b) { return deviation(a) < deviation(b); });
  arc.w = {0, 0};
  for (std::size_t rank : {low + shift, high + shift}) {
    const std::size_t i = by_deviation[rank];
    const Quad side = q[i] < med ? -1 : 1;
    arc.w.x += side * (Quad(s.x[i]) - arc.m.x) / 2;
    arc.w.y += side * (Quad(s.y[i]) - arc.m.y) / 2;
  }
}

inline std::vector<Arc> arcs(const Points& s, std::size_t shift = 0) {
  std::vector<Vec> ends{{1, 0}};
  for (const Vec& d : candidate_directions(s))
    if (d.y != 0) ends.push_back(d);
  ends.push_back({-1, 0});
  std::vector<Arc> result;
  for (std::size_t k = 0; k + 1 < ends.size(); ++k) {
    Arc arc{ends[k], ends[k + 1], {0, 0}, {0, 0}};
    Vec inner{ends[k].x + ends[k + 1].x, ends[k].y + ends[k + 1].y};
    if (inner.x == 0 && inner.y == 0) inner = {0, 1};
    read_arc(s, arc, inner, shift);
    result.push_back(arc);
  }
  return result;
}

// Largest ratio of each point over both ends of every arc.
inline std::vector<double> outlyingness(const std::vector<Arc>& all, const Points& points) {
  std::vector<double> result(points.size(), 0.0);
  for (const Arc& arc : all)
    for (std::size_t i = 0; i < points.size(); ++i) {
      const Vec p = points.at(i);
      result[i] = std::max({result[i], ratio_at(p, arc, arc.start), ratio_at(p, arc, arc.end)});
    }
  return result;
}

}  // namespace exact_oracle

#endif
