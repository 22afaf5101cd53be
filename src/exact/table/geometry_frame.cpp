#include "exact/table/geometry_frame.h"

#include <cmath>

#include "kernel/rounding.h"
#include "tolvane_exact.h"

namespace tolvane::exact {

// MED and MAD are linear in the sample; SCALE (k x 4w) is quadratic where
// the key k is a sum of points and linear where the row has no key terms
// (k is then its unit direction).  Both frames are in range, where these
// stay normal, so the scaling is exact.
void shift_frame(const TableView& table, int shift, std::vector<double>& cells) {
  if (shift == 0) return;
  cells.resize(static_cast<std::size_t>(3 * table.rows));
  auto cell = [&cells, &table](int column, std::ptrdiff_t r) -> double& {
    return cells[(column - TOLVANE_EXACT_MED) * table.rows + r];
  };
  const PowerOfTwo once(shift), twice(2 * shift);
  for (std::ptrdiff_t r = 0; r < table.rows; ++r) {
    bool keyed = false;
    for (int t = 0; t < 4; ++t) keyed = keyed || table.at(TOLVANE_EXACT_KEY1 + t, r) != 0.0;
    cell(TOLVANE_EXACT_MED, r) = once(table.at(TOLVANE_EXACT_MED, r));
    cell(TOLVANE_EXACT_MAD, r) = once(table.at(TOLVANE_EXACT_MAD, r));
    const double scale = table.at(TOLVANE_EXACT_SCALE, r);
    cell(TOLVANE_EXACT_SCALE, r) = keyed ? twice(scale) : once(scale);
  }
}

GeometryFrame::GeometryFrame(const double* x, const double* y, const ScaledSample& table_frame,
                             const TableView& table)
    : scaled_(x, y, table_frame.sample().n, ScaledSample::Frame::geometry), view_(table) {
  const int shift = scaled_.exponent() - table_frame.exponent();
  if (shift == 0) return;
  shift_frame(table, shift, cells_);
  view_ = table.with_scaled(cells_.data());
}

}  // namespace tolvane::exact
