// The C entry points of the estimators built on the exact depth: coverage
// and level, the depth-trimmed mean, the Stahel-Donoho estimate and the
// regions' areas.  They check the arguments, convert them and call the
// core, inside the guard.
#include <cmath>
#include <cstdint>
#include <vector>

#include "exact/entries/guard.h"
#include "exact/entries/mad_option.h"
#include "exact/entries/region_call.h"
#include "exact/estimators/bagplot.h"
#include "exact/estimators/coverage.h"
#include "exact/estimators/region_area.h"
#include "exact/estimators/scatter.h"
#include "exact/estimators/stahel_donoho.h"
#include "exact/estimators/trimmed_mean.h"
#include "tolvane_exact.h"

namespace {

namespace est = tolvane::estimators;
using tolvane::exact_boundary::guarded;

// Depths as a fit gives them: each in [0, 1].
bool depths_valid(const double* depth, int32_t n) {
  // The negated test also refuses NaN, for which every comparison is false; testing for depth < 0
  // or depth > 1 would let it pass.
  for (int32_t i = 0; i < n; ++i)
    if (!(depth[i] >= 0.0 && depth[i] <= 1.0)) return false;
  return true;
}

double share(std::ptrdiff_t held, int32_t n) {
  return static_cast<double>(held) / static_cast<double>(n);
}

}  // namespace

extern "C" {

// Turns each asked coverage into a depth level and reports the share of points which that level
// holds. levels and achieved take count entries each, in the order of coverage, and are written
// only after all checks have passed.
void tolvane_exact_coverage(const double* depth, const int32_t* n, const double* coverage,
                            const int32_t* count, double* levels, double* achieved,
                            int32_t* status) {
  guarded(status, [&]() -> std::int32_t {
    if (*n < 1 || *count < 0) return TOLVANE_EXACT_BAD_SIZE;
    // A count of 0 is accepted: the copy is empty, the depths are still checked, and nothing is
    // written to levels or achieved.
    const std::vector<double> asked(coverage, coverage + *count);
    for (double p : asked)
      if (!(p > 0.0 && p <= 1.0)) return TOLVANE_EXACT_BAD_VALUE;
    if (!depths_valid(depth, *n)) return TOLVANE_EXACT_BAD_VALUE;
    const std::vector<double> found = est::coverage_levels(depth, *n, asked);
    for (int32_t l = 0; l < *count; ++l) {
      levels[l] = found[l];
      // Counted from the level found, not copied from the request, since a share is a multiple of
      // 1/n: among 10 points no level holds exactly 0.25 of them.
      achieved[l] = share(est::points_held(depth, *n, found[l]), *n);
    }
    return TOLVANE_EXACT_OK;
  });
}

void tolvane_exact_trimmed_mean(const double* x, const double* y, const int32_t* n,
                                const double* depth, const double* level, double* mean,
                                int32_t* held, int32_t* status) {
  guarded(status, [&]() -> std::int32_t {
    if (*n < 1) return TOLVANE_EXACT_BAD_SIZE;
    if (!(*level > 0.0 && *level <= 1.0) || !depths_valid(depth, *n))
      return TOLVANE_EXACT_BAD_VALUE;
    const est::TrimmedMean m = est::trimmed_mean(x, y, depth, *n, *level);
    mean[0] = m.x;
    mean[1] = m.y;
    *held = static_cast<int32_t>(m.held);
    return TOLVANE_EXACT_OK;
  });
}

// Passes the outlyingness and depths of a fit to the weighted estimate, then computes the
// classical scatter of the same points so that its distances can be set beside the robust ones.
// weights, scaled, distances and classical take n entries each, center 2 and cov 4.
void tolvane_exact_stahel_donoho(const double* x, const double* y, const int32_t* n,
                                 const int32_t* mad, const double* outlyingness,
                                 const double* depth, const int32_t* weight, const double* tune,
                                 const double* k, double* center, double* cov, double* cutoff,
                                 double* weights, double* scaled, double* distances,
                                 double* classical, int32_t* positive, int32_t* singular,
                                 int32_t* status) {
  guarded(status, [&]() -> std::int32_t {
    if (*n < 1) return TOLVANE_EXACT_BAD_SIZE;
    tolvane::sweep::Mad rule = tolvane::sweep::Mad::median;
    // A refusal of the MAD option returns before weight, tune, k and the depths are looked at, so
    // its status wins when several arguments are wrong.
    const std::int32_t named = tolvane::exact_boundary::read_mad(*mad, *n, 4, rule);
    if (named != TOLVANE_EXACT_OK) return named;
    const bool sde = *weight == TOLVANE_EXACT_WEIGHT_SDE;
    if ((!sde && *weight != TOLVANE_EXACT_WEIGHT_DEPTH) || !(*tune > 0.0 && *tune < 1.0) ||
        !(*k > 0.0 && std::isfinite(*k)) || !depths_valid(depth, *n))
      return TOLVANE_EXACT_BAD_VALUE;
    // An infinite outlyingness passes, the counterpart of depth 0 under 1 / (1 + outlyingness);
    // NaN and negative values fail the test.
    for (int32_t i = 0; i < *n; ++i)
      if (!(outlyingness[i] >= 0.0)) return TOLVANE_EXACT_BAD_VALUE;
    const est::StahelDonoho sd =
        est::stahel_donoho(x, y, outlyingness, depth, *n, rule,
                           sde ? est::Weight::sde : est::Weight::depth, *tune, *k);
    const est::Scatter plain = est::classical_scatter(x, y, *n);
    // One point has no spread, so n = 1 counts as singular without asking plain. A singular
    // classical scatter makes every classical distance NaN, while the robust outputs are still
    // written and the status stays OK.
    const bool plain_singular = *n < 2 || plain.singular();
    for (int32_t i = 0; i < *n; ++i) {
      weights[i] = sd.weights[i];
      scaled[i] = sd.scaled[i];
      distances[i] = sd.distances[i];
      classical[i] = plain_singular ? std::nan("") : std::sqrt(plain.squared_distance(x[i], y[i]));
    }
    const est::Scatter& s = sd.estimate;
    center[0] = s.cx;
    center[1] = s.cy;
    cov[0] = s.a;
    cov[1] = cov[2] = s.b;
    cov[3] = s.d;
    *cutoff = sd.cutoff;
    *positive = static_cast<int32_t>(sd.positive);
    *singular = sd.singular ? 1 : 0;
    return TOLVANE_EXACT_OK;
  });
}

// regions[l] belongs to levels[l], so area, achieved and vertices take level_count entries each.
// The area comes from the map's polygon but achieved is counted from the depths, so map and depth
// must describe the same fit for the two to agree.
void tolvane_exact_region_areas(const double* x, const double* y, const int32_t* n,
                                const double* map, const int32_t* map_rows,
                                const double* depth, const double* levels,
                                const int32_t* level_count, double* area, double* achieved,
                                int32_t* vertices, int32_t* status) {
  guarded(status, [&]() -> std::int32_t {
    if (*n < 1 || *map_rows < 1 || *level_count < 0) return TOLVANE_EXACT_BAD_SIZE;
    if (!depths_valid(depth, *n)) return TOLVANE_EXACT_BAD_VALUE;
    std::vector<std::vector<tolvane::geometry::Vertex>> regions;
    const std::int32_t found = tolvane::exact_boundary::caller_regions(
        x, y, *n, {map, *map_rows}, std::vector<double>(levels, levels + *level_count), regions);
    if (found != TOLVANE_EXACT_OK) return found;
    for (int32_t l = 0; l < *level_count; ++l) {
      area[l] = est::polygon_area(regions[l]);
      achieved[l] = share(est::points_held(depth, *n, levels[l]), *n);
      vertices[l] = static_cast<int32_t>(regions[l].size());
    }
    return TOLVANE_EXACT_OK;
  });
}

// Each step feeds the next: the median's outlyingness helps set the bag's levels, the levels
// select the regions, and the regions with factor go into the bag, fence and loop. The vertex
// arrays need room for capacity entries, where for n.
void tolvane_exact_bagplot(const double* x, const double* y, const int32_t* n,
                           const double* map, const int32_t* map_rows, const double* depth,
                           const double* factor, const int32_t* bag_form,
                           const int32_t* loop_form, const int32_t* capacity, double* median,
                           double* levels, double* bag_x, double* bag_y, int32_t* bag_vertices,
                           double* fence_x, double* fence_y, double* loop_x, double* loop_y,
                           int32_t* loop_vertices, int32_t* where, int32_t* held,
                           int32_t* status) {
  guarded(status, [&]() -> std::int32_t {
    if (*n < 1 || *map_rows < 1 || *capacity < 0) return TOLVANE_EXACT_BAD_SIZE;
    const bool forms_known =
        (*bag_form == TOLVANE_EXACT_BAG_INTERPOLATED || *bag_form == TOLVANE_EXACT_BAG_REGION) &&
        (*loop_form == TOLVANE_EXACT_LOOP_POINTS || *loop_form == TOLVANE_EXACT_LOOP_WITH_BAG);
    if (!forms_known || !(*factor >= 1.0 && std::isfinite(*factor)) || !depths_valid(depth, *n))
      return TOLVANE_EXACT_BAD_VALUE;
    const tolvane::exact::TableView view{map, *map_rows};
    tolvane::geometry::Median m;
    std::int32_t found = tolvane::exact_boundary::caller_median(x, y, *n, view, m);
    if (found != TOLVANE_EXACT_OK) return found;
    est::BagLevels between;
    if (m.exists) {
      const est::BagForm form = *bag_form == TOLVANE_EXACT_BAG_REGION ? est::BagForm::region
                                                                      : est::BagForm::interpolated;
      // The third argument is the depth at the median: an outlyingness of 1 gives 0.5, and 0 gives
      // 1.
      between = est::bag_levels(depth, *n, 1.0 / (1.0 + m.outlyingness), form);
    }
    std::vector<double> asked;
    if (between.inner > 0.0) asked.push_back(between.inner);
    if (between.outer > 0.0) asked.push_back(between.outer);
    std::vector<std::vector<tolvane::geometry::Vertex>> regions;
    found = tolvane::exact_boundary::caller_regions(x, y, *n, view, asked, regions);
    if (found != TOLVANE_EXACT_OK) return found;
    // Levels that are not positive were never asked for, so fewer than two regions may have come
    // back; empty polygons fill the gap and keep both subscripts below valid.
    regions.resize(2);
    const est::Bagplot plot =
        est::bagplot(x, y, depth, *n, {m.x, m.y}, between, regions[0], regions[1], *factor,
                     *loop_form == TOLVANE_EXACT_LOOP_WITH_BAG ? est::LoopForm::with_bag
                                                               : est::LoopForm::points);
    *bag_vertices = static_cast<int32_t>(plot.bag.size());
    *loop_vertices = static_cast<int32_t>(plot.loop.size());
    // Both counts are already written here, so a caller short of room can read what it needs: a
    // bag of 40 vertices with capacity 30 leaves 40 in bag_vertices and writes no coordinates. A
    // second call needs room for the larger count.
    if (*bag_vertices > *capacity || *loop_vertices > *capacity) return TOLVANE_EXACT_TABLE_FULL;
    const double nan = std::nan("");
    // A missing median is no failure: it is reported as NaN in both coordinates, and the call
    // still returns OK.
    median[0] = m.exists ? m.x : nan;
    median[1] = m.exists ? m.y : nan;
    levels[0] = between.inner;
    levels[1] = between.outer;
    levels[2] = between.lambda;
    // The fence is read with the bag's subscripts, so it must have a vertex for each of the bag's;
    // bag_vertices counts both, and the capacity test above covers both.
    for (std::size_t i = 0; i < plot.bag.size(); ++i) {
      bag_x[i] = plot.bag[i].x;
      bag_y[i] = plot.bag[i].y;
      fence_x[i] = plot.fence[i].x;
      fence_y[i] = plot.fence[i].y;
    }
    for (std::size_t i = 0; i < plot.loop.size(); ++i) {
      loop_x[i] = plot.loop[i].x;
      loop_y[i] = plot.loop[i].y;
    }
    for (int32_t i = 0; i < *n; ++i) where[i] = plot.where[i];
    *held = static_cast<int32_t>(plot.held);
    return TOLVANE_EXACT_OK;
  });
}

}  // extern "C"
