// The geometry's frame (ScaledSample::Frame::geometry), a function of the
// sample's binary exponents alone, with a table's scaled columns brought
// there from the table's frame: so the sample times 2^k meets the same bits
// there, and its map, median and regions are the same bits times 2^k.
#ifndef TOLVANE_EXACT_TABLE_GEOMETRY_FRAME_H
#define TOLVANE_EXACT_TABLE_GEOMETRY_FRAME_H

#include <vector>

#include "exact/table/exact_table.h"
#include "exact/table/scaled_sample.h"

namespace tolvane::exact {

// A table's scaled columns (MED, MAD, SCALE) brought from its frame to the
// one 2^shift times it, into `cells` (three columns of the table's rows, as
// TableView::with_scaled reads them); the rest of the table needs no copy.
void shift_frame(const TableView& table, int shift, std::vector<double>& cells);

class GeometryFrame {
 public:
  // The sample (x, y) and its table in the frame of `table_frame`, which
  // must be in range.  Copies the table's scaled columns only where the
  // frames differ.
  // Throws std::bad_alloc.
  GeometryFrame(const double* x, const double* y, const ScaledSample& table_frame,
                const TableView& table);
  GeometryFrame(const GeometryFrame&) = delete;
  GeometryFrame& operator=(const GeometryFrame&) = delete;

  const ScaledSample& scaled() const { return scaled_; }
  const sweep::Sample& sample() const { return scaled_.sample(); }
  const TableView& table() const { return view_; }

 private:
  ScaledSample scaled_;
  std::vector<double> cells_;
  TableView view_;
};

}  // namespace tolvane::exact

#endif
