/*
 * Refits many resamples in parallel and summarises their estimates. Each task builds its own
 * ResampleFit, and estimate_one rates that fit's points against itself to get the weights' inputs.
 * Results go to slots fixed by the resample number, so tasks never write to the same place.
 * percentile_interval is a separate step that works on one entry's values at a time and drops the
 * NaN that degenerate resamples leave.
 */
#include "exact/inference/stahel_donoho_bootstrap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "exact/inference/resample_fit.h"
#include "exact/parallel.h"
#include "tolvane_exact.h"

namespace tolvane::inference {

namespace {

// The estimate of one resample, written at its place; its fit's status.
std::int32_t estimate_one(const ResampleFit& fit, const WeightChoice& choice, double* center,
                          double* scatter) {
  const std::int32_t n = static_cast<std::int32_t>(fit.size());
  std::vector<double> depth(n), outlyingness(n);
  const std::int32_t status = fit.rate(fit.x(), fit.y(), n, depth.data(), outlyingness.data());
  if (status != TOLVANE_EXACT_OK) return status;
  const estimators::StahelDonoho sd =
      estimators::stahel_donoho(fit.x(), fit.y(), outlyingness.data(), depth.data(), n, choice.mad,
                                choice.weight, choice.tune, choice.k);
  const estimators::Scatter& s = sd.estimate;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A scatter needs a location first, so scaled implies located; a singular scatter still keeps
  // its center.
  const bool located = sd.positive > 0, scaled = located && !sd.singular;
  center[0] = located ? s.cx : nan;
  center[1] = located ? s.cy : nan;
  scatter[0] = scaled ? s.a : nan;
  scatter[1] = scaled ? s.b : nan;
  scatter[2] = scaled ? s.d : nan;
  return TOLVANE_EXACT_OK;
}

// The p-quantile of sorted values, Hyndman and Fan's type 7.
double quantile(const std::vector<double>& sorted, double p) {
  // With five values and p = 0.025, h is 0.1 and k is 0, giving the smallest value plus a tenth of
  // the gap to the next. The input must not be empty.
  const double h = (static_cast<double>(sorted.size()) - 1.0) * p;
  const double below = std::floor(h);
  const std::size_t k = static_cast<std::size_t>(below);
  // Reached at p = 1 or with a single value, where there is no next order statistic to interpolate
  // towards.
  if (k + 1 >= sorted.size()) return sorted.back();
  return sorted[k] + (h - below) * (sorted[k + 1] - sorted[k]);
}

}  // namespace

std::int32_t stahel_donoho_resamples(const double* x, const double* y,
                                     const std::int32_t* indices, std::int32_t size,
                                     std::int32_t resamples, const WeightChoice& choice,
                                     int threads, double* center, double* scatter) {
  std::vector<std::int32_t> verdicts(resamples, TOLVANE_EXACT_OK);
  run_parallel(resamples, threads, [&](std::ptrdiff_t r) {
    // r is a ptrdiff_t, so the offset r * size is computed in that type rather than in 32 bits.
    const ResampleFit fit(x, y, indices + r * size, size, choice.mad);
    verdicts[r] = fit.status();
    // A resample whose fit fails leaves its center and scatter slots unwritten.
    if (verdicts[r] == TOLVANE_EXACT_OK)
      verdicts[r] = estimate_one(fit, choice, center + 2 * r, scatter + 3 * r);
  });
  // Scanning in resample order after all tasks end makes the returned status independent of thread
  // timing.
  for (std::int32_t verdict : verdicts)
    if (verdict != TOLVANE_EXACT_OK) return verdict;
  return TOLVANE_EXACT_OK;
}

void percentile_interval(std::vector<double> values, double level, double* lower,
                         double* upper) {
  // NaN has no place in the ordering std::sort relies on, so it must go before the sort;
  // infinities stay.
  values.erase(std::remove_if(values.begin(), values.end(),
                              [](double v) { return std::isnan(v); }),
               values.end());
  if (values.empty()) {
    *lower = *upper = std::numeric_limits<double>::quiet_NaN();
    return;
  }
  std::sort(values.begin(), values.end());
  *lower = quantile(values, (1.0 - level) / 2.0);
  *upper = quantile(values, (1.0 + level) / 2.0);
}

}  // namespace tolvane::inference
