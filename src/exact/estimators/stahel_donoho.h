// The Stahel-Donoho estimator of location and scatter from the exact
// outlyingness of the sample points: the mean and scatter of the points,
// weighted by a function of their outlyingness or depth, the scatter
// rescaled to consistency at the normal.
#ifndef TOLVANE_EXACT_ESTIMATORS_STAHEL_DONOHO_H
#define TOLVANE_EXACT_ESTIMATORS_STAHEL_DONOHO_H

#include <cstddef>
#include <vector>

#include "exact/estimators/scatter.h"
#include "kernel/combination.h"

namespace tolvane::estimators {

// qnorm(0.75): the raw MAD of a normal sample is this times its standard
// deviation, so outlyingness over the raw MAD times it is outlyingness
// over the MAD scaled to consistency at the normal.
inline constexpr double kNormalQuartile = 0.6744897501960817;

// The normal quantile qnorm(p) for |p - 1/2| <= 0.425, by the central
// rational function of Wichura's algorithm AS 241 (relative error about
// 1e-16), evaluated as R's qnorm evaluates it.
double normal_quantile(double p);

// The constant that scales outlyingness over the raw MAD of n points to
// consistency at the normal: kNormalQuartile for the median's MAD, and
// qnorm(1/2 + k / (2n)) for the high-breakdown MAD of rank
// k = floor((n + 3) / 2), which needs n >= 4 (for n = 3 it would be
// infinite).
double consistency(sweep::Mad mad, std::ptrdiff_t n);

// The p-quantile of the chi-square distribution with two degrees of
// freedom, an exponential of mean 2.
double chi_square_2_quantile(double p);

enum class Weight {
  // rrcov's CovSde: 1 up to 0.8 of the cutoff c, 0 from c on, and between
  // them 1 - 3v^2 + 2v^3 with v = ((r / c)^2 - 0.64) / 0.36, a cubic in
  // (r / c)^2 that meets both ends smoothly; c = sqrt(qchisq(tune, 2)).
  // The scatter takes the weights squared.
  sde,
  // Zuo, Cui and He (2004): 1 from the cutoff depth, the median depth, on;
  // below it (exp(-k (1 - d / c)^2) - exp(-k)) / (1 - exp(-k)).
  depth
};

double sde_weight(double outlyingness, double cutoff);
double depth_weight(double depth, double cutoff, double k);

struct StahelDonoho {
  Scatter estimate;
  double cutoff = 0.0;   // the outlyingness (sde) or depth (depth) the weights fall from
  bool singular = false; // the points of positive weight on one line: not rescaled
  std::ptrdiff_t positive = 0;  // points of positive weight; none: no estimate
  std::vector<double> weights;
  std::vector<double> scaled;     // the outlyingness times the MAD's consistency
  std::vector<double> distances;  // robust distances, NaN where singular
};

// From each sample point's exact outlyingness (over the raw MAD `mad`)
// and depth.  Throws std::bad_alloc.
StahelDonoho stahel_donoho(const double* x, const double* y, const double* outlyingness,
                           const double* depth, std::ptrdiff_t n, sweep::Mad mad, Weight weight,
                           double tune, double k);

}  // namespace tolvane::estimators

#endif
