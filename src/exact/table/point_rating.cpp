/*
 * Scales each point into the rater's frame, rates the points in parallel tasks and writes three
 * results for each. The first overload only builds a rater for the second. Scaling finishes for
 * all points before the first result is written, so a refused point leaves the output arrays
 * untouched. Each task then writes its own range of indices, which needs no lock.
 */
#include "exact/table/point_rating.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

#include "exact/parallel.h"
#include "exact/table/rating.h"

namespace tolvane::exact {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

// Points per task when rating is spread over threads.
constexpr std::ptrdiff_t kPointsPerTask = 64;

}  // namespace

bool rate_points(const double* px, const double* py, std::int32_t count,
                 const ScaledSample& scaled, const TableView& view, std::int32_t threads,
                 double* outlyingness, double* depth, std::int32_t* argmax) {
  return rate_points(px, py, count, scaled.range(), Rater(scaled.sample(), view, count),
                     threads, outlyingness, depth, argmax);
}

bool rate_points(const double* px, const double* py, std::int32_t count,
                 const ScaledSample::Range& range, const Rater& rater, std::int32_t threads,
                 double* outlyingness, double* depth, std::int32_t* argmax) {
  std::vector<double> sx(count), sy(count);
  std::vector<ScaledSample::Point> kind(count);
  for (std::int32_t j = 0; j < count; ++j) {
    kind[j] = range.scale_point(px[j], py[j], sx[j], sy[j]);
    if (kind[j] == ScaledSample::Point::out_of_range) return false;
  }
  // Rounds up: 130 points make 193 / 64 = 3 tasks, the last with 2 points.
  const std::ptrdiff_t tasks = (count + kPointsPerTask - 1) / kPointsPerTask;
  run_parallel(tasks, threads, [&](std::ptrdiff_t task) {
    const std::ptrdiff_t end = std::min<std::ptrdiff_t>(count, (task + 1) * kPointsPerTask);
    // Scratch for the rater's bounds, one per task so that threads never share it, reused from
    // point to point.
    std::vector<double> upper;
    for (std::ptrdiff_t j = task * kPointsPerTask; j < end; ++j) {
      double o = kNotANumber;
      std::int32_t row = 0;
      if (kind[j] == ScaledSample::Point::infinite) {
        o = kInfinity;
      } else if (kind[j] == ScaledSample::Point::in_range) {
        const Rating r = rater.outlyingness(sx[j], sy[j], upper);
        o = r.outlyingness;
        // The rater counts rows from 0; adding 1 leaves 0 to mean that no row was rated.
        row = static_cast<std::int32_t>(r.row + 1);
      }
      outlyingness[j] = o;
      // A ratio of 3 gives depth 0.25, +infinity gives 0, and NaN stays NaN.
      depth[j] = depth_of(o);
      argmax[j] = row;
    }
  });
  return true;
}

}  // namespace tolvane::exact
