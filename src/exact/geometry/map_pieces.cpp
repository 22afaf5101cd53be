#include "exact/geometry/map_pieces.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "exact/table/geometry_frame.h"
#include "exact/geometry/depth_map.h"
#include "exact/geometry/dual.h"
#include "exact/geometry/hull.h"

namespace tolvane::geometry {
namespace {

// How far the join's level may stand from depth_map()'s: both are
// 1 - kMapMargin - 4 share from the same error bounds and two gauges of the
// same hull within a relative 2^-46 each, so for a share below 2^-30 they
// differ by less than 2^-70 and a rounding of 1 - kMapMargin.
constexpr double kUndecided = 0x1p-44;

bool spans_too_far(double top, double bottom) {
  return top != 0.0 && std::ilogb(top) - std::ilogb(bottom) > kDualSpan;
}

void drop_rows(MapPiece& piece) {
  piece.cells.clear();
  piece.number.clear();
  piece.point.clear();
  piece.special.clear();
}

// The kept points that have one, and their mirrors, scaled by 2^-largest.
std::vector<Point3> mirrored(const MapPiece& piece, int largest) {
  std::vector<Point3> points;
  for (std::size_t k = 0; k < piece.point.size(); ++k) {
    if (piece.special[k]) continue;
    Point3 p;
    for (int j = 0; j < 3; ++j) p[j] = std::ldexp(piece.point[k][j], -largest);
    points.push_back(p);
    points.push_back({-p[0], -p[1], -p[2]});
  }
  return points;
}

// Keeps the special rows, the piece's first row and the rows whose points
// reach kPieceLevel in the hull of the kept points; all where that hull is
// not solid.  In the kept points' own scale, where they span at most
// kDualSpan, exact decisions do not depend on it.
void prune(MapPiece& piece) {
  if (!piece.in_range) return;
  if (spans_too_far(piece.top, piece.bottom)) {
    piece.in_range = false;
    drop_rows(piece);
    return;
  }
  double top = 0.0;
  for (std::size_t k = 0; k < piece.point.size(); ++k)
    if (!piece.special[k])
      for (const double v : piece.point[k]) top = std::max(top, std::fabs(v));
  if (top == 0.0) return;
  const std::vector<Point3> points = mirrored(piece, std::ilogb(top));
  const ConvexHull hull(points);
  if (!hull.solid()) return;
  std::size_t kept = 0, at_point = 0;
  std::int32_t facet = 0;
  for (std::size_t k = 0; k < piece.point.size(); ++k) {
    bool keep = piece.special[k] || piece.number[k] == 0;
    if (!piece.special[k]) {
      const Point3& p = points[2 * at_point++];
      if (!keep) {
        facet = hull.locate(p, facet);
        keep = hull.reaches(p, facet, kPieceLevel);
      }
    }
    if (!keep) continue;
    piece.cells[kept] = piece.cells[k];
    piece.number[kept] = piece.number[k];
    piece.point[kept] = piece.point[k];
    piece.special[kept] = piece.special[k];
    ++kept;
  }
  piece.cells.resize(kept);
  piece.number.resize(kept);
  piece.point.resize(kept);
  piece.special.resize(kept);
}

}  // namespace

namespace {

// Each row's point in the geometry's frame, handed to took(r, has, p, e).
template <class Took>
void points_of(const exact::TableView& rows, const MapFrame& frame, Took&& took) {
  std::vector<double> scaled;
  exact::shift_frame(rows, frame.shift, scaled);
  const exact::TableView view = frame.shift == 0 ? rows : rows.with_scaled(scaled.data());
  for (std::ptrdiff_t r = 0; r < rows.rows; ++r) {
    Point3 p{0.0, 0.0, 0.0}, e;
    const bool has = dual_point(view, r, frame.centre_x, frame.centre_y, p, e);
    took(r, has, p, e);
  }
}

void keep_row(MapPiece& piece, const exact::TableView& rows, std::ptrdiff_t r,
              std::ptrdiff_t number, bool has, const Point3& p) {
  KeptRow& cells = piece.cells.emplace_back();
  for (int c = 0; c < TOLVANE_EXACT_COLUMNS; ++c) cells[c] = rows.at(c, r);
  piece.number.push_back(number);
  piece.point.push_back(has ? p : Point3{0.0, 0.0, 0.0});
  piece.special.push_back(has ? 0 : 1);
}

}  // namespace

void add_rows(MapPiece& piece, const exact::TableView& rows, const MapFrame& frame) {
  points_of(rows, frame, [&](std::ptrdiff_t r, bool has, const Point3& p, const Point3& e) {
    if (has)
      for (int j = 0; j < 3; ++j) {
        if (p[j] != 0.0) {
          piece.top = std::max(piece.top, std::fabs(p[j]));
          piece.bottom = std::min(piece.bottom, std::fabs(p[j]));
        }
        piece.error[j] = std::max(piece.error[j], e[j]);
      }
    if (piece.in_range) keep_row(piece, rows, r, piece.rows + r, has, p);
  });
  piece.rows += rows.rows;
  prune(piece);
}

void restore_rows(MapPiece& piece, const exact::TableView& rows,
                  const std::vector<std::ptrdiff_t>& numbers, const MapFrame& frame) {
  points_of(rows, frame, [&](std::ptrdiff_t r, bool has, const Point3& p, const Point3&) {
    keep_row(piece, rows, r, numbers[r], has, p);
  });
}

void append(MapPiece& into, MapPiece&& next) {
  for (std::size_t k = 0; into.in_range && next.in_range && k < next.cells.size(); ++k) {
    into.cells.push_back(next.cells[k]);
    into.number.push_back(into.rows + next.number[k]);
    into.point.push_back(next.point[k]);
    into.special.push_back(next.special[k]);
  }
  into.rows += next.rows;
  into.top = std::max(into.top, next.top);
  into.bottom = std::min(into.bottom, next.bottom);
  for (int j = 0; j < 3; ++j) into.error[j] = std::max(into.error[j], next.error[j]);
  if (!next.in_range) {
    into.in_range = false;
    drop_rows(into);
  }
  prune(into);
}

// As depth_map(): the points and bounds in the scale of the largest
// coordinate, the hull, the share and the rows that reach the level, each
// decided exactly against the level found here and a kUndecided either
// side of it.
std::optional<std::vector<std::size_t>> finish(const MapPiece& piece) {
  if (!piece.in_range || piece.top == 0.0 || spans_too_far(piece.top, piece.bottom))
    return std::nullopt;
  const int largest = std::ilogb(piece.top);
  const std::vector<Point3> points = mirrored(piece, largest);
  const ConvexHull hull(points);
  if (!hull.solid()) return std::nullopt;
  Point3 error;
  for (int j = 0; j < 3; ++j) error[j] = std::ldexp(piece.error[j], -largest);
  std::int32_t facet = 0;
  const double share = rounding_share(hull, error, facet);
  const double level = 1.0 - kMapMargin - 4.0 * share;
  const double low = level - kUndecided, high = level + kUndecided;
  if (!(low >= kPieceLevel)) return std::nullopt;
  std::vector<std::size_t> map;
  std::size_t at_point = 0;
  for (std::size_t k = 0; k < piece.point.size(); ++k) {
    if (piece.special[k]) {
      map.push_back(k);
      continue;
    }
    const Point3& p = points[2 * at_point++];
    if (piece.number[k] == 0) {
      map.push_back(k);
      continue;
    }
    facet = hull.locate(p, facet);
    if (hull.reaches(p, facet, high)) {
      map.push_back(k);
    } else if (hull.reaches(p, facet, low)) {
      return std::nullopt;
    }
  }
  return map;
}

}  // namespace tolvane::geometry
