// Where the MAD vanishes at a direction of the table, more than half of the
// sample lies on a line normal to it (or, where it vanishes on a whole arc,
// at one point), and every point off that line has infinite outlyingness.
// The points of finite outlyingness are then on the intersection of these
// lines: one line, one point, or none.  Along the line each row's ratio is
// |a s + b| for the point o + s d, the limit of the arc where the MAD
// vanishes, so regions and the median there are found along it.
#ifndef TOLVANE_EXACT_GEOMETRY_FINITE_SET_H
#define TOLVANE_EXACT_GEOMETRY_FINITE_SET_H

#include <array>
#include <cstddef>
#include <vector>

#include "exact/table/exact_table.h"

namespace tolvane::geometry {

struct FiniteSet {
  // foreign: the rows whose MAD vanishes cannot be the sample's (a line
  // that holds half of the sample or less, two such lines that share no
  // sample point, parallel lines apart): a table of another sample.
  enum class Kind { plane, line, point, none, foreign } kind;
  // The point (line: its sample point nearest to the origin), and the
  // line's unit direction.
  double ox = 0.0, oy = 0.0, dx = 0.0, dy = 0.0;
  // The rows whose vanishing MAD puts it there (-1 for none): the row whose
  // MAD vanishes on a whole arc, or two rows whose lines cross at it.
  std::array<std::ptrdiff_t, 2> rows{{-1, -1}};
};

// A row's ratio |a s + b| along the line.
struct LineRatio {
  double a, b;
  std::ptrdiff_t row;
};

// Where every row of the table has a positive MAD, the plane.  A point is
// always a sample point: two lines that each hold more than half of the
// sample share one.  All decided exactly; O(n) beyond the rows.  Throws
// std::bad_alloc.
FiniteSet finite_set(const sweep::Sample& sample, const exact::TableView& table);

// The ratios of every row along the line of a FiniteSet of kind line, from
// its origin (any sample point on the line).
std::vector<LineRatio> line_ratios(const sweep::Sample& sample, const exact::TableView& table,
                                   const FiniteSet& line);

// The sample points exactly on the line of a FiniteSet of kind line, in
// the sample's order: the only ones of finite outlyingness.  Throws
// std::bad_alloc.
std::vector<std::ptrdiff_t> points_on_line(const sweep::Sample& sample,
                                           const exact::TableView& table, const FiniteSet& line);

}  // namespace tolvane::geometry

#endif
