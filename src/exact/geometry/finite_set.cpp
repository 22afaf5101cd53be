#include "exact/geometry/finite_set.h"

#include <array>
#include <cmath>
#include <limits>

#include "tolvane_exact.h"

namespace tolvane::geometry {
namespace {

bool vanishes(const exact::TableView& table, std::ptrdiff_t r) {
  return table.at(TOLVANE_EXACT_MAD, r) == 0.0 || table.at(TOLVANE_EXACT_SCALE, r) == 0.0;
}

struct Rounded {
  double x, y;
};

Rounded rounded(const sweep::Vector& v, double factor) {
  return {sweep::exact_x(v).estimate() * factor, sweep::exact_y(v).estimate() * factor};
}

// Whether z's projection onto the row's direction is the row's median:
// k x (2z - 2m) = 0, exactly.
bool on_line(const exact::RowVectors& v, double x, double y) {
  sweep::Vector d = v.twice_median;
  for (int t = 0; t < d.count; ++t) {
    d.x[t] = -d.x[t];
    d.y[t] = -d.y[t];
  }
  d.add(x, y, 2.0);
  return sweep::exact_cross(v.key, d).is_zero();
}

// Whether more than half of the sample passes `on`, as every line (and
// point) of zero MAD of the sample's own table holds.
template <typename On>
bool holds_majority(const sweep::Sample& sample, On on) {
  std::ptrdiff_t count = 0;
  for (std::ptrdiff_t i = 0; i < sample.n; ++i) count += on(sample.x[i], sample.y[i]) ? 1 : 0;
  return 2 * count > sample.n;
}

}  // namespace

// Each line holds more than half of the sample, so two of them share a
// sample point, which is their crossing: the point is always a sample point.
// A table that breaks this is another sample's, and its lines are not read
// further.
FiniteSet finite_set(const sweep::Sample& sample, const exact::TableView& table) {
  std::vector<exact::RowVectors> lines;
  std::ptrdiff_t first_row = -1;
  std::array<std::ptrdiff_t, 2> defining{{-1, -1}};
  bool found = false;
  double px = 0.0, py = 0.0;
  const FiniteSet foreign{FiniteSet::Kind::foreign};
  for (std::ptrdiff_t r = 0; r < table.rows; ++r) {
    if (!vanishes(table, r)) continue;
    const exact::RowVectors v = exact::row_vectors(table, r, sample);
    lines.push_back(v);
    auto on_this = [&v](double x, double y) { return on_line(v, x, y); };
    if (first_row < 0) {
      first_row = r;
      if (!holds_majority(sample, on_this)) return foreign;
    }
    if (found) continue;
    if (sweep::exact_x(v.four_mad).is_zero() && sweep::exact_y(v.four_mad).is_zero()) {
      // The MAD vanishes on a whole arc: more than half of the sample at m.
      const Rounded m = rounded(v.twice_median, 0.5);
      if (!holds_majority(sample, [&m](double x, double y) { return x == m.x && y == m.y; }))
        return foreign;
      px = m.x, py = m.y, found = true;
      defining = {r, -1};
    } else if (sweep::cross_sign(v.key, lines.front().key) != 0) {
      if (!holds_majority(sample, on_this)) return foreign;
      for (std::ptrdiff_t i = 0; i < sample.n && !found; ++i)
        if (on_line(v, sample.x[i], sample.y[i]) &&
            on_line(lines.front(), sample.x[i], sample.y[i]))
          px = sample.x[i], py = sample.y[i], found = true;
      if (!found) return foreign;
      defining = {first_row, r};
    }
  }
  if (lines.empty()) return {FiniteSet::Kind::plane};
  if (found) {
    for (const exact::RowVectors& v : lines)
      if (!on_line(v, px, py)) return {FiniteSet::Kind::none};
    return {FiniteSet::Kind::point, px, py, 0.0, 0.0, defining};
  }
  // The line's origin: its sample point nearest to the origin of the
  // frame, exactly on it, so that the ratios along it keep their digits
  // where the sample spans many orders of magnitude.  The first row's line
  // holds more than half of the sample, so there is one.
  // Ties go to the least (x, y), and the direction points to increasing x
  // (or y), so that the order of the sample changes no bit.
  std::ptrdiff_t origin = -1;
  auto nearer = [&sample](std::ptrdiff_t i, std::ptrdiff_t j) {
    const double a = std::fabs(sample.x[i]) + std::fabs(sample.y[i]);
    const double b = std::fabs(sample.x[j]) + std::fabs(sample.y[j]);
    if (a != b) return a < b;
    return sample.x[i] < sample.x[j] || (sample.x[i] == sample.x[j] && sample.y[i] < sample.y[j]);
  };
  for (std::ptrdiff_t i = 0; i < sample.n; ++i)
    if (on_line(lines.front(), sample.x[i], sample.y[i]) && (origin < 0 || nearer(i, origin)))
      origin = i;
  // Every line is parallel to the first: the same line, or another sample's.
  for (const exact::RowVectors& v : lines)
    if (!on_line(v, sample.x[origin], sample.y[origin])) return foreign;
  const Rounded k = rounded(lines.front().key, 1.0);
  const double norm = std::copysign(std::hypot(k.x, k.y), k.x != 0.0 ? k.x : k.y);
  return {FiniteSet::Kind::line, sample.x[origin], sample.y[origin], k.x / norm, k.y / norm,
          {first_row, -1}};
}

std::vector<LineRatio> line_ratios(const sweep::Sample& sample, const exact::TableView& table,
                                   const FiniteSet& line) {
  std::vector<LineRatio> ratios;
  ratios.reserve(table.rows);
  for (std::ptrdiff_t r = 0; r < table.rows; ++r) {
    const exact::RowVectors v = exact::row_vectors(table, r, sample);
    if (!vanishes(table, r)) {
      // The signed ratio at the origin, (u . o - med) / mad = 2 k x (o - m) /
      // |k x 4w|, from the exact cross product: u . o and med may agree in
      // most of their digits.
      const double ux = table.at(TOLVANE_EXACT_COS, r), uy = table.at(TOLVANE_EXACT_SIN, r);
      sweep::Vector d = v.twice_median;
      for (int t = 0; t < d.count; ++t) {
        d.x[t] = -d.x[t];
        d.y[t] = -d.y[t];
      }
      d.add(line.ox, line.oy, 2.0);
      const double at_origin = 2.0 * sweep::exact_cross(v.key, d).estimate() /
                               std::fabs(table.at(TOLVANE_EXACT_SCALE, r));
      ratios.push_back(
          {(ux * line.dx + uy * line.dy) / table.at(TOLVANE_EXACT_MAD, r), at_origin, r});
      continue;
    }
    // The limit along the arc: (z - m) . w / |w|^2.
    const Rounded w = rounded(v.four_mad, 0.25), m = rounded(v.twice_median, 0.5);
    const double ww = w.x * w.x + w.y * w.y;
    ratios.push_back({(line.dx * w.x + line.dy * w.y) / ww,
                      ((line.ox - m.x) * w.x + (line.oy - m.y) * w.y) / ww, r});
  }
  return ratios;
}

std::vector<std::ptrdiff_t> points_on_line(const sweep::Sample& sample,
                                           const exact::TableView& table, const FiniteSet& line) {
  const exact::RowVectors v = exact::row_vectors(table, line.rows[0], sample);
  std::vector<std::ptrdiff_t> points;
  for (std::ptrdiff_t i = 0; i < sample.n; ++i)
    if (on_line(v, sample.x[i], sample.y[i])) points.push_back(i);
  return points;
}

}  // namespace tolvane::geometry
