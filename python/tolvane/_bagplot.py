"""The bagplot of Rousseeuw, Ruts and Tukey from the exact depth, as the
library draws it up (tolvane_exact_bagplot): the bag holds half of the
sample, interpolated between the two depth regions around that count (or
the region of the ceil(n / 2)-th deepest point), the fence is the bag
inflated about the median, the loop the convex hull of the points inside
the fence (or of those and the bag); the points outside the fence are
flagged."""

import numbers

import numpy as np

from . import _geometry, _native, _plot, _shapes
from ._status import worded

#: Where each sample point lies, as the codes of ``Bagplot.where``.
PARTS = ("bag", "loop", "outside")

_BAGS = {"interpolated": _native.BAG_INTERPOLATED, "region": _native.BAG_REGION}
_LOOPS = {"points": _native.LOOP_POINTS, "with_bag": _native.LOOP_WITH_BAG}


class Bagplot:
    """A bagplot's parts, as :meth:`Fit.bagplot` returns them.

    Attributes
    ----------
    form : str
        ``"interpolated"`` or ``"region"``, the bag's form.
    levels : tuple of float
        The depth levels of the inner and the outer region the bag lies
        between (the region form's level twice).
    level : float
        The inner level, the bag's depth level for the region form.
    lambda_ : float
        How far the bag lies from the inner region towards the outer one.
    factor : float
        How many times the fence inflates the bag about the median.
    median : Median
    bag, fence, loop : ndarray of shape (k, 2)
        The polygons' vertices, counterclockwise (the bag and the fence a
        segment or a point where the bag is degenerate).
    where : ndarray of str
        For each sample point, "bag", "loop" or "outside".
    outliers : ndarray of int
        Positions (from 0, in the data given to :func:`fit`) of the points
        outside the fence.
    """

    def __init__(self, parts, form, factor, median, positions, names, sample):
        self.form, self.factor, self.median = form, factor, median
        inner, outer, self.lambda_ = parts["levels"]
        self.levels, self.level = (inner, outer), inner
        self.bag, self.fence, self.loop = parts["bag"], parts["fence"], parts["loop"]
        self.where = np.array(PARTS)[parts["where"] - 1]
        self.outliers = positions[self.where == "outside"]
        self._names, self._sample = names, sample
        self._picture = None

    def plot(self, ax=None):
        """Draws the bagplot with matplotlib, as the R package's ``bagplot()``:
        the loop and the bag, the points, those outside the fence starred,
        the median marked; the Axes' title is left alone, their labels set
        only where empty.  Where more than half of the sample lies on one
        line, the bag and the loop are stretches of it, the line is dashed
        and a note at the top says why.

        Parameters
        ----------
        ax : matplotlib.axes.Axes, optional
            The current Axes by default.

        Returns
        -------
        matplotlib.axes.Axes
        """
        return _plot.bagplot(self, ax)

    @property
    def __geo_interface__(self):
        """The bag, the fence and the loop as a GeoJSON FeatureCollection,
        each feature's ``part`` property naming it."""
        return _shapes.feature_collection((part, getattr(self, part))
                                          for part in ("bag", "fence", "loop"))

    def to_shapely(self):
        """The bag, the fence and the loop as shapely geometries.

        Returns
        -------
        dict of str to shapely geometry
            By the parts' names, "bag", "fence" and "loop".
        """
        return {part: _shapes.to_shapely(getattr(self, part)) for part in ("bag", "fence", "loop")}

    def __repr__(self):
        counts = [int(np.count_nonzero(self.where == part)) for part in PARTS]
        held = ("depth at least %.4g" % self.level if self.form == "region" else
                "between the depth regions at %.4g and %.4g" % self.levels)
        return ("<tolvane.Bagplot of %d points: %d in the bag (%s), %d in the loop, %d outside "
                "the fence (the bag inflated %g times about the median)>"
                % (self.where.size, counts[0], held, counts[1], counts[2], self.factor))


def check_factor(factor):
    if isinstance(factor, bool) or not isinstance(factor, numbers.Real) or \
            not np.isfinite(factor) or factor < 1:
        raise ValueError("factor must be a single number of at least 1, not %r" % (factor,))
    return float(factor)


def bagplot(fit, factor, bag, loop):
    factor = check_factor(factor)
    if bag not in _BAGS:
        raise ValueError("bag must be \"interpolated\" or \"region\", not %r" % (bag,))
    if loop not in _LOOPS:
        raise ValueError("loop must be \"points\" or \"with_bag\", not %r" % (loop,))
    if not fit.depth.any():
        raise ValueError("every depth of fit is 0 (as for three points in general position): "
                         "there is no median, and no bag")
    with worded("fit"):
        parts = _native.exact_bagplot(fit._x, fit._y, fit._map, fit.depth, factor, _BAGS[bag],
                                      _LOOPS[loop])
    result = Bagplot(parts, bag, factor, _geometry.median(fit, quiet=True), fit.positions,
                     fit.variables or ("x", "y"), fit.sample)
    result._picture = _plot.degenerate(fit, "bagplot")
    return result
