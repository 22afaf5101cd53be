// The depth map found without holding the whole table.  The rows arrive in
// table order, a chunk at a time, and a piece keeps only those that can
// still be the map's: the rows whose dual points reach kPieceLevel, a
// little below any level the map can keep rows at, in the hull of the
// points the piece has kept with the chunk's.  That hull lies inside the
// whole table's, so a row that falls short there falls short in the whole
// hull; and the points dropped are inside it, so the kept ones span the
// same hull.  Pieces of consecutive rows join into one, and the last one
// decides the map as depth_map() does on the whole table, with the same
// rows, or says that it cannot: where depth_map() would keep every row,
// and where a row's point lies so near the level that the rounding of the
// hull's gauges (another hull of the same points, another triangulation)
// could decide it otherwise.
#ifndef TOLVANE_EXACT_GEOMETRY_MAP_PIECES_H
#define TOLVANE_EXACT_GEOMETRY_MAP_PIECES_H

#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

#include "exact/table/exact_table.h"
#include "exact/geometry/depth_map.h"
#include "kernel/determinant.h"

namespace tolvane::geometry {

// Rows whose points reach this in a piece's hull are kept: the map keeps
// rows from 1 - kMapMargin - 4 share on, and a join whose share leaves it
// below this level cannot decide the map from its pieces.
inline constexpr double kPieceLevel = 1.0 - kMapMargin - 0x1p-30;

// The frame the rows' points are found in, the geometry's: the table's
// scaled columns brought there by 2^shift, and the centre of the dual
// points (the sample's coordinatewise median there).
struct MapFrame {
  int shift;
  double centre_x, centre_y;
};

// One kept row of a table, its columns in order.
using KeptRow = std::array<double, TOLVANE_EXACT_COLUMNS>;

struct MapPiece {
  std::ptrdiff_t rows = 0;  // the table's rows the piece has seen
  // Over the points of those rows: the largest and the smallest nonzero
  // magnitude of a coordinate, and the rounding bound per coordinate.
  double top = 0.0, bottom = std::numeric_limits<double>::infinity();
  Point3 error{0.0, 0.0, 0.0};
  // False once the points span more than depth_map() takes (the map is
  // then the whole table): the piece keeps no rows from then on.
  bool in_range = true;
  // The kept rows in table order: their cells (in the table's frame), each
  // one's row among the piece's from 0, its point, and whether it has none
  // (a special row, always kept).
  std::vector<KeptRow> cells;
  std::vector<std::ptrdiff_t> number;
  std::vector<Point3> point;
  std::vector<char> special;
};

// Adds the next rows to the piece, a table of the table's frame.  Throws
// std::bad_alloc.
void add_rows(MapPiece& piece, const exact::TableView& rows, const MapFrame& frame);

// Puts back the rows a piece kept, numbered as it numbered them, with
// their points (the piece's summary is given beside them): a piece handed
// over by another call.  Throws std::bad_alloc.
void restore_rows(MapPiece& piece, const exact::TableView& rows,
                  const std::vector<std::ptrdiff_t>& numbers, const MapFrame& frame);

// Appends the piece of the rows that follow `into`'s.  Throws std::bad_alloc.
void append(MapPiece& into, MapPiece&& next);

// The map of the table whose rows the piece has seen all of: the places of
// the map's rows among the kept ones, ascending; nothing where it cannot be
// decided without the whole table.  Throws std::bad_alloc.
std::optional<std::vector<std::size_t>> finish(const MapPiece& piece);

}  // namespace tolvane::geometry

#endif
