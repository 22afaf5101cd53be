"""Depth regions and the projection median of an exact fit.  The exact
outlyingness is the largest ratio |u . z - med| / mad over the rows of the
table, so each region {z : depth(z) >= level} is the intersection of the
strips |u . z - med| <= (1 / level - 1) mad, a convex polygon, and the median
solves a linear program over them; the library finds both from the depth
map."""

import warnings

import numpy as np

from . import _native, _robust, _shapes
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

    @property
    def __geo_interface__(self):
        """The median as a GeoJSON Point (an empty collection when there is none)."""
        return _shapes.geo_interface(self.location[None, :] if self.depth > 0 else ())

    def __repr__(self):
        return ("<tolvane.Median at (%.6g, %.6g), depth %.6g, active rows %s>"
                % (self.location[0], self.location[1], self.depth, self.active_rows.tolist()))


def regions(fit, levels, coverage):
    if levels is None and coverage is None:
        coverage = 0.5
    wanted, asked = _robust.region_levels(fit, levels, coverage)
    wanted, _ = _robust.positive_levels(fit, wanted, asked)
    with worded("fit"):
        return _native.exact_regions(fit._x, fit._y, fit._map, wanted)


def median(fit, quiet=False):
    with worded("fit"):
        mx, my, outlyingness, depth, active = _native.exact_median(fit._x, fit._y, fit._map)
    with worded("fit"):
        signed = _native.exact_table_rows(fit._map_index, [a for a in active if a != 0])
    if depth == 0 and not quiet:
        warnings.warn("every depth is 0 for this sample (as for three points in general "
                      "position): it has no median", RuntimeWarning, stacklevel=3)
    # signed table rows from 1 as rows from 0 and sides
    signed = signed.astype(np.int64)
    return Median(np.array([mx, my]), depth, outlyingness, np.abs(signed) - 1, np.sign(signed))


#: The coverages of region_areas() and scale_curve() by default: R's
#: seq(0.1, 1, by = 0.1) and seq(0.05, 1, by = 0.05), bit for bit.
AREA_COVERAGE = np.minimum(0.1 + np.arange(10) * 0.1, 1.0)
CURVE_COVERAGE = np.minimum(0.05 + np.arange(20) * 0.05, 1.0)


def resolve_levels(levels, top):
    """Depth levels strictly between 0 and 1, sorted, or a count of levels
    spread evenly up to the depth `top`, to two digits (as R's plot())."""
    values = np.asarray(levels, dtype=np.float64).reshape(-1)
    count = values.size == 1 and values[0] >= 1
    if count:
        if not (values[0] == round(values[0]) and values[0] <= 100):
            raise ValueError("levels must be depths strictly between 0 and 1, or a count of "
                             "levels from 1 to 100")
        k = int(values[0])
        spread = np.linspace(0, top, k + 2)[1:-1]
        return np.unique([float("%.2g" % v) for v in spread])
    if values.size == 0 or not np.all((values > 0) & (values < 1)):
        raise ValueError("levels must be depths strictly between 0 and 1, or a count of "
                         "levels from 1 to 100")
    return np.unique(values)


def region_areas(fit, levels, coverage):
    """Each level's (or coverage's) region: its level, the coverage asked
    (NaN for a level given as such), the share of the sample it holds, its
    area and its vertex count, as a structured array."""
    wanted, asked = _robust.region_levels(fit, levels, coverage)
    wanted, asked = _robust.positive_levels(fit, wanted, asked)
    with worded("fit"):
        area, achieved, vertices = _native.exact_region_areas(fit._x, fit._y, fit._map,
                                                              fit.depth, wanted)
    table = np.empty(wanted.size, dtype=[("level", np.float64), ("coverage", np.float64),
                                         ("achieved", np.float64), ("area", np.float64),
                                         ("vertices", np.int64)])
    table["level"], table["achieved"] = wanted, achieved
    table["coverage"] = np.nan if asked is None else asked
    table["area"], table["vertices"] = area, vertices
    return table


def contours(fit, levels):
    """The regions' rings closed, one piece a level (numbered from 1), as a
    structured array of level, piece and the two coordinates."""
    found = regions(fit, levels, None)
    rings = [np.vstack((v, v[:1])) if len(v) else v for v in found]
    count = sum(len(r) for r in rings)
    names = fit.variables or ("x", "y")
    table = np.empty(count, dtype=[("level", np.float64), ("piece", np.int64),
                                   (names[0], np.float64), (names[1], np.float64)])
    table["level"] = np.repeat(levels, [len(r) for r in rings])
    table["piece"] = np.repeat(np.arange(1, len(rings) + 1), [len(r) for r in rings])
    if count:
        stacked = np.vstack([r for r in rings if len(r)])
        table[names[0]], table[names[1]] = stacked[:, 0], stacked[:, 1]
    return table
