"""Robust location and scatter from the exact depth of the sample points:
the Stahel-Donoho estimator, weighted by their outlyingness, and the
depth-trimmed mean, both computed by the library, and the depth levels of
coverages."""

import warnings

import numpy as np

from . import _input, _native
from ._status import worded


class StahelDonoho:
    """The Stahel-Donoho estimate, as :meth:`Fit.stahel_donoho` returns it.

    Attributes
    ----------
    center : ndarray of shape (2,)
        The weighted mean of the sample.
    cov : ndarray of shape (2, 2)
        The weighted scatter, rescaled so that the median squared Mahalanobis
        distance is that of a normal sample (not rescaled when singular).
    weights : ndarray of shape (n,)
        Each sample point's weight.
    outlyingness : ndarray of shape (n,)
        The exact outlyingness over the MAD scaled to consistency at the
        normal (the library's times qnorm(0.75), or for the high-breakdown
        MAD of rank k = (n + 3) // 2 times qnorm(1/2 + k / (2n)), as rrcov's
        CovSde scales it; that needs n >= 4).
    distances : ndarray of shape (n,)
        Each point's robust distance, the square root of its Mahalanobis
        distance from ``center`` in ``cov`` (NaN when singular).
    classical : ndarray of shape (n,)
        The same from the sample mean and covariance, for a
        distance-distance plot (NaN when that covariance is singular).
    weight : str
        ``"sde"`` or ``"depth"``.
    cutoff : float
        The outlyingness (``"sde"``) or depth (``"depth"``) from which the
        weights fall.
    singular : bool
        The points of positive weight lie on one line.
    """

    def __init__(self, estimate, weight):
        self.center, self.cov = estimate["center"], estimate["cov"]
        self.weights, self.outlyingness = estimate["weights"], estimate["scaled"]
        self.distances, self.classical = estimate["distances"], estimate["classical"]
        self.weight, self.cutoff = weight, estimate["cutoff"]
        self.singular = estimate["singular"]

    def __repr__(self):
        return ("<tolvane.StahelDonoho (%s weights) center=%s, %d of %d points of weight 1, "
                "%d of weight 0>" % (self.weight, np.array2string(self.center, precision=4),
                                     np.count_nonzero(self.weights == 1), self.weights.size,
                                     np.count_nonzero(self.weights == 0)))


_WEIGHTS = {"sde": _native.WEIGHT_SDE, "depth": _native.WEIGHT_DEPTH}


def check_weight(weight, tune, k):
    """The weight function and its arguments, checked, as the library takes
    them."""
    if weight not in _WEIGHTS:
        raise ValueError("weight must be \"sde\" or \"depth\", not %r" % (weight,))
    if isinstance(tune, bool) or not isinstance(tune, (int, float, np.number)) \
            or not 0 < tune < 1:
        raise ValueError("tune must be a single fraction strictly between 0 and 1, not %r"
                         % (tune,))
    if isinstance(k, bool) or not isinstance(k, (int, float, np.number)) \
            or not (np.isfinite(k) and k > 0):
        raise ValueError("k must be a single positive number, not %r" % (k,))
    return _WEIGHTS[weight], float(tune), float(k)


def stahel_donoho(fit, weight, tune, k):
    weighting = check_weight(weight, tune, k)
    if fit.mad == "high_breakdown" and fit.n < 4:
        raise ValueError("fit has %d points: the high-breakdown MAD's outlyingness is scaled to "
                         "consistency by the normal quantile its rank estimates, which is finite "
                         "from 4 points on" % fit.n)
    with worded("fit"):
        estimate = _native.exact_stahel_donoho(fit._x, fit._y, fit.outlyingness, fit.depth,
                                               *weighting, _input.MADS[fit.mad])
    if estimate["positive"] == 0:
        raise ValueError("every point has weight 0 (every depth is 0, or the cutoff is below "
                         "every outlyingness): there is no Stahel-Donoho estimate")
    if estimate["singular"]:
        warnings.warn("the points of positive weight lie on one line: the scatter is singular "
                      "and is not rescaled", RuntimeWarning, stacklevel=3)
    return StahelDonoho(estimate, weight)


def region_levels(fit, levels, coverage, levels_arg="levels"):
    """The depth levels asked for, as depths in (0, 1], or from coverages
    through the library: the level of coverage p is the depth of the
    ceil(p n)-th deepest sample point, so that the region holds at least
    that share of the sample (more where depths tie); a coverage that only
    points of depth 0 can meet has level 0.  Returns the levels and the
    coverages (None for levels given as such)."""
    if levels is not None and coverage is not None:
        raise ValueError("give %s or coverage, not both" % levels_arg)
    if coverage is not None:
        coverage = np.atleast_1d(np.asarray(coverage, dtype=np.float64))
        if coverage.size == 0 or not np.all(np.isfinite(coverage)) or \
                np.any((coverage <= 0) | (coverage > 1)):
            raise ValueError("coverage must be fractions of the sample above 0 and at most 1")
        with worded("fit"):
            found, _ = _native.exact_coverage(fit.depth, coverage)
        return found, coverage
    values = np.asarray(levels, dtype=np.float64).reshape(-1)
    # NaN fails both comparisons
    if values.size == 0 or not ((values > 0) & (values <= 1)).all():
        raise ValueError("%s must be depths above 0 and at most 1" % levels_arg)
    return values, None


def positive_levels(fit, levels, coverage):
    """The levels above 0, and their coverages: coverages whose level is 0
    need sample points of depth 0 and are dropped with a warning that says
    why, or refused when none is left."""
    zero = levels == 0
    if not zero.any():
        return levels, coverage
    shown = ", ".join("%.6g" % p for p in coverage[zero])
    if not fit.depth.any():
        why = ("every point has depth 0 (as for three points in general position), and a "
               "region needs a level above 0")
    else:
        why = ("%d of the %d points have depth 0 (off the line or the point that holds more "
               "than half of the sample), and a region needs a level above 0: coverages up "
               "to %.6g can be given" % (np.count_nonzero(fit.depth == 0), fit.n,
                                         np.count_nonzero(fit.depth > 0) / fit.n))
    if zero.all():
        raise ValueError("coverage %s cannot be given: %s" % (shown, why))
    warnings.warn("coverage %s not given: %s" % (shown, why), RuntimeWarning, stacklevel=4)
    return levels[~zero], coverage[~zero]


def depth_trimmed_mean(fit, level, coverage):
    if level is None and coverage is None:
        coverage = 0.5
    levels, asked = region_levels(fit, level, coverage, "level")
    if levels.size != 1:
        raise ValueError("give one level or one coverage, not %d" % levels.size)
    level = float(levels[0])
    if level == 0:
        positive = fit.depth[fit.depth > 0]
        if positive.size == 0:
            raise ValueError("every point has depth 0 (as for three points in general "
                             "position): there is no depth-trimmed mean")
        level = float(positive.min())
        warnings.warn("coverage %.6g needs points of depth 0 (%d of %d points): the mean is "
                      "that of the %d points of positive depth"
                      % (asked[0], fit.n - positive.size, fit.n, positive.size),
                      RuntimeWarning, stacklevel=3)
    with worded("fit"):
        mx, my, held = _native.exact_trimmed_mean(fit._x, fit._y, fit.depth, level)
    if held == 0:
        raise ValueError("no sample point is as deep as the level %g (the largest depth is %g)"
                         % (level, fit.depth.max()))
    return np.array([mx, my]), level, int(held)
