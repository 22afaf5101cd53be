// Whether a table handed back by a caller can be read, and whether it is
// the exact table of the sample.  Tables come back from R objects, files
// and other processes: a stale sample, dropped or reordered rows, or cells
// that were never a table must give a status, not a crash or a depth.
#ifndef TOLVANE_EXACT_TABLE_TABLE_CHECK_H
#define TOLVANE_EXACT_TABLE_TABLE_CHECK_H

#include <cstddef>

#include "exact/table/exact_table.h"
#include "kernel/combination.h"

namespace tolvane::exact {

// The table's shape: at least one row, directions in [0, pi] in
// non-decreasing order (within rounding), unit vectors in the upper half-plane, finite values, a
// MAD >= 0 that is 0 exactly where SCALE is, and point numbers that are
// integers within the sample of n (MEDIAN1, MEDIAN2 from 1, MAD1, MAD2
// signed and nonzero, KEY1..KEY4 signed or 0).  The array's length is not
// known here: the columns are read in storage order and the reading stops
// at the first cell out of place, so that a wrong row count is found in the
// angle column, or in the unit vectors, before any cell beyond the table is
// read (for a whole table, a row count too large runs into the COS column
// after pi, and one too small puts pi into it).  O(rows), a few operations per cell; a map (a
// sub-table) passes as well.
bool well_formed(const TableView& table, std::ptrdiff_t n);

// The part of the form that reading the table and the sample through it
// needs: the angles in order (which finds a wrong row count first, as
// above) and the point numbers.  O(rows), nine cells a row.
bool readable(const TableView& table, std::ptrdiff_t n);

// The whole table of the sample (in the scaled frame): well formed, from
// t = 0 to t = pi, each row's direction its key's, its median and MAD the
// forms of its named points at that direction, and those forms at the
// previous row's direction equal to the previous row's values (the median
// and the MAD are continuous), all within the rounding bound; a MAD of 0
// exactly where the named points' form vanishes.  O(rows).
bool is_table_of(const TableView& table, const sweep::Sample& sample);

// Whether the table is the sample's exact table, bit for bit: well formed,
// then the sample swept again on one thread and every cell compared.  The
// local check above passes tables that are not (a point appended, a point
// moved where its rows keep their forms); no check from the rows alone is
// complete for less than the sweep, whose ranks decide each row.  O(n log n
// + rows) time, a table's room.  Throws std::bad_alloc.
bool is_exact_table_of(const TableView& table, const sweep::Sample& sample);

}  // namespace tolvane::exact

#endif
