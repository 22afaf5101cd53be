/*
 * Boils a sample down to seven numbers at the fit, packs them into plain doubles and unpacks them,
 * and builds a rater from them without another pass over the sample. store and load must agree on
 * the cell order. FrameRater uses the two exponents to decide whether the table's scaled columns
 * need bringing into the geometry's frame.
 */
#include "exact/table/fit_frame.h"

#include <cmath>

#include "exact/table/geometry_frame.h"
#include "tolvane_exact.h"

namespace tolvane::exact {
namespace {

// Exponents of a frame in range lie well inside this.
constexpr double kExponentBound = 4096.0;

// NaN fails the first comparison, and the bound keeps load's casts to integers in range.
bool whole_exponent(double v) { return std::fabs(v) <= kExponentBound && v == std::trunc(v); }

}  // namespace

FitFrame fit_frame(const double* x, const double* y, const ScaledSample& table_frame) {
  const ScaledSample geometry(x, y, table_frame.sample().n, ScaledSample::Frame::geometry);
  return {table_frame.exponent(), geometry.range(), rating_centre(geometry.sample())};
}

void store(const FitFrame& frame, double* cells) {
  cells[0] = frame.table_exponent;
  cells[1] = frame.range.exponent;
  cells[2] = frame.range.largest;
  cells[3] = frame.range.smallest;
  cells[4] = frame.centre.x;
  cells[5] = frame.centre.y;
  cells[6] = frame.centre.magnitude;
}

bool load(const double* cells, FitFrame& frame) {
  for (int k = 0; k < 4; ++k)
    if (!whole_exponent(cells[k])) return false;
  for (int k = 4; k < 7; ++k)
    if (!std::isfinite(cells[k])) return false;
  if (!(cells[6] >= 0.0)) return false;
  // Assigned only after every check has passed, so a refused array leaves the caller's frame
  // untouched.
  frame = {static_cast<std::int32_t>(cells[0]),
           {static_cast<std::int32_t>(cells[1]), static_cast<int>(cells[2]),
            static_cast<int>(cells[3])},
           {cells[4], cells[5], cells[6]}};
  return true;
}

FrameRater::FrameRater(const double* x, const double* y, const FitFrame& frame,
                       const TableView& table, std::ptrdiff_t points)
    : frame_(frame) {
  TableView view = table;
  // With exponents 5 and 3 the shift is 2: MED and MAD grow by 4, SCALE by 16 on keyed rows.
  const int shift = frame.range.exponent - frame.table_exponent;
  if (shift != 0) {
    shift_frame(table, shift, cells_);
    view = table.with_scaled(cells_.data());
  }
  // The sample's count does not matter to the rater: the table's point
  // numbers were checked against it before.
  rater_.emplace(sweep::Sample{x, y, 0}, view, points, frame.centre, frame.range.exponent);
}

}  // namespace tolvane::exact
