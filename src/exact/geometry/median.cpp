#include "exact/geometry/median.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "exact/geometry/dual.h"
#include "exact/geometry/finite_set.h"
#include "exact/geometry/hull.h"
#include "exact/table/rating.h"
#include "kernel/determinant.h"
#include "kernel/rounding.h"
#include "tolvane_exact.h"

namespace tolvane::geometry {
namespace {

std::int32_t signed_row(std::ptrdiff_t row, bool lower) {
  const std::int32_t number = static_cast<std::int32_t>(row + 1);
  return lower ? -number : number;
}

void rate(Median& m, const exact::Rater& rater) {
  std::vector<double> upper;
  m.outlyingness = rater.outlyingness(m.x, m.y, upper).outlyingness;
}

// Solves A . (z, -1) = o for the three signed dual points A of a facet:
// rows (A_x, A_y, -1), right-hand side A_q, by Cramer's rule on accurate
// determinants.
Median from_facet(const DualPoints& dual, const ConvexHull::Facet& f) {
  std::array<Point3, 3> rows, rhs;
  Median m;
  for (int i = 0; i < 3; ++i) {
    const Point3& a = dual.point[f.vertex[i]];
    rows[i] = {a[0], a[1], -1.0};
    m.active[i] = signed_row(dual.row[f.vertex[i] / 2], f.vertex[i] % 2 == 1);
  }
  const double det = determinant(rows[0], rows[1], rows[2]);
  for (int c = 0; c < 2; ++c) {
    rhs = rows;
    for (int i = 0; i < 3; ++i) rhs[i][c] = dual.point[f.vertex[i]][2];
    const double z = determinant(rhs[0], rhs[1], rhs[2]) / det;
    (c == 0 ? m.x : m.y) = z + (c == 0 ? dual.centre_x : dual.centre_y);
  }
  m.exists = std::isfinite(m.x) && std::isfinite(m.y);
  return m;
}

// All dual points on one plane through the origin: the outlyingness is 0
// at the point whose direction (z, -1) is that plane's normal.
Median from_plane(const DualPoints& dual) {
  Median m;
  const Point3& a = dual.point[0];
  for (std::size_t k = 2; k < dual.point.size(); k += 2) {
    const Point3& b = dual.point[k];
    const double nx = a[1] * b[2] - a[2] * b[1], ny = a[2] * b[0] - a[0] * b[2];
    const double nq = a[0] * b[1] - a[1] * b[0];
    if (nq == 0.0) continue;
    m.x = dual.centre_x - nx / nq;
    m.y = dual.centre_y - ny / nq;
    m.active = {signed_row(dual.row[0], false), signed_row(dual.row[k / 2], false), 0};
    m.exists = std::isfinite(m.x) && std::isfinite(m.y);
    return m;
  }
  return m;
}

// The lines +-(a s + b) of the rows' ratios along a line.
struct SignedLine {
  double slope, offset;
  std::ptrdiff_t row;
  bool lower;
};

std::vector<SignedLine> signed_lines(const std::vector<LineRatio>& ratios) {
  std::vector<SignedLine> lines;
  for (const LineRatio& r : ratios) {
    lines.push_back({r.a, r.b, r.row, false});
    lines.push_back({-r.a, -r.b, r.row, true});
  }
  return lines;
}

// The rising and the falling line of largest value at s (null for none).
std::pair<const SignedLine*, const SignedLine*> largest_at(const std::vector<SignedLine>& lines,
                                                           double s) {
  const SignedLine* up = nullptr;
  const SignedLine* down = nullptr;
  for (const SignedLine& l : lines) {
    const double v = l.slope * s + l.offset;
    if (l.slope > 0 && (!up || v > up->slope * s + up->offset)) up = &l;
    if (l.slope < 0 && (!down || v > down->slope * s + down->offset)) down = &l;
  }
  return {up, down};
}

std::array<std::int32_t, 3> rising_and_falling(
    const std::pair<const SignedLine*, const SignedLine*>& rows) {
  const auto [up, down] = rows;
  return {up ? signed_row(up->row, up->lower) : 0, down ? signed_row(down->row, down->lower) : 0,
          0};
}

// The lowest point of max |a s + b|: where the largest increasing and the
// largest decreasing of the lines +-(a s + b) cross.  A ternary search on
// the convex function narrows s, the crossing of the two lines that hold
// the maximum there gives it.
Median along_line(const std::vector<LineRatio>& ratios, const FiniteSet& line) {
  const std::vector<SignedLine> lines = signed_lines(ratios);
  auto value = [&lines](double s) {
    double v = 0.0;
    for (const SignedLine& l : lines) v = std::max(v, l.slope * s + l.offset);
    return v;
  };
  // Every ratio grows without bound along the line: the minimum lies where
  // some line's value is below the value at 0.
  const double at_zero = value(0.0);
  double low = 0.0, high = 0.0;
  for (const SignedLine& l : lines)
    if (l.slope != 0.0) {
      const double s = (at_zero - l.offset) / l.slope;
      low = std::min(low, s);
      high = std::max(high, s);
    }
  for (int step = 0; step < 200 && low < high; ++step) {
    const double a = low + (high - low) / 3, b = high - (high - low) / 3;
    if (a == low || b == high) break;
    if (value(a) < value(b))
      high = b;
    else
      low = a;
  }
  const double s = low + (high - low) / 2;
  const auto [up, down] = largest_at(lines, s);
  Median m;
  double at = s;
  // The crossing is the minimum when those two lines hold the maximum
  // there; where a level line holds it instead, s itself is kept.
  if (up && down) {
    const double crossing = (down->offset - up->offset) / (up->slope - down->slope);
    if (value(crossing) <= value(s)) at = crossing;
  }
  m.x = line.ox + at * line.dx;
  m.y = line.oy + at * line.dy;
  m.active = rising_and_falling({up, down});
  m.exists = std::isfinite(m.x) && std::isfinite(m.y);
  return m;
}

// A point's outlyingness over the rounded columns is within
// 32u (c + (|x| + |y| + G) / m) of its own, G = max |x_i| + |y_i| and m the
// smallest positive MAD.  Where the second term passes this, a MAD is so
// tiny beside the coordinates that the rounded program can miss the median
// by far more than its bound says (seen: a solution of outlyingness 3e33
// beside a sample point of 125), and the sample points are rated instead.
constexpr double kSteepError = 0x1p-30;

// G = max |x_i| + |y_i|.
double magnitude(const sweep::Sample& sample) {
  double g = 0.0;
  for (std::ptrdiff_t i = 0; i < sample.n; ++i)
    g = std::max(g, std::fabs(sample.x[i]) + std::fabs(sample.y[i]));
  return g;
}

bool is_steep(const Median& m, const sweep::Sample& sample, const exact::TableView& table) {
  const double g = magnitude(sample);
  double smallest_mad = std::numeric_limits<double>::infinity();
  for (std::ptrdiff_t r = 0; r < table.rows; ++r) {
    const double mad = table.at(TOLVANE_EXACT_MAD, r);
    if (mad > 0.0) smallest_mad = std::min(smallest_mad, mad);
  }
  const double spread = (std::fabs(m.x) + std::fabs(m.y) + g) / smallest_mad;
  return 32.0 * kUnitRoundoff * spread > kSteepError;
}

// Rows whose ratio at a point taken without its program's facet comes
// within this of the largest (in the rounded columns) are taken as tight
// there: far above the columns' rounding, far below any gap between rows.
constexpr double kTight = 0x1p-30;
// The certificate is sought among this many of the largest ratios.
constexpr std::size_t kCandidates = 32;

// The certificate of a sample point taken for the median: two or three
// rows tight at it whose signed directions over their MADs surround the
// origin, decided exactly on those rounded vectors; along a line (`line`
// not null) one rising and one falling along it.  Tight: within a relative
// 2^-30 of the largest ratio, or (magnitude G given) within the columns'
// rounding of the outlyingness.  None where no such rows are found.
std::array<std::int32_t, 3> certificate(const Median& m, const exact::TableView& table,
                                        const FiniteSet* line, double magnitude = -1.0) {
  struct Tight {
    double ratio, gx, gy, mad;
    std::int32_t row;
  };
  std::vector<Tight> rows;
  for (std::ptrdiff_t r = 0; r < table.rows; ++r) {
    const double mad = table.at(TOLVANE_EXACT_MAD, r);
    if (!(mad > 0.0)) continue;
    const double ux = table.at(TOLVANE_EXACT_COS, r), uy = table.at(TOLVANE_EXACT_SIN, r);
    const double s = (ux * m.x + uy * m.y - table.at(TOLVANE_EXACT_MED, r)) / mad;
    if (m.outlyingness == 0.0) {
      // Outlyingness 0: every row is tight, on both sides of its strip (its
      // rounded ratio is rounding about 0), and any three rows of distinct
      // directions, their sides chosen, surround the origin.
      rows.push_back({0.0, ux / mad, uy / mad, mad, signed_row(r, false)});
      rows.push_back({0.0, -ux / mad, -uy / mad, mad, signed_row(r, true)});
      continue;
    }
    const double side = s < 0.0 ? -1.0 : 1.0;
    rows.push_back({std::fabs(s), side * ux / mad, side * uy / mad, mad, signed_row(r, s < 0.0)});
  }
  // Stable: equal ratios keep the table's order, both sides of a row together.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Tight& a, const Tight& b) { return a.ratio > b.ratio; });
  std::size_t k = 0;
  if (magnitude < 0.0) {
    while (k < rows.size() && k < kCandidates && rows[k].ratio >= rows[0].ratio * (1.0 - kTight))
      ++k;
  } else {
    // Within the rounded columns' own error of the rated outlyingness
    // (32u (c + (|z| + G) / mad)): where a MAD is tiny that error passes
    // the relative 2^-30.
    std::vector<Tight> near;
    for (const Tight& t : rows) {
      const double error = 32.0 * kUnitRoundoff *
                           (m.outlyingness + (std::fabs(m.x) + std::fabs(m.y) + magnitude) / t.mad);
      if (std::fabs(t.ratio - m.outlyingness) <= error && near.size() < kCandidates)
        near.push_back(t);
    }
    rows = near;
    k = rows.size();
  }
  auto cross = [&](std::size_t i, std::size_t j) {
    return product_difference_sign(rows[i].gx, rows[j].gy, rows[i].gy, rows[j].gx);
  };
  // The two sides of one row are no certificate of two rows.
  auto distinct = [&](std::size_t i, std::size_t j) { return rows[i].row != -rows[j].row; };
  if (line) {
    for (std::size_t i = 0; i < k; ++i)
      for (std::size_t j = 0; j < k; ++j) {
        const double along_i = rows[i].gx * line->dx + rows[i].gy * line->dy;
        const double along_j = rows[j].gx * line->dx + rows[j].gy * line->dy;
        if (distinct(i, j) && along_i > 0.0 && along_j < 0.0)
          return {rows[i].row, rows[j].row, 0};
      }
    return {0, 0, 0};
  }
  for (std::size_t i = 0; i < k; ++i)
    for (std::size_t j = i + 1; j < k; ++j)
      if (distinct(i, j) && cross(i, j) == 0 &&
          rows[i].gx * rows[j].gx + rows[i].gy * rows[j].gy < 0.0)
        return {rows[i].row, rows[j].row, 0};
  for (std::size_t i = 0; i < k; ++i)
    for (std::size_t j = i + 1; j < k; ++j)
      for (std::size_t l = j + 1; l < k; ++l) {
        if (!distinct(i, j) || !distinct(j, l) || !distinct(l, i)) continue;
        const int a = cross(i, j), b = cross(j, l), c = cross(l, i);
        const bool flat = a == 0 && b == 0 && c == 0;
        if (!flat && ((a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0)))
          return {rows[i].row, rows[j].row, rows[l].row};
      }
  return {0, 0, 0};
}

// Among the rows tight within 2^-30, else within the columns' rounding.
std::array<std::int32_t, 3> find_certificate(const Median& m, const sweep::Sample& sample,
                                             const exact::TableView& table,
                                             const FiniteSet* line) {
  const std::array<std::int32_t, 3> rows = certificate(m, table, line);
  if (rows != std::array<std::int32_t, 3>{}) return rows;
  return certificate(m, table, line, magnitude(sample));
}

// Outlyingness 0: every row is tight on both sides, and a certificate of
// rows of distinct directions replaces the program's, whose sides were
// chosen by rounding.
void certify_at_zero(Median& m, const sweep::Sample& sample, const exact::TableView& table,
                     const FiniteSet* line) {
  if (!m.exists || m.outlyingness != 0.0) return;
  const std::array<std::int32_t, 3> rows = find_certificate(m, sample, table, line);
  // A sample on one line has no rows of positive MAD: its own rows stay.
  if (rows != std::array<std::int32_t, 3>{}) m.active = rows;
}

// What the median along a line works with: the line, its origin moved to
// the sample point on it nearest to the solution; the rows' ratios from
// that origin; the sample points on it, the only ones of finite
// outlyingness.
struct Along {
  FiniteSet line;
  std::vector<LineRatio> ratios;
  std::vector<std::ptrdiff_t> points;
};

// The least (x, y) first: ties go to it, so that the order of the sample
// changes no bit.
bool before(const sweep::Sample& sample, std::ptrdiff_t i, std::ptrdiff_t j) {
  return sample.x[i] < sample.x[j] || (sample.x[i] == sample.x[j] && sample.y[i] < sample.y[j]);
}

// The sample point nearest to (x, y) by |dx| + |dy|, among `points` where
// given.
std::ptrdiff_t nearest_point(const sweep::Sample& sample, const std::vector<std::ptrdiff_t>* points,
                             double x, double y) {
  const std::ptrdiff_t count = points ? static_cast<std::ptrdiff_t>(points->size()) : sample.n;
  std::ptrdiff_t nearest = -1;
  double best = std::numeric_limits<double>::infinity();
  for (std::ptrdiff_t k = 0; k < count; ++k) {
    const std::ptrdiff_t i = points ? (*points)[k] : k;
    const double d = std::fabs(sample.x[i] - x) + std::fabs(sample.y[i] - y);
    if (nearest < 0 || d < best || (d == best && before(sample, i, nearest))) best = d, nearest = i;
  }
  return nearest;
}

// Whether the rounding of a length along the line, times the steepest
// ratio's slope, can pass kSteepError, as is_steep asks of the plane.
bool coarse_along(double length, const std::vector<LineRatio>& ratios) {
  double steepest = 0.0;
  for (const LineRatio& r : ratios) steepest = std::max(steepest, std::fabs(r.a));
  return 32.0 * kUnitRoundoff * length * steepest > kSteepError;
}

// Along a line whose rows give no certificate (their MADs all vanish, and
// their ratios are the limits along it): the rising and the falling row of
// largest ratio at the point, as at the program's solution.
std::array<std::int32_t, 3> line_certificate(const Median& m, const Along& along) {
  const FiniteSet& line = along.line;
  const double s = (m.x - line.ox) * line.dx + (m.y - line.oy) * line.dy;
  const std::vector<SignedLine> lines = signed_lines(along.ratios);
  return rising_and_falling(largest_at(lines, s));
}

// Where the depth is steep (a MAD tiny beside the coordinates, three
// points nearly on a line, a sample spanning many orders of magnitude) the
// optimum of the rounded constraints can miss the median by more than a
// rounding and lose depth: the sample point nearest to it is rated too,
// and where the program's bound is loose every sample point, and the
// deepest is taken when it beats the optimum, with the certificate found
// at it (its program's facet is another point's).  Along a line only its
// own points, and every one where the rounding of the median's own
// coordinates along it is coarse.
void prefer_deeper_sample_point(Median& m, const sweep::Sample& sample,
                                const exact::TableView& table, const exact::Rater& rater,
                                const Along* along, bool every_point = false) {
  const std::vector<std::ptrdiff_t>* points = along ? &along->points : nullptr;
  const std::ptrdiff_t nearest = nearest_point(sample, points, m.x, m.y);
  const bool every =
      every_point || is_steep(m, sample, table) ||
      (along && coarse_along(std::fabs(along->line.dx * m.x) + std::fabs(along->line.dy * m.y),
                             along->ratios));
  const std::ptrdiff_t count = points ? static_cast<std::ptrdiff_t>(points->size()) : sample.n;
  std::vector<double> upper;
  std::ptrdiff_t deepest = -1;
  double least = std::numeric_limits<double>::infinity();
  for (std::ptrdiff_t k = 0; k < (every ? count : 1); ++k) {
    const std::ptrdiff_t i = !every ? nearest : points ? (*points)[k] : k;
    const double o = rater.outlyingness(sample.x[i], sample.y[i], upper).outlyingness;
    if (deepest < 0 || o < least || (o == least && before(sample, i, deepest)))
      least = o, deepest = i;
  }
  if (least < m.outlyingness) {
    m.exists = true;
    m.x = sample.x[deepest];
    m.y = sample.y[deepest];
    m.outlyingness = least;
    m.active = find_certificate(m, sample, table, along ? &along->line : nullptr);
    if (along && m.active == std::array<std::int32_t, 3>{}) m.active = line_certificate(m, *along);
  }
}

// The median along a line.  The rounding of s, the solution's distance
// from the line's origin, moves the ratios by up to 32u |s| times their
// steepest slope, which passes every gap between them where the points
// near the median lie close together far from that origin (the line's
// sample point nearest to the frame's origin: on a line far from it,
// |x| + |y| rounds alike for all of them, and the least (x, y) can be the
// farthest).  Then the solution is sought again from the line's sample
// point nearest to it, until that is the origin.
Median median_along(const sweep::Sample& sample, const exact::TableView& table,
                    const FiniteSet& set) {
  // Each move brings the origin nearer; the bound only guards against
  // rounding moving it back and forth.
  constexpr int kMoves = 8;
  Along along{set, line_ratios(sample, table, set), points_on_line(sample, table, set)};
  Median m = along_line(along.ratios, along.line);
  for (int move = 0; move < kMoves && m.exists; ++move) {
    FiniteSet& line = along.line;
    if (!coarse_along(std::fabs(m.x - line.ox) + std::fabs(m.y - line.oy), along.ratios)) break;
    const std::ptrdiff_t nearest = nearest_point(sample, &along.points, m.x, m.y);
    if (sample.x[nearest] == line.ox && sample.y[nearest] == line.oy) break;
    line.ox = sample.x[nearest];
    line.oy = sample.y[nearest];
    along.ratios = line_ratios(sample, table, line);
    m = along_line(along.ratios, line);
  }
  const exact::Rater rater(sample, table, sample.n);  // may rate the sample
  // Where a MAD is tiny beside the coordinates the rounded ratios along
  // the line can lose every digit and miss the minimum altogether: the
  // deepest sample point then.
  if (!m.exists) {
    m.outlyingness = std::numeric_limits<double>::infinity();
    prefer_deeper_sample_point(m, sample, table, rater, &along, true);
    return m;
  }
  // Points near the line rate infinite unless they are exactly on it.
  rate(m, rater);
  if (m.outlyingness == std::numeric_limits<double>::infinity()) {
    // Off the line by rounding: its outlyingness along the line.
    const FiniteSet& line = along.line;
    const double s = (m.x - line.ox) * line.dx + (m.y - line.oy) * line.dy;
    m.outlyingness = 0.0;
    for (const LineRatio& r : along.ratios)
      m.outlyingness = std::max(m.outlyingness, std::fabs(r.a * s + r.b));
  }
  prefer_deeper_sample_point(m, sample, table, rater, &along);
  certify_at_zero(m, sample, table, &along.line);
  return m;
}

}  // namespace

Median projection_median(const sweep::Sample& sample, const exact::TableView& table) {
  const FiniteSet set = finite_set(sample, table);
  Median m;
  switch (set.kind) {
    case FiniteSet::Kind::foreign:
      m.foreign = true;
      return m;
    case FiniteSet::Kind::none:
      m.outlyingness = std::numeric_limits<double>::infinity();
      return m;
    case FiniteSet::Kind::point:
      m.x = set.ox;
      m.y = set.oy;
      m.exists = true;
      for (int i = 0; i < 2; ++i)
        if (set.rows[i] >= 0) m.active[i] = signed_row(set.rows[i], false);
      break;
    case FiniteSet::Kind::line:
      return median_along(sample, table, set);
    case FiniteSet::Kind::plane:
      return plane_median(sample, table, dual_points(sample, table));
  }
  rate(m, exact::Rater(sample, table, 1));
  return m;
}

Median plane_median(const sweep::Sample& sample, const exact::TableView& table,
                    const DualPoints& dual) {
  Median m;
  if (!dual.in_range) {
    m.computed = false;
    return m;
  }
  const ConvexHull hull(dual.point);
  if (hull.solid()) {
    const std::int32_t f = hull.locate({0.0, 0.0, -1.0}, 0);
    m = from_facet(dual, hull.facets()[f]);
  } else {
    m = from_plane(dual);
  }
  if (!m.exists) return m;
  const exact::Rater rater(sample, table, sample.n);  // may rate the sample
  rate(m, rater);
  prefer_deeper_sample_point(m, sample, table, rater, nullptr);
  certify_at_zero(m, sample, table, nullptr);
  return m;
}

// In the frame of the dual points (scaled by 2^-scale), with y(z) =
// (z - centre, -1), O~(z) = max |P~ . y(z)| is the outlyingness over the
// rounded points, whose facet gives its exact minimum z*; O(z), the exact
// ratios', is within E . |y(z)| of it (dual.h), and O~ moves by at most
// L . |dz|, L_j = max |P~_j|.  So the median's program, solved at the
// witness w or anywhere, gives
//   O(m) <= O~(w) + L . |m - z*| + E . |y(m)|,
// where |m_j - z*_j| <= 2^-45 |z*_j - c_j| + 2u |c_j| (Cramer's rule on
// determinants within 2^-48, a quotient and the centre's sum), and
// |z* - c| is bounded through two rows of nearly crossing directions:
// each has |P~_xy . (z* - c)| <= O~(z*) + |P~_q| <= O~(w) + |P~_q|.  The
// rating of m is within 8u of O(m), and the median's outlyingness is at
// most m's; the factor 1 + 2^-40 covers these and the bound's own
// roundings.  Correctly rounded operations are monotone, so the depth
// returned is no less than the depth of the bound.
double depth_floor(const DualPoints& dual, double vx, double vy) {
  if (!dual.in_range || !dual.special.empty() || !spans_space(dual.point)) return 0.0;
  double witness = 0.0, largest_x = 0.0, largest_y = 0.0;
  std::size_t across_x = 0, across_y = 0;  // the rows of largest |P_x| and |P_y|
  for (std::size_t k = 0; k < dual.point.size(); k += 2) {
    const Point3& p = dual.point[k];
    // Two products, a sum and a difference: within 3u of the terms.
    const double terms = std::fabs(p[0] * vx) + std::fabs(p[1] * vy) + std::fabs(p[2]);
    witness = std::max(witness, std::fabs(p[0] * vx + p[1] * vy - p[2]) + 4.0 * kUnitRoundoff * terms);
    if (std::fabs(p[0]) > largest_x) largest_x = std::fabs(p[0]), across_x = k;
    if (std::fabs(p[1]) > largest_y) largest_y = std::fabs(p[1]), across_y = k;
  }
  const Point3& a = dual.point[across_x];
  const Point3& b = dual.point[across_y];
  // |det| of their directions, from below: the products' and the difference's
  // roundings, 3u of the terms, and this bound's own, with margin.
  const double crossed = std::fabs(a[0] * b[1] - a[1] * b[0]) -
                         5.0 * kUnitRoundoff * (std::fabs(a[0] * b[1]) + std::fabs(a[1] * b[0]));
  if (!(crossed > 0.0)) return 0.0;
  const double reach_a = witness + std::fabs(a[2]), reach_b = witness + std::fabs(b[2]);
  const double spread_x = (std::fabs(b[1]) * reach_a + std::fabs(a[1]) * reach_b) / crossed;
  const double spread_y = (std::fabs(b[0]) * reach_a + std::fabs(a[0]) * reach_b) / crossed;
  // The median finite: its distance from the centre far from the largest double.
  constexpr double kFar = 0x1p1000;
  if (!(spread_x < kFar && spread_y < kFar && std::fabs(dual.centre_x) < kFar &&
        std::fabs(dual.centre_y) < kFar))
    return 0.0;
  const double miss_x = 0x1p-45 * spread_x + 2.0 * kUnitRoundoff * std::fabs(dual.centre_x);
  const double miss_y = 0x1p-45 * spread_y + 2.0 * kUnitRoundoff * std::fabs(dual.centre_y);
  const double bound = witness + largest_x * miss_x + largest_y * miss_y +
                       dual.error[0] * (spread_x + miss_x) + dual.error[1] * (spread_y + miss_y) +
                       dual.error[2];
  const double outlyingness = std::ldexp(bound * (1.0 + 0x1p-40), dual.scale);
  return 1.0 / (1.0 + outlyingness);
}

}  // namespace tolvane::geometry
