// A second, deliberately plain implementation of the depth rules, used by the
// tests as the oracle: medians by sorting instead of selection, every
// configuration built afresh, nothing shared with the library but the C
// library's atan, tan, cos and sqrt.
#ifndef TOLVANE_TESTS_DEPTH_ORACLE_H
#define TOLVANE_TESTS_DEPTH_ORACLE_H

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace oracle {

using Values = std::vector<double>;

// Single-precision angles widened to double, as the rules use them.
constexpr double kUp = 1.5707963705062866;        // float(pi/2)
constexpr double kPi = 3.1415927410125732;        // float(pi)
constexpr double kDown = 4.71238899230957;        // float(3pi/2)
constexpr double kTurn = 6.2831854820251465;      // float(2pi)
constexpr double kFoldAbove = 1.570796251296997;  // one float below float(pi/2)
constexpr double kFoldUpTo = 6.283185005187988;   // one float below float(2pi)
constexpr double kHalfPi = 1.5707963267948966;    // double pi/2

// Angle of the ray from the apex (xa, ya) to (xj, yj), in [0, float(2pi)].
inline double ray(double xa, double ya, double xj, double yj) {
  if (xj == xa) return yj > ya ? kUp : kDown;
  const double t = std::atan((yj - ya) / (xj - xa));
  if (xj < xa) return t + kPi;
  if (yj < ya) return t + kTurn;
  return t;
}

// A ray angle becomes the angle of the line carrying it.
inline double fold(double v) {
  if (v > kFoldAbove && v <= kDown) return v - kPi;
  if (v > kDown && v <= kFoldUpTo) return v - kTurn;
  return v;
}

// The projection direction perpendicular to the line of angle eta.
inline double perpendicular(double eta) { return std::atan(-(1.0 / std::tan(eta))); }

// Normal of the line through two sample points.
inline double pair_normal(double xi, double yi, double xj, double yj) {
  if (yi == yj) return kUp;
  return std::atan(-((xi - xj) / (yi - yj)));
}

// Normal of the line through sample point (x, y) and the further point p.
inline double normal_through_p(double x, double y, double px, double py) {
  if (y != py) return std::atan(-((x - px) / (y - py)));
  return x != px ? kUp : 0.0;
}

// 0.5*s1 + 0.5*s2 of the order statistics of ranks (c+1)/2 and (c+2)/2.
inline double median(Values v) {
  std::sort(v.begin(), v.end());
  const std::size_t c = v.size();
  return 0.5 * v[(c + 1) / 2 - 1] + 0.5 * v[(c + 2) / 2 - 1];
}

inline double bound_of(double start, const Values& x) {
  double bound = start;
  for (double v : x)
    if (bound >= v) bound = v;
  return bound;
}

inline bool shifts(double bound) { return bound <= 0.0; }
inline double shifted(double bound, double v) { return (v - bound) + 1.0; }

// A set of points in the shifted polar frame of a given bound.
struct Frame {
  Frame(const Values& x0, const Values& y0, double bound) : x(x0), y(y0) {
    for (double& v : x)
      if (shifts(bound)) v = shifted(bound, v);
    for (std::size_t i = 0; i < x.size(); ++i) {
      phi.push_back(std::atan(y[i] / x[i]));
      rho.push_back(std::sqrt(x[i] * x[i] + y[i] * y[i]));
    }
  }
  std::size_t n() const { return x.size(); }
  Values x, y, phi, rho;
};

inline double project(double rho, double phi, double theta) { return rho * std::cos(phi - theta); }

struct Spread {
  double med;
  double mad;          // after the zero-MAD fallback
  Values deviations;   // |projection - med|, in sample order
};

inline Spread along(double theta, const Frame& f) {
  Values q;
  for (std::size_t j = 0; j < f.n(); ++j) q.push_back(project(f.rho[j], f.phi[j], theta));
  Spread s{median(q), 0.0, {}};
  for (double v : q) s.deviations.push_back(std::fabs(v - s.med));
  s.mad = median(s.deviations);
  if (s.mad == 0.0 && f.n() >= 2) {
    Values differences;
    for (std::size_t a = 0; a < f.n(); ++a)
      for (std::size_t b = a + 1; b < f.n(); ++b)
        differences.push_back(std::fabs(s.deviations[a] - s.deviations[b]));
    s.mad = median(differences);
  }
  return s;
}

// The running maximum: a NaN ratio never wins, an equal one changes nothing.
inline void raise(double& outlyingness, double ratio) {
  if (ratio > outlyingness) outlyingness = ratio;
}

// The two folded, converted halving rays of the apex among the points (cx, cy).
inline void halving_rows(const Values& cx, const Values& cy, std::size_t apex, Values& rows) {
  Values rays;
  for (std::size_t j = 0; j < cx.size(); ++j)
    if (j != apex) rays.push_back(ray(cx[apex], cy[apex], cx[j], cy[j]));
  std::sort(rays.begin(), rays.end());
  const std::size_t n = cx.size();
  rows.push_back(perpendicular(fold(rays[n / 2 - 1])));
  rows.push_back(perpendicular(fold(rays[(n + 1) / 2 - 1])));
}

// The centre c and apex a stay; every other point strictly right of the
// directed line c -> a is mirrored through c.
inline void reflected(const Frame& f, std::size_t c, std::size_t a, Values& cx, Values& cy) {
  cx = f.x;
  cy = f.y;
  for (std::size_t m = 0; m < f.n(); ++m) {
    if (m == c || m == a) continue;
    const double cross = (f.x[a] - f.x[c]) * (f.y[m] - f.y[c]) - (f.y[a] - f.y[c]) * (f.x[m] - f.x[c]);
    if (cross < 0.0) {
      cx[m] = 2.0 * f.x[c] - f.x[m];
      cy[m] = 2.0 * f.y[c] - f.y[m];
    }
  }
}

// The 2n^2 table directions: two per apex, then two per ordered pair
// (centre, apex) with the centre in the outer loop.
inline Values table_angles(const Frame& f) {
  const std::size_t n = f.n();
  if (n == 1) return {0.0, kHalfPi};
  Values rows;
  for (std::size_t apex = 0; apex < n; ++apex) halving_rows(f.x, f.y, apex, rows);
  Values cx, cy;
  for (std::size_t c = 0; c < n; ++c)
    for (std::size_t a = 0; a < n; ++a) {
      if (a == c) continue;
      reflected(f, c, a, cx, cy);
      halving_rows(cx, cy, a, rows);
    }
  return rows;
}

inline Values pair_normals(const Frame& f) {
  Values normals;
  for (std::size_t i = 0; i < f.n(); ++i)
    for (std::size_t j = i + 1; j < f.n(); ++j)
      normals.push_back(pair_normal(f.x[i], f.y[i], f.x[j], f.y[j]));
  return normals;
}

struct Table {
  Values angle, med, mad;
};

struct SampleDepth {
  Table table;
  Values dep;
};

inline SampleDepth sample_depth(const Values& x, const Values& y) {
  const Frame f(x, y, bound_of(1.0, x));
  SampleDepth result;
  result.table.angle = table_angles(f);
  Values outlyingness(f.n(), 0.0);
  const auto rate = [&](double theta) {
    const Spread s = along(theta, f);
    for (std::size_t i = 0; i < f.n(); ++i) raise(outlyingness[i], s.deviations[i] / s.mad);
    return s;
  };
  for (double theta : result.table.angle) {
    const Spread s = rate(theta);
    result.table.med.push_back(s.med);
    result.table.mad.push_back(s.mad);
  }
  for (double theta : pair_normals(f)) rate(theta);
  for (double o : outlyingness) result.dep.push_back(1.0 / (o + 1.0));
  return result;
}

// The frame bound of a further point p: p takes part, 1.0 caps it.
inline double point_bound(double px, const Values& x) { return bound_of(px <= 1.0 ? px : 1.0, x); }

// Depth of p: sample pair normals and normals through p evaluated afresh in
// p's frame, then every table row with its median and scale as given, with p
// in the table's frame (where its first coordinate may be 0 or negative).
inline double point_depth(double px, double py, const Values& x, const Values& y, const Table& table) {
  const double bound = point_bound(px, x);
  const double table_bound = bound_of(1.0, x);
  const Frame f(x, y, bound);
  const double table_px = shifts(table_bound) ? shifted(table_bound, px) : px;
  if (shifts(bound)) px = shifted(bound, px);
  const double phi = std::atan(py / px);
  const double rho = std::sqrt(px * px + py * py);
  const bool frames_differ = shifts(bound) && bound < table_bound;
  const double table_phi = frames_differ ? std::atan2(py, table_px) : phi;
  const double table_rho = frames_differ ? std::sqrt(table_px * table_px + py * py) : rho;
  const auto ratio = [&](double theta, double med, double mad) {
    return std::fabs(project(rho, phi, theta) - med) / mad;
  };
  double outlyingness = 0.0;
  Values afresh = pair_normals(f);
  for (std::size_t i = 0; i < f.n(); ++i) afresh.push_back(normal_through_p(f.x[i], f.y[i], px, py));
  for (double theta : afresh) {
    const Spread s = along(theta, f);
    raise(outlyingness, ratio(theta, s.med, s.mad));
  }
  for (std::size_t r = 0; r < table.angle.size(); ++r)
    raise(outlyingness,
          std::fabs(project(table_rho, table_phi, table.angle[r]) - table.med[r]) / table.mad[r]);
  return 1.0 / (outlyingness + 1.0);
}

}  // namespace oracle

#endif
