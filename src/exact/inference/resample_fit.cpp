/*
 * Builds the exact fit of one index-drawn sample and answers questions about it. The constructor
 * gathers the points, scales them, sweeps a full table, thins it to the depth map and wraps that
 * map in frame_. A bad status ends construction early with frame_ null, so rate, coverage_areas
 * and median may be called only once status() is TOLVANE_EXACT_OK. coverage_areas gets its levels
 * by rating the sample's own points through rate, while median reads the map directly.
 */
#include "exact/inference/resample_fit.h"

#include <cmath>
#include <limits>

#include "exact/estimators/coverage.h"
#include "exact/estimators/region_area.h"
#include "exact/geometry/depth_map.h"
#include "exact/geometry/median.h"
#include "exact/geometry/regions.h"
#include "exact/table/point_rating.h"
#include "tolvane_exact.h"

namespace tolvane::inference {

namespace {

std::vector<double> gathered(const double* values, const std::int32_t* indices,
                             std::ptrdiff_t size) {
  std::vector<double> out(size);
  // Indices count from 1, so index 1 reads values[0]; a repeated index copies its point again, and
  // the range is not checked here.
  for (std::ptrdiff_t k = 0; k < size; ++k) out[k] = values[indices[k] - 1];
  return out;
}

}  // namespace

// Initialisation follows the header's declaration order, which must stay as it is: scaled_ reads
// x_ and y_, and status_ reads scaled_.
ResampleFit::ResampleFit(const double* x, const double* y, const std::int32_t* indices,
                         std::ptrdiff_t size, sweep::Mad mad)
    : x_(gathered(x, indices, size)),
      y_(gathered(y, indices, size)),
      scaled_(x_.data(), y_.data(), size),
      status_(exact::status_of(scaled_.scaling())) {
  // Size counts repeated points too, and a scaling failure takes precedence over this status.
  if (status_ == TOLVANE_EXACT_OK && mad == sweep::Mad::high_breakdown && size < 3)
    status_ = TOLVANE_EXACT_BAD_SIZE;
  if (status_ != TOLVANE_EXACT_OK) return;
  // The table as tolvane_exact_sample sweeps it, in the sample's frame.
  sweep::Sample sample = scaled_.sample();
  sample.mad = mad;
  std::vector<double> table;
  // The builder reports its row count through the callback, which sizes the storage before any row
  // is written.
  const std::ptrdiff_t rows = exact::build_table(sample, 1, [&](std::ptrdiff_t count) {
    table.resize(static_cast<std::size_t>(count) * TOLVANE_EXACT_COLUMNS);
    return table.data();
  });
  // Its map as tolvane_exact_map keeps it: the rows chosen in the
  // geometry's frame, copied from the table's.
  const exact::TableView view{table.data(), rows};
  const exact::GeometryFrame table_frame(x_.data(), y_.data(), scaled_, view);
  const std::vector<std::ptrdiff_t> kept =
      geometry::depth_map(table_frame.sample(), table_frame.table(), 1);
  // frame_ is given a pointer into map_, so map_ must not be resized once the frame exists; the
  // full table is dropped when the constructor returns.
  map_.resize(kept.size() * TOLVANE_EXACT_COLUMNS);
  geometry::copy_rows(view, kept, map_.data());
  frame_ = std::make_unique<exact::GeometryFrame>(
      x_.data(), y_.data(), scaled_,
      exact::TableView{map_.data(), static_cast<std::ptrdiff_t>(kept.size())});
}

std::int32_t ResampleFit::rate(const double* px, const double* py, std::int32_t count,
                               double* depth, double* outlyingness) const {
  // Scratch space for a caller that wants depths only; it stays empty when the caller supplies its
  // own array.
  std::vector<double> kept(outlyingness == nullptr ? count : 0);
  std::vector<std::int32_t> argmax(count);
  return exact::rate_points(px, py, count, frame_->scaled(), frame_->table(), 1,
                            outlyingness == nullptr ? kept.data() : outlyingness, depth,
                            argmax.data())
             ? TOLVANE_EXACT_OK
             : TOLVANE_EXACT_POINT_RANGE;
}

std::int32_t ResampleFit::coverage_areas(const std::vector<double>& coverage,
                                         double* area) const {
  const std::int32_t n = static_cast<std::int32_t>(size());
  std::vector<double> depth(n);
  std::int32_t status = rate(x_.data(), y_.data(), n, depth.data());
  if (status != TOLVANE_EXACT_OK) return status;
  const std::vector<double> levels = estimators::coverage_levels(depth.data(), n, coverage);
  // Only positive levels have a bounded region to build. Levels 0.4, 0, 0.2 ask for two regions,
  // and the loop below fills area[0] from the first, area[1] with infinity and area[2] from the
  // second.
  std::vector<double> positive;
  for (double level : levels)
    if (level > 0.0) positive.push_back(level);
  const geometry::DepthRegions family(frame_->sample(), frame_->table());
  if (family.foreign()) return TOLVANE_EXACT_BAD_TABLE;
  if (!family.computable()) return TOLVANE_EXACT_MAP_RANGE;
  const std::vector<std::vector<geometry::Vertex>> regions =
      family.at(positive, frame_->scaled().exponent());
  std::size_t next = 0;
  for (std::size_t l = 0; l < levels.size(); ++l) {
    // This must remain the same test as the filter above, or next would fall out of step with the
    // regions.
    if (!(levels[l] > 0.0)) {
      area[l] = std::numeric_limits<double>::infinity();
      continue;
    }
    // In the caller's frame a vertex far out may have no double.
    for (const geometry::Vertex& v : regions[next])
      if (!std::isfinite(v.x) || !std::isfinite(v.y)) return TOLVANE_EXACT_MAP_RANGE;
    area[l] = estimators::polygon_area(regions[next++]);
  }
  return TOLVANE_EXACT_OK;
}

std::int32_t ResampleFit::median(double* location) const {
  const geometry::Median m = geometry::projection_median(frame_->sample(), frame_->table());
  if (m.foreign) return TOLVANE_EXACT_BAD_TABLE;
  if (!m.computed) return TOLVANE_EXACT_MAP_RANGE;
  const std::int32_t exponent = frame_->scaled().exponent();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The median is found in scaled coordinates; dividing by two to the exponent undoes the scaling,
  // so with exponent 3 a scaled 8 becomes 1.
  location[0] = m.exists ? std::ldexp(m.x, -exponent) : nan;
  location[1] = m.exists ? std::ldexp(m.y, -exponent) : nan;
  return TOLVANE_EXACT_OK;
}

}  // namespace tolvane::inference
