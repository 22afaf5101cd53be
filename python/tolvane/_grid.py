"""The depth of further points over a regular grid, as the R package's
depth_grid() lays it out: the same nodes, so the same bits."""

import operator

import numpy as np

#: Points per axis of a depth grid when none is given.
DEFAULT_GRID = 60


class DepthGrid:
    """Depths over a regular grid, as :meth:`Fit.depth_grid` returns them.

    Attributes
    ----------
    x : ndarray of shape (nx,)
        The grid's first coordinates.
    y : ndarray of shape (ny,)
        Its second coordinates.
    depth : ndarray of shape (ny, nx)
        ``depth[j, i]`` is the depth at ``(x[i], y[j])``, the layout that
        matplotlib's ``contour(x, y, depth)`` takes.
    """

    def __init__(self, x, y, depth):
        self.x, self.y, self.depth = x, y, depth

    @property
    def points(self):
        """The nodes as an (nx * ny, 2) array, the first coordinate varying
        fastest, as the rows of R's depth_grid()."""
        return np.column_stack((np.tile(self.x, self.y.size), np.repeat(self.y, self.x.size)))

    def __repr__(self):
        return ("<tolvane.DepthGrid of %d x %d points, depths from %.4g to %.4g>"
                % (self.x.size, self.y.size, self.depth.min(), self.depth.max()))


def plot_range(values, limits=None, arg="xlim"):
    """The given limits, or the range of the values widened by 12% on each
    side (a unit on each side of a single value), as R's extendrange()."""
    if limits is not None:
        limits = np.asarray(limits, dtype=np.float64).reshape(-1)
        if limits.size != 2 or not np.all(np.isfinite(limits)) or not limits[0] < limits[1]:
            raise ValueError("%s must be two finite increasing numbers" % arg)
        return float(limits[0]), float(limits[1])
    low, high = float(np.min(values)), float(np.max(values))
    if low == high:
        return low - 1, high + 1
    spread = high - low
    return low + -0.12 * spread, high + 0.12 * spread


def grid_size(size, arg="n"):
    """One or two whole numbers of at least 2, points per axis."""
    values = np.atleast_1d(size)
    try:
        counts = [operator.index(v) for v in values.tolist()] if values.dtype.kind in "iu" else \
            [int(v) for v in values.tolist() if float(v).is_integer()]
    except (TypeError, ValueError, OverflowError):
        counts = []
    if values.size not in (1, 2) or len(counts) != values.size or min(counts) < 2:
        raise ValueError("%s must be one or two whole numbers of at least 2 (points per axis), "
                         "not %r" % (arg, size))
    return (counts[0], counts[-1])


def depth_grid(fit, size, xlim, ylim, threads):
    nx, ny = grid_size(size)
    # np.linspace's nodes are R's seq(length.out =) bit for bit
    gx = np.linspace(*plot_range(fit._x, xlim, "xlim"), nx)
    gy = np.linspace(*plot_range(fit._y, ylim, "ylim"), ny)
    grid = DepthGrid(gx, gy, None)
    grid.depth = fit.predict(grid.points, threads=threads).reshape(ny, nx)
    return grid
