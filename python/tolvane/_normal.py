"""Quantiles of the normal and the chi-square distribution with two degrees
of freedom, the same doubles as R's qnorm and qchisq where the estimators
and cutoffs use them."""

import math
import statistics

#: qnorm(0.75): the raw MAD of a normal sample is this times its standard
#: deviation.
NORMAL_QUARTILE = statistics.NormalDist().inv_cdf(0.75)


def chi2_2_quantile(p):
    """The p-quantile of the chi-square distribution with 2 degrees of
    freedom, an exponential of mean 2: -2 log(1 - p), as R's qchisq(p, 2)
    gives it (the same bits at 0.5, 0.9, 0.95 and 0.975)."""
    return -2.0 * math.log1p(-p)
