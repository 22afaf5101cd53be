#include "exact/geometry/dominant_lines.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>

namespace tolvane::geometry {
namespace {

struct Distinct {
  double x, y;
  std::ptrdiff_t weight, first;  // its points, and the first of them
};

}  // namespace

DominantLines dominant_lines(const double* x, const double* y, std::ptrdiff_t n) {
  // The distinct points, and each sample point's.
  std::vector<std::ptrdiff_t> order(n), of(n);
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [x, y](std::ptrdiff_t a, std::ptrdiff_t b) {
    return x[a] < x[b] || (x[a] == x[b] && (y[a] < y[b] || (y[a] == y[b] && a < b)));
  });
  std::vector<Distinct> points;
  for (const std::ptrdiff_t i : order) {
    if (points.empty() || x[i] != points.back().x || y[i] != points.back().y)
      points.push_back({x[i], y[i], 0, i});
    ++points.back().weight;
    of[i] = static_cast<std::ptrdiff_t>(points.size()) - 1;
  }
  const std::ptrdiff_t d = static_cast<std::ptrdiff_t>(points.size());
  const double pi = std::acos(-1.0);

  std::vector<std::vector<std::ptrdiff_t>> lines;  // distinct points, ascending
  std::set<std::vector<std::ptrdiff_t>> found;
  std::vector<std::ptrdiff_t> weights;
  std::vector<std::pair<double, std::ptrdiff_t>> angle;
  // The anchors in the order of the sample, so that the lines come in the
  // order of their first anchor.
  std::vector<std::ptrdiff_t> anchors;
  for (std::ptrdiff_t a = 0; a < d; ++a)
    if (points[a].first <= n / 2) anchors.push_back(a);
  std::sort(anchors.begin(), anchors.end(),
            [&points](std::ptrdiff_t a, std::ptrdiff_t b) { return points[a].first < points[b].first; });
  for (const std::ptrdiff_t a : anchors) {
    angle.clear();
    for (std::ptrdiff_t b = 0; b < d; ++b) {
      if (b == a) continue;
      double t = std::atan2(points[b].y - points[a].y, points[b].x - points[a].x);
      if (t < 0.0) t += pi;
      if (t > pi - kLineTolerance) t = 0.0;
      angle.push_back({t, b});
    }
    std::sort(angle.begin(), angle.end());
    for (std::size_t start = 0; start < angle.size();) {
      std::size_t end = start + 1;
      std::ptrdiff_t weight = points[a].weight + points[angle[start].second].weight;
      while (end < angle.size() && angle[end].first - angle[end - 1].first <= kLineTolerance)
        weight += points[angle[end++].second].weight;
      if (2 * weight > n) {
        std::vector<std::ptrdiff_t> line{a};
        for (std::size_t k = start; k < end; ++k) line.push_back(angle[k].second);
        std::sort(line.begin(), line.end());
        if (found.insert(line).second) {
          lines.push_back(std::move(line));
          weights.push_back(weight);
        }
      }
      start = end;
    }
  }

  DominantLines result;
  result.sizes = weights;
  // A point is off a line unless it is on every one.
  std::vector<std::ptrdiff_t> on(d, 0);
  for (const std::vector<std::ptrdiff_t>& line : lines)
    for (const std::ptrdiff_t p : line) ++on[p];
  result.off.resize(n);
  for (std::ptrdiff_t i = 0; i < n; ++i)
    result.off[i] = on[of[i]] < static_cast<std::ptrdiff_t>(lines.size()) ? 1 : 0;
  if (lines.size() == 1) {
    // A line's distinct points ascend in (x, y); ties in distance go to
    // the first.
    const Distinct& a = points[lines.front().front()];
    const Distinct* b = &a;
    double farthest = 0.0;
    for (const std::ptrdiff_t p : lines.front()) {
      const double distance = std::fabs(points[p].x - a.x) + std::fabs(points[p].y - a.y);
      if (distance > farthest) farthest = distance, b = &points[p];
    }
    result.has_ends = true;
    result.ends = {a.x, a.y, b->x, b->y};
  }
  return result;
}

}  // namespace tolvane::geometry
