"""Depth regions and the projection median of an exact fit.  The exact
outlyingness is the largest ratio |u . z - med| / mad over the rows of the
table, so each region {z : depth(z) >= level} is the intersection of the
strips |u . z - med| <= (1 / level - 1) mad, a convex polygon, and the median
solves a linear program over them; the library finds both from the depth
map."""

import warnings

import numpy as np

from . import _native, _robust
from ._status import worded


class Median:
    """The projection median, as :meth:`Fit.median` returns it.

    Attributes
    ----------
    location : ndarray of shape (2,)
        The point of largest depth (NaN when every depth is 0).
    depth, outlyingness : float
        Its depth and outlyingness, as a further point there gets them.
    active_rows : ndarray of int
        The certificate: the table rows (from 0) whose constraints are tight
        at the median, two or three of them (none when every depth is 0).
    active_sides : ndarray of int
        For each active row, +1 for the upper side of its strip
        (u . z - med = c mad), -1 for the lower.
    """

    def __init__(self, location, depth, outlyingness, active_rows, active_sides):
        self.location, self.depth, self.outlyingness = location, depth, outlyingness
        self.active_rows, self.active_sides = active_rows, active_sides

    def __repr__(self):
        return ("<tolvane.Median at (%.6g, %.6g), depth %.6g, active rows %s>"
                % (self.location[0], self.location[1], self.depth, self.active_rows.tolist()))


def regions(fit, levels, coverage):
    if levels is None and coverage is None:
        coverage = 0.5
    wanted = _robust.region_levels(fit.depth, levels, coverage)
    if not wanted.all():
        raise ValueError("coverage %s gives the depth level 0: the sample points it must hold "
                         "have depth 0, and a region needs a level above 0"
                         % np.asarray(coverage).tolist())
    with worded("fit", fit.n, "its depth regions"):
        return _native.exact_regions(fit._x, fit._y, fit._map, wanted)


def median(fit, quiet=False):
    with worded("fit", fit.n, "its median"):
        mx, my, outlyingness, depth, active = _native.exact_median(fit._x, fit._y, fit._map)
    signed = np.array([a for a in active if a != 0], dtype=np.int64)
    if depth == 0 and not quiet:
        warnings.warn("every depth is 0 for this sample (as for three points in general "
                      "position): it has no median", RuntimeWarning, stacklevel=3)
    # map rows from 1, signed, to table rows from 0 and sides
    rows = fit._map_index[np.abs(signed) - 1].astype(np.int64) - 1
    return Median(np.array([mx, my]), depth, outlyingness, rows, np.sign(signed))
