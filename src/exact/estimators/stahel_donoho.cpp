#include "exact/estimators/stahel_donoho.h"

#include <cmath>
#include <limits>

namespace tolvane::estimators {

double chi_square_2_quantile(double p) { return -2.0 * std::log1p(-p); }

double sde_weight(double outlyingness, double cutoff) {
  if (outlyingness <= 0.8 * cutoff) return 1.0;
  if (outlyingness >= cutoff) return 0.0;
  const double ratio = outlyingness / cutoff;
  const double v = (ratio * ratio - 0.64) / 0.36;
  return 1.0 - 3.0 * v * v + 2.0 * v * v * v;
}

double depth_weight(double depth, double cutoff, double k) {
  if (depth >= cutoff) return 1.0;
  const double fall = 1.0 - depth / cutoff;
  return (std::exp(-k * fall * fall) - std::exp(-k)) / (1.0 - std::exp(-k));
}

StahelDonoho stahel_donoho(const double* x, const double* y, const double* outlyingness,
                           const double* depth, std::ptrdiff_t n, Weight weight, double tune,
                           double k) {
  StahelDonoho sd;
  const std::size_t count = static_cast<std::size_t>(n);
  sd.scaled.resize(count);
  sd.weights.resize(count);
  for (std::size_t i = 0; i < count; ++i) sd.scaled[i] = outlyingness[i] * kNormalQuartile;
  if (weight == Weight::sde) {
    sd.cutoff = std::sqrt(chi_square_2_quantile(tune));
    for (std::size_t i = 0; i < count; ++i) sd.weights[i] = sde_weight(sd.scaled[i], sd.cutoff);
  } else {
    std::vector<double> depths(depth, depth + n);
    sd.cutoff = median_of(depths);
    for (std::size_t i = 0; i < count; ++i)
      sd.weights[i] = depth_weight(depth[i], sd.cutoff, k);
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  sd.distances.assign(count, nan);
  double total = 0.0, sx = 0.0, sy = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const double w = sd.weights[i];
    if (w > 0.0) ++sd.positive;
    total += w;
    sx += w * x[i];
    sy += w * y[i];
  }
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
  for (std::size_t i = 0; i < count; ++i) squared[i] = s.squared_distance(x[i], y[i]);
  std::vector<double> ordered = squared;
  const double factor = median_of(ordered) / chi_square_2_quantile(0.5);
  if (!(factor > 0.0) || !std::isfinite(factor)) {
    sd.singular = true;
    return sd;
  }
  s.a *= factor, s.b *= factor, s.d *= factor;
  for (std::size_t i = 0; i < count; ++i) sd.distances[i] = std::sqrt(squared[i] / factor);
  return sd;
}

}  // namespace tolvane::estimators
