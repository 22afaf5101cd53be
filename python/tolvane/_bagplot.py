"""The bagplot of Rousseeuw, Ruts and Tukey from the exact depth, with the R
package's definitions (R/bagplot.R): the bag is the exact region holding
half of the sample, the fence the bag inflated about the median, the loop
the convex hull of the points inside the fence and of the bag; the points
outside the fence are flagged."""

import numbers

import numpy as np

from . import _geometry, _plot, _robust, _shapes

#: Where each sample point lies, as the codes of ``Bagplot.where``.
PARTS = ("bag", "loop", "outside")


class Bagplot:
    """A bagplot's parts, as :meth:`Fit.bagplot` returns them.

    Attributes
    ----------
    level : float
        The bag's depth level: that of the ceil(n / 2)-th deepest point.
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

    def __init__(self, level, factor, median, bag, fence, loop, where, outliers, names):
        self.level, self.factor, self.median = level, factor, median
        self.bag, self.fence, self.loop = bag, fence, loop
        self.where, self.outliers, self._names = where, outliers, names
        self._sample = self._picture = None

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
        return ("<tolvane.Bagplot of %d points: %d in the bag (depth at least %.4g), %d in the "
                "loop, %d outside the fence (the bag inflated %g times about the median)>"
                % (self.where.size, counts[0], self.level, counts[1], counts[2], self.factor))


def check_factor(factor):
    if isinstance(factor, bool) or not isinstance(factor, numbers.Real) or \
            not np.isfinite(factor) or factor < 1:
        raise ValueError("factor must be a single number of at least 1, not %r" % (factor,))
    return float(factor)


def bagplot(fit, factor):
    factor = check_factor(factor)
    level = float(_robust.region_levels(fit.depth, None, 0.5)[0])
    median = _geometry.median(fit, quiet=True)
    if median.depth == 0:
        raise ValueError("every depth of fit is 0 (as for three points in general position): "
                         "there is no median, and no bag")
    if level == 0:
        raise ValueError("half of the sample of fit has depth 0: the bag's level would be 0, "
                         "and there is no bag")
    bag = _geometry.regions(fit, np.array([level]), None)[0]
    centre = median.location
    fence = (bag - centre) * factor + centre
    sample = fit.sample
    inside = in_convex(sample, fence)
    in_bag = fit.depth >= level
    loop = convex_hull(np.vstack((sample[inside], bag)))
    where = np.where(in_bag, "bag", np.where(inside, "loop", "outside"))
    result = Bagplot(level, factor, median, bag, fence, loop, where,
                     fit.positions[~inside], fit.variables or ("x", "y"))
    result._sample = sample
    result._picture = _plot.degenerate(fit, "bagplot")
    return result


def in_convex(points, ring):
    """Whether each point lies in the convex polygon of counterclockwise
    vertices, its boundary included (to rounding of the polygon's size); a
    polygon of two vertices is a segment, of one a point."""
    count = len(ring)
    size = max(np.abs(ring).max(initial=1.0), np.abs(points).max(initial=1.0))
    slack = 1e-12 * size
    px, py = points[:, 0], points[:, 1]
    if count == 1:
        return (np.abs(px - ring[0, 0]) <= slack) & (np.abs(py - ring[0, 1]) <= slack)
    inside = np.ones(len(points), dtype=bool)
    for i in range(1 if count == 2 else count):
        edge = ring[(i + 1) % count] - ring[i]
        cross = edge[0] * (py - ring[i, 1]) - edge[1] * (px - ring[i, 0])
        squared = float(np.longdouble(edge[0] ** 2) + np.longdouble(edge[1] ** 2))
        length = np.sqrt(squared)
        inside &= (np.abs(cross) <= slack * length) if count == 2 else \
            (cross >= -slack * length)
    if count == 2:
        along = (px - ring[0, 0]) * edge[0] + (py - ring[0, 1]) * edge[1]
        inside &= (along >= -slack * length) & (along <= squared + slack * length)
    return inside


def convex_hull(points):
    """The convex hull's vertices counterclockwise, without points on its
    edges (Andrew's monotone chain)."""
    unique = np.unique(points, axis=0)
    if len(unique) <= 2:
        return unique

    def half(rows):
        chain = []
        for p in rows:
            while len(chain) >= 2 and _turn(chain[-2], chain[-1], p) <= 0:
                chain.pop()
            chain.append(p)
        return chain

    lower, upper = half(unique), half(unique[::-1])
    return np.array(lower[:-1] + upper[:-1])


def _turn(a, b, c):
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])
