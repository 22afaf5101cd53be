"""What the exact depth decides: the bootstrap confidence regions of the
projection median and of the Stahel-Donoho location (Yeh and Singh 1997)
and two-sample depth tests (Liu and Singh 1993; Liu, Parelius and Singh
1999), with the resamples drawn by the library's own generator, never
NumPy's, so that a seed gives the R package's results."""

import operator
import warnings

import numpy as np

from . import _input, _native, _robust
from ._status import worded

#: The tests' statistics, as the library numbers them.
RANK_STATISTICS = {"Q": 1, "wilcoxon": 2, "scale_curve": 3}

_ESTIMATORS = ("median", "stahel_donoho")

_INT32_MAX = 2 ** 31 - 1


def _whole(value, arg, low, high):
    if isinstance(value, bool):
        raise TypeError("%s must be a whole number, not %r" % (arg, value))
    try:
        count = operator.index(value)
    except TypeError:
        raise TypeError("%s must be a whole number, not %r" % (arg, value)) from None
    if not low <= count <= high:
        raise ValueError("%s must be from %d to %d, not %d" % (arg, low, high, count))
    return count


def check_seed(seed):
    """A seed the library takes: a whole number of 32 bits."""
    return _whole(seed, "seed", -_INT32_MAX, _INT32_MAX)


class MedianRegion:
    """The bootstrap confidence region of the projection median or of the
    Stahel-Donoho location, as :meth:`Fit.median_region` returns it.

    Attributes
    ----------
    region : ndarray of shape (k, 2)
        The polygon's vertices, counterclockwise: the exact depth region,
        with respect to the bootstrap locations, that holds ``level`` of
        them.
    level : float
    depth : float
        The region's depth level among the bootstrap locations.
    B, seed : int
    estimator : {"median", "stahel_donoho"}
    locations : ndarray of shape (B, 2)
        The resamples' medians or Stahel-Donoho locations (NaN for a
        resample without one).
    undefined : int
        The resamples without a location.
    center : ndarray of shape (2,)
        The sample's projection median or Stahel-Donoho location.
    scatters : ndarray of shape (B, 3), or None
        For ``"stahel_donoho"``: each resample's scatter, its var x, cov and
        var y (NaN where singular).
    intervals : ndarray of shape (3, 2), or None
        For ``"stahel_donoho"``: the percentile intervals of ``level`` of the
        scatter's three entries, a row (lower, upper) each: the quantiles
        (1 -+ level) / 2 of the scatters that are not singular, interpolated
        linearly (NumPy's default).
    singular : int
        The resamples whose scatter is singular, left out of the intervals.
    """

    def __init__(self, region, level, depth, B, seed, estimator, locations, undefined, center,
                 sample, names, scatters=None, intervals=None, singular=0):
        self.region, self.level, self.depth = region, level, depth
        self.B, self.seed, self.estimator = B, seed, estimator
        self.locations, self.undefined, self.center = locations, undefined, center
        self.scatters, self.intervals, self.singular = scatters, intervals, singular
        self._sample, self._names = sample, names

    def _what(self):
        return "projection median" if self.estimator == "median" else "Stahel-Donoho location"

    def plot(self, ax=None, sample=True):
        """Draws the sample, the bootstrap locations, the region and the
        sample's location with matplotlib; returns the Axes."""
        from . import _plot
        return _plot.median_region(self, ax, sample)

    def __repr__(self):
        return ("<tolvane.MedianRegion: %g%% bootstrap region of the %s from %d "
                "resamples (seed %d), a polygon of %d vertices>"
                % (100 * self.level, self._what(), self.B, self.seed, len(self.region)))


def median_region(fit, level, B, seed, threads, estimator, weight, tune, k, fit_sample):
    """The region of ``fit``'s bootstrap locations, which ``fit_sample``
    (tolvane.fit, given by the Fit, which this module lies below) fits."""
    if isinstance(level, bool) or not isinstance(level, (int, float, np.number)) \
            or not 0 < level < 1:
        raise ValueError("level must be a single share above 0 and below 1, not %r" % (level,))
    if estimator not in _ESTIMATORS:
        raise ValueError("estimator must be \"median\" or \"stahel_donoho\", not %r"
                         % (estimator,))
    n = fit.n
    B = _whole(B, "B", 1, max(1, _INT32_MAX // n))
    seed = check_seed(seed)
    threads = fit.threads if threads is None else _input.check_threads(threads)
    median = estimator == "median"
    if not median:
        weighting = _robust.check_weight(weight, tune, k)
    with worded("fit"):
        indices = _native.exact_draws(n, n, B, True, seed)
    extra = {}
    with worded("fit"):
        if median:
            _, locations = _native.exact_resamples(fit._x, fit._y, indices.ravel(),
                                                   np.full(B, n, dtype=np.int32), np.empty(0),
                                                   np.empty(0), True, threads,
                                                   _input.MADS[fit.mad])
        else:
            locations, scatters, intervals = _native.exact_sd_resamples(
                fit._x, fit._y, indices, *weighting, float(level), threads,
                _input.MADS[fit.mad])
            located = ~np.isnan(locations).any(axis=1)
            extra = {"scatters": scatters, "intervals": intervals,
                     "singular": int((located & np.isnan(scatters).any(axis=1)).sum())}
    defined = ~np.isnan(locations).any(axis=1)
    if not defined.any():
        raise ValueError("every one of the %d resamples of fit %s" % (B, (
            "has every depth 0: there is no median to bootstrap" if median else
            "has every weight 0: there is no Stahel-Donoho location to bootstrap")))
    if median:
        center = fit.median().location
    else:
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", RuntimeWarning)
            center = fit.stahel_donoho(weight, tune, k).center
    # The estimates' own exact depth orders them; the region of the level is
    # that of the deepest share of them.
    spread = fit_sample(locations[defined], threads=threads)
    depth = float(_robust.region_levels(spread, None, level)[0][0])
    _degenerate_locations(spread, level, depth)
    region = spread.regions(depth)[0]
    return MedianRegion(region, float(level), depth, B, seed, estimator, locations,
                        int((~defined).sum()), center, fit.sample, fit.variables or ("x", "y"),
                        **extra)


def _degenerate_locations(spread, level, depth):
    """Bootstrap locations with more than half of them on a line or at one
    point (as from a sample with ties in a coordinate) have depth 0 off it
    among themselves: a region of them lies on it, and one that would need
    locations of depth 0 is refused, both said of the locations rather than
    of points."""
    zero = int(np.count_nonzero(spread.depth == 0))
    if not zero:
        return
    why = ("%d of the %d bootstrap locations have depth 0 among them (more than half of them "
           "lie on a line or at one point, and those off it have depth 0)" % (zero, spread.n))
    if depth == 0:
        raise ValueError("level %.6g cannot be given: %s, and a region needs a depth above 0: "
                         "levels up to %.6g can be given"
                         % (level, why, np.count_nonzero(spread.depth > 0) / spread.n))
    warnings.warn(why + ": the region lies on that line or is that point", RuntimeWarning,
                  stacklevel=4)


class DepthTestResult:
    """A depth rank test's result, as SciPy's tests give theirs.

    Attributes
    ----------
    statistic : float
        Q, the rank sum W, or the log ratio of the scale curves' areas.
    pvalue : float
        One-sided: the share of the splits counted whose statistic is at most
        the observed one (small where ``y`` is shifted or more spread).
    splits : int
        The splits of the pooled sample counted, the observed among them.
    exact : bool
        Whether every split was counted (otherwise a Monte Carlo draw).
    """

    def __init__(self, statistic, pvalue, splits, exact, name):
        self.statistic, self.pvalue, self.splits, self.exact = statistic, pvalue, splits, exact
        self._name = name

    def __iter__(self):
        return iter((self.statistic, self.pvalue))

    def __repr__(self):
        return ("DepthTestResult(statistic=%r, pvalue=%r, splits=%d, exact=%r) # %s"
                % (self.statistic, self.pvalue, self.splits, self.exact, self._name))


def depth_test(x, y, statistic="Q", *, permutations=1000, seed=1, threads=1):
    """Two-sample permutation tests on the exact projection depth.

    Parameters
    ----------
    x, y : array_like of shape (m, 2) and (k, 2), or pandas.DataFrame
        The two samples.
    statistic : {"Q", "wilcoxon", "scale_curve"}
        ``"Q"``: Liu and Singh's quality index, the share of pairs of a
        point X of ``x`` and a point Y of ``y`` with D(X) <= D(Y), depths
        with respect to ``x``: 1/2 under the null hypothesis, small where
        ``y`` is shifted or more spread.  ``"wilcoxon"``: the rank sum of
        ``y``'s depths (mid-ranks for ties) in the pooled sample, small
        where ``y`` is more spread.  ``"scale_curve"``: log(A_x / A_y), A_x
        the mean area of ``x``'s depth regions holding the shares 0.05,
        0.10, ..., 1 of it (the area under its scale curve, as
        :meth:`Fit.scale_curve` gives it), each sample fitted on its own,
        A_y the same of ``y``: 0 under the null hypothesis, -2 log s where
        ``y`` is ``x`` scaled by s, small where ``y`` is more spread; a
        share that needs points of depth 0 has an infinite area, and where
        both means are 0 or both infinite the statistic is 0.
    permutations : int
        Every split of the pooled sample is counted where there are at most
        this many; otherwise this many splits are drawn at random.
    seed : int
        For the random splits, drawn by the library's own generator.
    threads : int
        For the splits' exact fits; every count gives the same result.

    Returns
    -------
    DepthTestResult
        With ``statistic`` and ``pvalue`` (one-sided), as SciPy's tests.
    """
    if statistic not in RANK_STATISTICS:
        raise ValueError("statistic must be \"Q\", \"wilcoxon\" or \"scale_curve\", not %r"
                         % (statistic,))
    first = _input.as_points(x, "x")
    second = _input.as_points(y, "y", variables=first.names)
    for points, arg in ((first, "x"), (second, "y")):
        if len(points) == 0:
            raise ValueError("%s is empty: each sample needs at least one point" % arg)
    permutations = _whole(permutations, "permutations", 1, _INT32_MAX - 1)
    seed = check_seed(seed)
    threads = _input.check_threads(threads)
    px = np.concatenate([first.x, second.x])
    py = np.concatenate([first.y, second.y])
    with worded("x and y"):
        value, pvalue, splits, exact = _native.exact_rank_test(
            px, py, len(first), RANK_STATISTICS[statistic], permutations, seed, threads)
    name = {"Q": "Liu and Singh's depth quality index Q",
            "wilcoxon": "Wilcoxon rank sum of the depths in the pooled sample",
            "scale_curve": "comparison of the scale curves by the log ratio of their areas",
            }[statistic]
    return DepthTestResult(value, pvalue, splits, exact, name)
