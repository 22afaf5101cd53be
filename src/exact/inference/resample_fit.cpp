#include "exact/inference/resample_fit.h"

#include <cmath>
#include <limits>

#include "exact/geometry/depth_map.h"
#include "exact/geometry/median.h"
#include "exact/table/point_rating.h"
#include "tolvane_exact.h"

namespace tolvane::inference {

namespace {

std::vector<double> gathered(const double* values, const std::int32_t* indices,
                             std::ptrdiff_t size) {
  std::vector<double> out(size);
  for (std::ptrdiff_t k = 0; k < size; ++k) out[k] = values[indices[k] - 1];
  return out;
}

}  // namespace

ResampleFit::ResampleFit(const double* x, const double* y, const std::int32_t* indices,
                         std::ptrdiff_t size)
    : x_(gathered(x, indices, size)),
      y_(gathered(y, indices, size)),
      scaled_(x_.data(), y_.data(), size),
      status_(exact::status_of(scaled_.scaling())) {
  if (status_ != TOLVANE_EXACT_OK) return;
  // The table as tolvane_exact_sample sweeps it, in the sample's frame.
  const sweep::Sample& sample = scaled_.sample();
  const std::ptrdiff_t room = exact::first_room(size);
  std::vector<double> table(room * TOLVANE_EXACT_COLUMNS);
  std::ptrdiff_t rows = exact::build_table(sample, 1, table.data(), room);
  if (rows > room) {
    table.assign(rows * TOLVANE_EXACT_COLUMNS, 0.0);
    rows = exact::build_table(sample, 1, table.data(), rows);
  }
  // Its map as tolvane_exact_map keeps it: the rows chosen in the
  // geometry's frame, copied from the table's.
  const exact::TableView view{table.data(), rows};
  const exact::GeometryFrame table_frame(x_.data(), y_.data(), scaled_, view);
  const std::vector<std::ptrdiff_t> kept =
      geometry::depth_map(table_frame.sample(), table_frame.table(), 1);
  map_.resize(kept.size() * TOLVANE_EXACT_COLUMNS);
  geometry::copy_rows(view, kept, map_.data());
  frame_ = std::make_unique<exact::GeometryFrame>(
      x_.data(), y_.data(), scaled_,
      exact::TableView{map_.data(), static_cast<std::ptrdiff_t>(kept.size())});
}

std::int32_t ResampleFit::rate(const double* px, const double* py, std::int32_t count,
                               double* depth) const {
  std::vector<double> outlyingness(count);
  std::vector<std::int32_t> argmax(count);
  return exact::rate_points(px, py, count, frame_->scaled(), frame_->table(), 1,
                            outlyingness.data(), depth, argmax.data())
             ? TOLVANE_EXACT_OK
             : TOLVANE_EXACT_POINT_RANGE;
}

std::int32_t ResampleFit::median(double* location) const {
  const geometry::Median m = geometry::projection_median(frame_->sample(), frame_->table());
  if (m.foreign) return TOLVANE_EXACT_BAD_TABLE;
  if (!m.computed) return TOLVANE_EXACT_MAP_RANGE;
  const std::int32_t exponent = frame_->scaled().exponent();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  location[0] = m.exists ? std::ldexp(m.x, -exponent) : nan;
  location[1] = m.exists ? std::ldexp(m.y, -exponent) : nan;
  return TOLVANE_EXACT_OK;
}

}  // namespace tolvane::inference
