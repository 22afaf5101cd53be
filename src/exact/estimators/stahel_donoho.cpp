/*
 * Weights each sample point by its scaled outlyingness or its depth, then forms the weighted mean
 * and, about it, the weighted scatter. The scatter is rescaled through the median of the squared
 * distances, which also yields the robust distances. Two early returns, for no positive weight and
 * for a singular scatter, come before the divisions they protect.
 */
#include "exact/estimators/stahel_donoho.h"

#include <cmath>
#include <limits>

namespace tolvane::estimators {

// Inverts 1 - exp(-x / 2); p = 0.5 gives about 1.386.
double chi_square_2_quantile(double p) { return -2.0 * std::log1p(-p); }

double normal_quantile(double p) {
  const double q = p - 0.5;
  // 0.180625 is 0.425 squared, so r stays nonnegative over the permitted range of p.
  const double r = 0.180625 - q * q;
  return q *
         (((((((r * 2509.0809287301226727 + 33430.575583588128105) * r + 67265.770927008700853) *
                  r +
              45921.953931549871457) *
                 r +
             13731.693765509461125) *
                r +
            1971.5909503065514427) *
               r +
           133.14166789178437745) *
              r +
          3.387132872796366608) /
         (((((((r * 5226.495278852545925 + 28729.085735721942674) * r + 39307.89580009271061) * r +
              21213.794301586595867) *
                 r +
             5394.1960214247511077) *
                r +
            687.1870074920579083) *
               r +
           42.313330701600911252) *
              r +
          1.0);
}

double consistency(sweep::Mad mad, std::ptrdiff_t n) {
  if (mad == sweep::Mad::median) return kNormalQuartile;
  // For n = 4, k is 3 and the argument 7 / 8; for n = 5 it is 0.9, still within the central range.
  const std::ptrdiff_t k = (n + 3) / 2;
  // 1/2 + k / (2n), one rounding
  return normal_quantile(static_cast<double>(n + k) / static_cast<double>(2 * n));
}

double sde_weight(double outlyingness, double cutoff) {
  if (outlyingness <= 0.8 * cutoff) return 1.0;
  if (outlyingness >= cutoff) return 0.0;
  const double ratio = outlyingness / cutoff;
  // v runs from 0 at ratio 0.8 to 1 at ratio 1; ratio 0.9 gives v of about 0.47 and a weight of
  // about 0.54.
  const double v = (ratio * ratio - 0.64) / 0.36;
  return 1.0 - 3.0 * v * v + 2.0 * v * v * v;
}

double depth_weight(double depth, double cutoff, double k) {
  // Tested before the division, so a cutoff of 0 gives nonnegative depths weight 1. Below the
  // cutoff, depth 0 gets weight 0; k must not be 0.
  if (depth >= cutoff) return 1.0;
  const double fall = 1.0 - depth / cutoff;
  return (std::exp(-k * fall * fall) - std::exp(-k)) / (1.0 - std::exp(-k));
}

StahelDonoho stahel_donoho(const double* x, const double* y, const double* outlyingness,
                           const double* depth, std::ptrdiff_t n, sweep::Mad mad, Weight weight,
                           double tune, double k) {
  StahelDonoho sd;
  const std::size_t count = static_cast<std::size_t>(n);
  sd.scaled.resize(count);
  sd.weights.resize(count);
  const double scale = consistency(mad, n);
  for (std::size_t i = 0; i < count; ++i) sd.scaled[i] = outlyingness[i] * scale;
  if (weight == Weight::sde) {
    sd.cutoff = std::sqrt(chi_square_2_quantile(tune));
    for (std::size_t i = 0; i < count; ++i) sd.weights[i] = sde_weight(sd.scaled[i], sd.cutoff);
  } else {
    // A copy, because median_of reorders its argument while depth must stay matched to the points.
    std::vector<double> depths(depth, depth + n);
    sd.cutoff = median_of(depths);
    for (std::size_t i = 0; i < count; ++i)
      sd.weights[i] = depth_weight(depth[i], sd.cutoff, k);
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Filled with NaN first, so each early return leaves the distances undefined.
  sd.distances.assign(count, nan);
  double total = 0.0, sx = 0.0, sy = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const double w = sd.weights[i];
    if (w > 0.0) ++sd.positive;
    total += w;
    sx += w * x[i];
    sy += w * y[i];
  }
  // The total weight would be 0 here. singular stays false, so positive == 0 is what marks this
  // case.
  if (sd.positive == 0) {
    sd.estimate = {nan, nan, nan, nan, nan};
    return sd;
  }
  Scatter& s = sd.estimate;
  s = {sx / total, sy / total, 0.0, 0.0, 0.0};
  double spread_total = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const double spread = weight == Weight::sde ? sd.weights[i] * sd.weights[i] : sd.weights[i];
    const double dx = x[i] - s.cx, dy = y[i] - s.cy;
    spread_total += spread;
    s.a += spread * dx * dx;
    s.b += spread * dx * dy;
    s.d += spread * dy * dy;
  }
  s.a /= spread_total, s.b /= spread_total, s.d /= spread_total;
  sd.singular = s.singular();
  if (sd.singular) return sd;
  // Rescaled so that the median squared distance is that of a normal
  // sample, qchisq(0.5, 2).
  std::vector<double> squared(count);
  // Points of weight 0 are included, so the median below is over the whole sample.
  for (std::size_t i = 0; i < count; ++i) squared[i] = s.squared_distance(x[i], y[i]);
  std::vector<double> ordered = squared;
  const double factor = median_of(ordered) / chi_square_2_quantile(0.5);
  if (!(factor > 0.0) || !std::isfinite(factor)) {
    sd.singular = true;
    return sd;
  }
  s.a *= factor, s.b *= factor, s.d *= factor;
  // Multiplying the matrix by factor divides squared distances by it, so those already computed
  // are reused.
  for (std::size_t i = 0; i < count; ++i) sd.distances[i] = std::sqrt(squared[i] / factor);
  return sd;
}

}  // namespace tolvane::estimators
