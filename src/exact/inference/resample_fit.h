// The exact fit of a sample made of another's points by their indices, as
// the entries make it (its table on one thread, its depth map, both in the
// frames the entries use), for rating further points or finding its
// median: the small fits that cross-validation, the bootstrap and
// permutation tests make by the thousand, without a trip through a host
// for each.
#ifndef TOLVANE_EXACT_INFERENCE_RESAMPLE_FIT_H
#define TOLVANE_EXACT_INFERENCE_RESAMPLE_FIT_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "exact/table/exact_table.h"
#include "exact/table/geometry_frame.h"
#include "exact/table/scaled_sample.h"

namespace tolvane::inference {

class ResampleFit {
 public:
  // The points (x[i - 1], y[i - 1]) for i in indices[0 .. size - 1] (from
  // 1), swept with the MAD `mad` (the high-breakdown one needs size >= 3:
  // TOLVANE_EXACT_BAD_SIZE otherwise).  Throws std::bad_alloc.
  ResampleFit(const double* x, const double* y, const std::int32_t* indices, std::ptrdiff_t size,
              sweep::Mad mad = sweep::Mad::median);
  // The scaled sample may read the gathered points in place.
  ResampleFit(const ResampleFit&) = delete;
  ResampleFit& operator=(const ResampleFit&) = delete;

  // TOLVANE_EXACT_OK, or the status a fit of the points would have.
  std::int32_t status() const { return status_; }

  // The points gathered, in the indices' order.
  const double* x() const { return x_.data(); }
  const double* y() const { return y_.data(); }
  std::ptrdiff_t size() const { return static_cast<std::ptrdiff_t>(x_.size()); }

  // The depths of `count` points against the fit, and their outlyingness
  // where `outlyingness` is not null, the bits of tolvane_exact_points
  // against its map; TOLVANE_EXACT_POINT_RANGE where a point is out of the
  // fit's range.  Throws std::bad_alloc.
  std::int32_t rate(const double* px, const double* py, std::int32_t count, double* depth,
                    double* outlyingness = nullptr) const;

  // The area of the depth region that holds each share `coverage` (in
  // (0, 1]) of the fit's points, in the caller's frame, the bits of
  // tolvane_exact_region_areas at the level tolvane_exact_coverage gives;
  // +infinity where that level is 0 (the region is the plane).  Its status:
  // TOLVANE_EXACT_MAP_RANGE where the regions are out of the predicates' or
  // the doubles' range.  Throws std::bad_alloc.
  std::int32_t coverage_areas(const std::vector<double>& coverage, double* area) const;

  // The projection median in the caller's frame, NaN where every depth is
  // 0, the bits of tolvane_exact_median against its map; its status.
  // Throws std::bad_alloc.
  std::int32_t median(double* location) const;

 private:
  std::vector<double> x_, y_;
  exact::ScaledSample scaled_;
  std::vector<double> map_;
  std::int32_t status_;
  // The map in the geometry's frame, as the entries that read a map see it.
  std::unique_ptr<exact::GeometryFrame> frame_;
};

}  // namespace tolvane::inference

#endif
