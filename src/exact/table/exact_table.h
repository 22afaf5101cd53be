// The exact table of a sample: one row per direction that ends an arc of
// the angular sweep, with the median and the MAD of that arc.
#ifndef TOLVANE_EXACT_EXACT_TABLE_H
#define TOLVANE_EXACT_EXACT_TABLE_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "exact/sweep/angular_sweep.h"

namespace tolvane::exact {

// A table stored column by column with `rows` rows.
struct TableView {
  const double* data;
  std::ptrdiff_t rows;
  double at(int column, std::ptrdiff_t row) const { return data[column * rows + row]; }
};

// The exact vectors of a row: its key k, 2m (twice the median's point) and
// 4w (four times the MAD's), over the sample's coordinates, or over them
// times 2^shift for a table of that frame (exact where both are in range).
struct RowVectors {
  sweep::Vector key, twice_median, four_mad;
};
RowVectors row_vectors(const TableView& table, std::ptrdiff_t row, const sweep::Sample& sample,
                       int shift = 0);

// The rows of arcs first .. first + count - 1 (from 0) of the half-turn cut
// at `splits` (arc a runs from split a - 1 to split a, t = 0 and t = pi at
// the outer ends), swept on up to `threads` threads, each arc's rows kept
// apart until all are swept and then written, column by column, into
// table[c * rows + r].  Returns the row count, which may exceed the
// capacity (nothing is written then).  The rows of all arcs in order are
// the canonical table, for any valid splits.  `points` are the sample's
// items, which every arc's sweep starts from.  Throws
// std::bad_alloc when the sweeps' storage cannot be obtained.
std::ptrdiff_t build_arcs(const sweep::Sample& sample, const sweep::SampleItems& points,
                          const std::vector<sweep::SplitDirection>& splits, std::ptrdiff_t first,
                          std::ptrdiff_t count, int threads, double* table,
                          std::ptrdiff_t capacity);

// The room for a table of n points that nearly always suffices, about
// twice the 4n rows of samples in general position.
inline constexpr std::int64_t kRoomPerPoint = 8, kRoomBase = 16;
inline std::int64_t first_room(std::int64_t n) { return kRoomPerPoint * n + kRoomBase; }

// The canonical table, swept in arcs balanced by work on up to `threads`
// threads.
std::ptrdiff_t build_table(const sweep::Sample& sample, int threads, double* table,
                           std::ptrdiff_t capacity);

}  // namespace tolvane::exact

#endif
