"""What the exact depth decides: the bootstrap confidence region of the
projection median (Yeh and Singh 1997) and two-sample depth rank tests
(Liu and Singh 1993), with the resamples drawn by the library's own
generator, never NumPy's, so that a seed gives the R package's results."""

import operator

import numpy as np

from . import _input, _native, _robust
from ._fit import fit as fit_sample
from ._status import worded

#: The rank tests' statistics, as the library numbers them.
RANK_STATISTICS = {"Q": 1, "wilcoxon": 2}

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
    """The bootstrap confidence region of the projection median, as
    :meth:`Fit.median_region` returns it.

    Attributes
    ----------
    region : ndarray of shape (k, 2)
        The polygon's vertices, counterclockwise: the exact depth region,
        with respect to the bootstrap medians, that holds ``level`` of them.
    level : float
    depth : float
        The region's depth level among the medians.
    B, seed : int
    medians : ndarray of shape (B, 2)
        The resamples' medians (NaN for a resample whose depths are all 0).
    undefined : int
        The resamples without a median.
    median : ndarray of shape (2,)
        The sample's projection median.
    """

    def __init__(self, region, level, depth, B, seed, medians, undefined, median, sample):
        self.region, self.level, self.depth = region, level, depth
        self.B, self.seed, self.medians, self.undefined = B, seed, medians, undefined
        self.median, self._sample = median, sample

    def plot(self, ax=None, sample=True):
        """Draws the sample, the bootstrap medians, the region and the median
        with matplotlib; returns the Axes."""
        import matplotlib.pyplot as plt
        ax = plt.gca() if ax is None else ax
        if sample:
            ax.scatter(self._sample[:, 0], self._sample[:, 1], s=8, color="0.55", label="sample")
        ax.scatter(self.medians[:, 0], self.medians[:, 1], s=3, color="#1f78b4", alpha=0.5,
                   label="bootstrap medians")
        ring = np.vstack([self.region, self.region[:1]])
        ax.plot(ring[:, 0], ring[:, 1], color="#e31a1c", lw=2,
                label="%g%% region" % (100 * self.level))
        ax.plot(self.median[0], self.median[1], "kx", ms=9, mew=2.5, label="projection median")
        ax.legend(loc="upper left", frameon=False, fontsize="small")
        return ax

    def __repr__(self):
        return ("<tolvane.MedianRegion: %g%% bootstrap region of the projection median from %d "
                "resamples (seed %d), a polygon of %d vertices>"
                % (100 * self.level, self.B, self.seed, len(self.region)))


def median_region(fit, level, B, seed, threads):
    if isinstance(level, bool) or not isinstance(level, (int, float, np.number)) \
            or not 0 < level < 1:
        raise ValueError("level must be a single share above 0 and below 1, not %r" % (level,))
    n = fit.n
    B = _whole(B, "B", 1, max(1, _INT32_MAX // n))
    seed = check_seed(seed)
    threads = fit.threads if threads is None else _input.check_threads(threads)
    with worded("fit"):
        indices = _native.exact_draws(n, n, B, True, seed)
    with worded("fit"):
        _, medians = _native.exact_resamples(fit._x, fit._y, indices.ravel(),
                                             np.full(B, n, dtype=np.int32), np.empty(0),
                                             np.empty(0), True, threads)
    defined = ~np.isnan(medians).any(axis=1)
    if not defined.any():
        raise ValueError("every depth is 0 in each of the %d resamples of fit: there is no "
                         "median to bootstrap" % B)
    # The medians' own exact depth orders them; the region of the level is
    # that of the deepest share of them.
    spread = fit_sample(medians[defined], threads=threads)
    depth = float(_robust.region_levels(spread, None, level)[0][0])
    region = spread.regions(depth)[0]
    return MedianRegion(region, float(level), depth, B, seed, medians,
                        int((~defined).sum()), fit.median().location, fit.sample)


class DepthTestResult:
    """A depth rank test's result, as SciPy's tests give theirs.

    Attributes
    ----------
    statistic : float
        Q, or the rank sum W.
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
    statistic : {"Q", "wilcoxon"}
        ``"Q"``: Liu and Singh's quality index, the share of pairs of a
        point X of ``x`` and a point Y of ``y`` with D(X) <= D(Y), depths
        with respect to ``x``: 1/2 under the null hypothesis, small where
        ``y`` is shifted or more spread.  ``"wilcoxon"``: the rank sum of
        ``y``'s depths (mid-ranks for ties) in the pooled sample, small
        where ``y`` is more spread.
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
        raise ValueError("statistic must be \"Q\" or \"wilcoxon\", not %r" % (statistic,))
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
    name = ("Liu and Singh's depth quality index Q" if statistic == "Q"
            else "Wilcoxon rank sum of the depths in the pooled sample")
    return DepthTestResult(value, pvalue, splits, exact, name)
