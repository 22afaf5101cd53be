"""Robust location and scatter from the exact depth of the sample points:
the Stahel-Donoho estimator, weighted by their outlyingness, and the
depth-trimmed mean, with the R package's definitions (R/robust.R)."""

import math
import warnings

import numpy as np

from ._normal import NORMAL_QUARTILE, chi2_2_quantile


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
        normal (the library's, times qnorm(0.75)).
    weight : str
        ``"sde"`` or ``"depth"``.
    cutoff : float
        The outlyingness (``"sde"``) or depth (``"depth"``) from which the
        weights fall.
    singular : bool
        The points of positive weight lie on one line.
    """

    def __init__(self, center, cov, weights, outlyingness, weight, cutoff, singular):
        self.center, self.cov, self.weights = center, cov, weights
        self.outlyingness, self.weight, self.cutoff = outlyingness, weight, cutoff
        self.singular = singular

    def __repr__(self):
        return ("<tolvane.StahelDonoho (%s weights) center=%s, %d of %d points of weight 1, "
                "%d of weight 0>" % (self.weight, np.array2string(self.center, precision=4),
                                     np.count_nonzero(self.weights == 1), self.weights.size,
                                     np.count_nonzero(self.weights == 0)))


def sde_weight(outlyingness, cutoff):
    """The weight of rrcov's CovSde: 1 up to 0.8 of the cutoff, 0 from the
    cutoff on, and a biweight taper between."""
    taper = (outlyingness - 0.8 * cutoff) / (0.2 * cutoff)
    return np.where(outlyingness <= 0.8 * cutoff, 1.0,
                    np.where(outlyingness >= cutoff, 0.0, (1 - taper ** 2) ** 2))


def depth_weight(depth, cutoff, k):
    """The weight of Zuo, Cui and He (2004): 1 from the cutoff depth on,
    falling smoothly to 0 at depth 0 below it."""
    return np.where(depth >= cutoff, 1.0,
                    (np.exp(-k * (1 - depth / cutoff) ** 2) - math.exp(-k)) / (1 - math.exp(-k)))


def _singular(matrix):
    """Whether R's solve() refuses the matrix: exactly singular, or a
    reciprocal condition number (1-norm) below the unit roundoff."""
    with np.errstate(all="ignore"):
        condition = np.linalg.cond(matrix, 1)
    return not np.isfinite(condition) or 1 / condition < np.finfo(np.float64).eps


def stahel_donoho(sample, depth, outlyingness, weight, tune, k):
    if weight not in ("sde", "depth"):
        raise ValueError("weight must be \"sde\" or \"depth\", not %r" % (weight,))
    if isinstance(tune, bool) or not isinstance(tune, (int, float, np.number)) \
            or not 0 < tune < 1:
        raise ValueError("tune must be a single fraction strictly between 0 and 1, not %r"
                         % (tune,))
    if isinstance(k, bool) or not isinstance(k, (int, float, np.number)) \
            or not (math.isfinite(k) and k > 0):
        raise ValueError("k must be a single positive number, not %r" % (k,))
    scaled = outlyingness * NORMAL_QUARTILE
    if weight == "sde":
        cutoff = math.sqrt(chi2_2_quantile(tune))
        weights = sde_weight(scaled, cutoff)
        # the covariance takes the weights squared, as CovSde does
        spread = weights ** 2
    else:
        cutoff = float(np.median(depth))
        weights = depth_weight(depth, cutoff, k)
        spread = weights
    if not np.any(weights > 0):
        raise ValueError("every point has weight 0 (every depth is 0, or the cutoff is below "
                         "every outlyingness): there is no Stahel-Donoho estimate")
    center = (weights[:, None] * sample).sum(axis=0) / weights.sum()
    deviations = sample - center
    weighted = deviations * np.sqrt(spread)[:, None]
    raw = weighted.T @ weighted / spread.sum()
    singular = _singular(raw)
    if singular:
        warnings.warn("the points of positive weight lie on one line: the scatter is singular "
                      "and is not rescaled", RuntimeWarning, stacklevel=3)
        cov = raw
    else:
        distances = ((deviations @ np.linalg.inv(raw)) * deviations).sum(axis=1)
        cov = raw * np.median(distances) / chi2_2_quantile(0.5)
    return StahelDonoho(center, cov, weights, scaled, weight, cutoff, singular)


def region_levels(depth, levels, coverage, levels_arg="levels"):
    """The depth levels asked for, as depths in (0, 1], or from coverages:
    the level of coverage p is the depth of the ceil(p n)-th deepest sample
    point, so that the region holds at least that share of the sample (more
    where depths tie)."""
    if levels is not None and coverage is not None:
        raise ValueError("give %s or coverage, not both" % levels_arg)
    if coverage is not None:
        coverage = np.atleast_1d(np.asarray(coverage, dtype=np.float64))
        if coverage.size == 0 or not np.all(np.isfinite(coverage)) or \
                np.any((coverage <= 0) | (coverage > 1)):
            raise ValueError("coverage must be fractions of the sample above 0 and at most 1")
        deepest_first = np.sort(depth)[::-1]
        # rounded first: 0.1 * 30 is 3 + 4e-16, whose ceiling would be 4
        rank = np.maximum(1, np.ceil(np.round(coverage * depth.size, 9))).astype(np.int64)
        return deepest_first[rank - 1]
    values = np.asarray(levels, dtype=np.float64).reshape(-1)
    # NaN fails both comparisons
    if values.size == 0 or not ((values > 0) & (values <= 1)).all():
        raise ValueError("%s must be depths above 0 and at most 1" % levels_arg)
    return values


def depth_trimmed_mean(sample, depth, level, coverage):
    if level is None and coverage is None:
        coverage = 0.5
    levels = region_levels(depth, level, coverage, "level")
    if levels.size != 1:
        raise ValueError("give one level or one coverage, not %d" % levels.size)
    kept = depth >= levels[0]
    if not kept.any():
        raise ValueError("no sample point is as deep as the level %g (the largest depth is %g)"
                         % (levels[0], depth.max()))
    return sample[kept].mean(axis=0), float(levels[0]), int(kept.sum())
