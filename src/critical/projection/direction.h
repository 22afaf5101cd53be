// Location, scale and outlyingness along one direction.
#ifndef TOLVANE_CRITICAL_PROJECTION_DIRECTION_H
#define TOLVANE_CRITICAL_PROJECTION_DIRECTION_H

#include <cstddef>
#include <cstdint>

namespace tolvane {

// The sample in the shifted polar frame.
struct PolarSample {
  const double* polar_angle;
  const double* radius;
  std::ptrdiff_t n;
};

// Ranks of the median rule for the n projections and for the M = n(n-1)/2
// pairwise differences of the zero-MAD fallback, formed once per call.
struct Ranks {
  explicit Ranks(std::ptrdiff_t n)
      : low((n + 1) / 2), high((n + 2) / 2), pairs(n * (n - 1) / 2),
        pair_low((pairs + 1) / 2), pair_high((pairs + 2) / 2) {}
  std::ptrdiff_t low, high;
  std::ptrdiff_t pairs, pair_low, pair_high;
};

// Work storage of the direction evaluation, reused for every direction.
struct DirectionScratch {
  double* selection;        // n values handed to the selections
  double* sample_order;     // n values that stay in sample order
  std::int32_t* index;      // rides along with the selection array
  double* pair_difference;  // M values for the zero-MAD fallback
  std::int32_t* fallback_index;
};

struct Spread {
  double med;
  double mad;  // after the zero-MAD fallback
};

// 0.5*s1 + 0.5*s2 of the order statistics of ranks low and high, selected in
// that order on the same arrays.
double median(std::ptrdiff_t low, std::ptrdiff_t high, std::ptrdiff_t count, double* values,
              std::int32_t* index);

// The MAD of the values in scratch.sample_order about med, or the zero-MAD
// fallback when it is exactly 0.  Leaves the absolute deviations in
// scratch.sample_order, in sample order.
double scale_about(double med, const Ranks& ranks, std::ptrdiff_t n,
                   const DirectionScratch& scratch);

// Median and scale of the sample's projections onto theta.  Leaves each
// point's absolute deviation from the median in scratch.sample_order.
Spread evaluate_direction(double theta, const PolarSample& sample, const Ranks& ranks,
                          const DirectionScratch& scratch);

// Raises each accumulator to deviation / mad where that is larger; a NaN
// ratio (0 / 0) never replaces it.
void raise_sample_outlyingness(double mad, const double* deviations, double* outlyingness,
                               std::ptrdiff_t n);

// The same for one further point given in the same frame.
void raise_point_outlyingness(double radius, double polar_angle, double theta,
                              const Spread& spread, double& outlyingness);

}  // namespace tolvane

#endif
