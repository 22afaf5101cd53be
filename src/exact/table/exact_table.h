// The exact table of a sample: one row per direction that ends an arc of
// the angular sweep, with the median and the MAD of that arc.
#ifndef TOLVANE_EXACT_TABLE_EXACT_TABLE_H
#define TOLVANE_EXACT_TABLE_EXACT_TABLE_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "exact/sweep/angular_sweep.h"
#include "tolvane_exact.h"

namespace tolvane::exact {

// A table stored column by column with `rows` rows, column c of row r at
// data[c * rows + r]; or that table with its scaled columns (MED, MAD,
// SCALE) read from a copy of their own, as a table brought to another frame
// keeps the other eleven where they are.
class TableView {
 public:
  TableView(const double* data, std::ptrdiff_t count) : rows(count) {
    for (int c = 0; c < TOLVANE_EXACT_COLUMNS; ++c) columns_[c] = data + c * count;
  }
  // The same rows with MED, MAD and SCALE from `scaled`, three columns of
  // `rows` doubles in that order.
  TableView with_scaled(const double* scaled) const {
    TableView view = *this;
    for (int c = TOLVANE_EXACT_MED; c <= TOLVANE_EXACT_SCALE; ++c)
      view.columns_[c] = scaled + (c - TOLVANE_EXACT_MED) * rows;
    return view;
  }
  const double* column(int c) const { return columns_[c]; }
  double at(int column, std::ptrdiff_t row) const { return columns_[column][row]; }

  std::ptrdiff_t rows;

 private:
  std::array<const double*, TOLVANE_EXACT_COLUMNS> columns_;
};

// The exact vectors of a row: its key k, 2m (twice the median's point) and
// 4w (four times the MAD's), over the sample's coordinates, or over them
// times 2^shift for a table of that frame (exact where both are in range).
struct RowVectors {
  sweep::Vector key, twice_median, four_mad;
};
RowVectors row_vectors(const TableView& table, std::ptrdiff_t row, const sweep::Sample& sample,
                       int shift = 0);

// The room of a table, asked once with its exact row count after the
// sweeps and before any row is written, on the calling thread: the block
// of rows * TOLVANE_EXACT_COLUMNS doubles to write, or nullptr to write
// nothing.
using TableRoom = std::function<double*(std::ptrdiff_t rows)>;

// The rows of arc `arc` (from 0) of the half-turn cut at `splits`, handed
// to sink() in table order as tables of `chunk` rows (the rest last), so
// that they need not be held at once.
void stream_arc(const sweep::Sample& sample, const sweep::SampleItems& points,
                const std::vector<sweep::SplitDirection>& splits, std::ptrdiff_t arc,
                std::size_t chunk, const std::function<void(const TableView&)>& sink);

// The rows of arcs first .. first + count - 1 (from 0) of the half-turn cut
// at `splits` (arc a runs from split a - 1 to split a, t = 0 and t = pi at
// the outer ends), swept on up to `threads` threads, each arc's rows kept
// apart (their directions and forms, not yet their columns) until all are
// swept; then the room is asked for and each arc's rows written into its
// cells of every column, table[c * rows + r], on the same threads.
// Returns the row count.  The rows of all arcs in order are the canonical
// table, for any valid splits.  `points` are the sample's items, which
// every arc's sweep starts from.  Throws std::bad_alloc when the sweeps'
// storage cannot be obtained.
std::ptrdiff_t build_arcs(const sweep::Sample& sample, const sweep::SampleItems& points,
                          const std::vector<sweep::SplitDirection>& splits, std::ptrdiff_t first,
                          std::ptrdiff_t count, int threads, const TableRoom& room);

// The room for a table of n points that nearly always suffices, about
// twice the 4n rows of samples in general position.
inline constexpr std::int64_t kRoomPerPoint = 8, kRoomBase = 16;
inline std::int64_t first_room(std::int64_t n) { return kRoomPerPoint * n + kRoomBase; }

// The canonical table, swept in arcs balanced by work on up to `threads`
// threads.
std::ptrdiff_t build_table(const sweep::Sample& sample, int threads, const TableRoom& room);

}  // namespace tolvane::exact

#endif
