// The exact table of a sample: one row per direction that ends an arc of
// the angular sweep, with the median and the MAD of that arc.
#ifndef TOLVANE_EXACT_EXACT_TABLE_H
#define TOLVANE_EXACT_EXACT_TABLE_H

#include <cstddef>

#include "sweep/angular_sweep.h"

namespace tolvane::exact {

// A table stored column by column with `rows` rows.
struct TableView {
  const double* data;
  std::ptrdiff_t rows;
  double at(int column, std::ptrdiff_t row) const { return data[column * rows + row]; }
};

// The exact vectors of a row: its key k, 2m (twice the median's point) and
// 4w (four times the MAD's), over the sample's coordinates.
struct RowVectors {
  sweep::Vector key, twice_median, four_mad;
};
RowVectors row_vectors(const TableView& table, std::ptrdiff_t row, const sweep::Sample& sample);

// Runs the sweep and writes the rows into table[c * capacity + r] while they
// fit, then moves the columns together to a stride of the row count.
// Returns the row count, which may exceed the capacity (nothing usable is
// written then).  Throws std::bad_alloc when the sweep's storage cannot be
// obtained.
std::ptrdiff_t build_table(const sweep::Sample& sample, double* table, std::ptrdiff_t capacity);

}  // namespace tolvane::exact

#endif
