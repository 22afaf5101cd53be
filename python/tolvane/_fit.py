"""Fitting a sample and rating further points: the Python side of the exact
entries and of pdsample_ and pdpoint_."""

import sys

import numpy as np

from . import (_arcs, _bagplot, _ddplot, _geometry, _grid, _inference, _input, _memory, _native,
               _robust, _shapes, _state, _summary)
from ._status import worded

#: The columns of the exact table, as tolvane_exact.h numbers them.
EXACT_COLUMNS = ("angle", "cos", "sin", "med", "mad", "scale", "key1", "key2", "key3", "key4",
                 "median1", "median2", "mad1", "mad2")

#: The depth of a point at the 97.5% quantile of the Mahalanobis distance of
#: a bivariate normal, where its outlyingness with the raw MAD is
#: sqrt(qchisq(0.975, 2)) / qnorm(0.75): the library's.
DEFAULT_CUTOFF = _input.DEFAULT_CUTOFF


def _frozen(array):
    array.flags.writeable = False
    return array


def projection_depth(Z, X, *, directions="all", threads=1, mad="median"):
    """The depth of points with respect to a sample, in one call:
    ``fit(X).predict(Z)``.

    Parameters
    ----------
    Z : array_like of shape (m, 2), pandas.DataFrame or Series, or one point
        The points rated; a frame's columns (a Series' index) matched by
        name to the sample's.
    X : array_like of shape (n, 2) or pandas.DataFrame
        The sample.
    directions : {"all", "critical"}
    threads : int
    mad : {"median", "high_breakdown"}
        The MAD of the exact depth, as :func:`fit` takes it.

    Returns
    -------
    ndarray of shape (m,), or float for a single point.
    """
    return fit(X, directions=directions, threads=threads, mad=mad).predict(Z)


def ddplot(X, Y, *, labels=("X", "Y"), threads=1):
    """Every point of two samples rated in both: the data of the DD-plot of
    Liu, Parelius and Singh (1999), as the R package's ``ddplot``.

    Parameters
    ----------
    X, Y : Fit, or samples as :func:`fit` takes them
    labels : (str, str)
        The samples' names, for the plot's legend and axes.
    threads : int

    Returns
    -------
    DDPlot
        ``DDPlot.plot()`` draws it.
    """
    fits = [sample if isinstance(sample, Fit) else fit(sample, threads=threads)
            for sample in (X, Y)]
    if len(labels) != 2 or not all(isinstance(label, str) for label in labels):
        raise ValueError("labels must be two strings, not %r" % (labels,))
    return _ddplot.ddplot(fits, labels, _input.check_threads(threads))


def fit(X, y=None, *, directions="all", threads=1, nan_policy="raise", client=None,
        progress=None, weights=None, mad="median", keep="table"):
    """Fits the projection depth of a bivariate sample.

    Parameters
    ----------
    X : array_like of shape (n, 2), pandas.DataFrame, or array_like of shape (n,)
        The sample: an (n, 2) array of points (a masked array's masked rows
        are missing), a DataFrame with two numeric columns (their names are
        kept and matched in ``predict``), or the first coordinates when
        ``y`` gives the second.  Finite points: at
        least one; for ``directions="critical"`` at most 11585, with
        coordinates at most 1e150 in absolute value (the exact depth takes
        any sample that fits in memory, up to MAX_EXACT_SIZE points, whose
        nonzero coordinates span at most about 2^698).
    y : array_like of shape (n,), optional
        The second coordinates, when ``X`` holds the first.  Not labels:
        with a two-column ``X`` it is an error (``tolvane.sklearn``'s
        estimators take and ignore labels).
    directions : {"all", "critical"}
        ``"all"``: the exact projection depth, whose outlyingness is the
        supremum over all directions (an angular sweep; about O(n log n)
        time, a table of about 3.9n to 4.6n rows).  ``"critical"``: the four
        routines' depth, the maximum over the finite set of critical
        directions derived from the sample (O(n^3) time, a table of 2n^2
        rows); never smaller than the exact depth but for rounding.
    threads : int
        Worker threads of the exact sweep and rating; every count gives the
        same bits; with ``client``, the threads of each worker's task.
    client : distributed.Client, optional
        A Dask cluster whose workers share the exact sweep: the library
        splits the half-turn into arcs of about equal work, the workers
        sweep them (each with this package, of the same version, installed),
        and the rows joined in order are the table of one process, bit for
        bit.  Ctrl-C cancels the workers' tasks.
    progress : bool, optional
        Whether a fit estimated at more than a couple of seconds shows a
        progress bar (tqdm, where installed); by default when standard
        error is a terminal.
    nan_policy : {"raise", "omit"}
        What points with a missing coordinate (NaN, or masked) do:
        ``"raise"`` a ValueError, ``"omit"`` leave them out of the sample
        (as R's ``na.omit``): ``Fit.omitted`` lists their positions, and the
        positions that ``outliers`` and ``deepest`` give count the rows of
        ``X`` as given.
    weights : array_like of shape (n,), optional
        Integer case weights, whole numbers of at least 0: the fit is that of
        the sample with each point repeated as often as its weight, bit for
        bit (its ``sample``, depths, regions, median and estimates are those
        of the repeated sample); a weight of 0 leaves its point out.
    mad : {"median", "high_breakdown"}
        The MAD of the exact depth.  With the absolute deviations from the
        median sorted, d(1) <= ... <= d(n): ``"median"`` their median
        (d((n+1)/2) for odd n, the mean of d(n/2) and d(n/2+1) for even n),
        as the depth over the critical directions takes it; or
        ``"high_breakdown"`` the order statistics one rank above (d((n+3)/2),
        or the mean of d(n/2+1) and d(n/2+2); n at least 3), the rank
        rrcov's ``CovSde`` takes (after Tyler 1994 and Gather and Hilker
        1997), so that :meth:`Fit.stahel_donoho` is then the estimate that
        ``CovSde`` approximates.  Its MAD vanishes only where a line holds
        n/2 + 2 of the points ((n + 3)/2 for odd n).  The fit keeps it, and
        its ratings, regions, median, estimators and pickles follow it.
    keep : {"table", "map"}
        For the exact fit, ``"table"`` to keep its whole table, or ``"map"``
        to keep only its depth map (the rows that can attain an
        outlyingness, about sqrt(n) of the table's 4n) and the sample's
        ratings: for samples whose table is not wanted.  Each arc's rows
        are cut down to those that can still be the map's as they are
        swept, here or on the workers of ``client``, so the table is never
        held: the sweep's own storage, about 150 bytes a point on each
        thread, is then most of its memory (at n = 10^7 on 2 threads 4 GB,
        where the whole fit needs more than 6 GB).  ``predict``,
        ``regions``, ``median``, ``bagplot`` and the estimators give the
        bits they give for the whole fit; ``table`` raises.  Where the map
        can only be found from the whole table (a MAD tiny beside the
        coordinates, as for points on a line given in decimals, or a few
        points), the table is made and dropped.  Unpickling such a fit
        checks it by fitting its sample again.

    Returns
    -------
    Fit

    Raises
    ------
    TypeError
        ``X``, ``y`` or ``weights`` is not numeric, ``threads`` not a whole
        number.
    ValueError
        Wrong shape (a (2, n) array is told to be transposed), NaN (unless
        omitted) or infinite values, too large coordinates, an empty or too
        large sample, an unknown ``directions``, ``nan_policy`` or ``keep`` (or
        ``keep="map"`` with ``directions="critical"``), weights that are negative,
        fractional, all 0 or not one for each row of ``X``.
    MemoryLimitError
        The fit would need more memory than is available.

    Notes
    -----
    The library runs without the GIL; Ctrl-C interrupts the wait (the call
    under way finishes on its own thread and its results are dropped).
    """
    directions = _input.check_directions(directions)
    mad = _input.check_mad(mad, directions)
    threads = _input.check_threads(threads)
    nan_policy = _input.check_nan_policy(nan_policy)
    keep = _input.check_keep(keep, directions)
    if client is not None and not all(hasattr(client, name) for name in ("run", "submit",
                                                                         "scatter")):
        raise TypeError("client must be a dask.distributed Client, not %r" % (client,))
    if client is not None and directions == "critical":
        raise ValueError("client spreads the exact fit (directions=\"all\") over a cluster; "
                         "the fit over the critical directions is one library call")
    if progress is None:
        progress = sys.stderr is not None and sys.stderr.isatty()
    points = _input.weighted_points(
        _input.as_points(X, "X", y=y, y_arg="y", nan_policy=nan_policy), weights)
    _input.check_sample_size(points, "X", directions, threads, keep)
    if mad == "high_breakdown" and len(points) < 3:
        raise ValueError("X has %d point%s: the high-breakdown MAD (mad=\"high_breakdown\") needs "
                         "at least 3" % (len(points), "" if len(points) == 1 else "s"))
    if directions == "critical":
        _input.check_critical_coordinates(points, "X")
    return Fit(points, directions, threads, client, bool(progress), mad, keep)


class Fit:
    """The projection depth of a sample, as :func:`fit` returns it.

    Attributes
    ----------
    directions : str
        ``"all"`` (exact) or ``"critical"``.
    mad : str or None
        The exact fit's MAD, ``"median"`` or ``"high_breakdown"``; None for
        a fit over the critical directions.
    n : int
        The sample size.
    sample : ndarray of shape (n, 2)
        The sample's points, read-only.
    variables : tuple of str or None
        The names of the sample's columns when it was a DataFrame.
    depth : ndarray of shape (n,)
        The depth 1 / (1 + outlyingness) of every sample point.
    outlyingness : ndarray of shape (n,)
        Every sample point's outlyingness (``inf`` possible for the exact
        depth: off a line that holds more than half of the sample).
    exponent : int or None
        The exact table's frame: the sample times 2**exponent.
    omitted : ndarray of int
        The positions (from 0) of the rows of ``X`` that ``nan_policy="omit"``
        left out, empty when none.
    positions : ndarray of int
        Each sample point's position in ``X`` as given.
    threads : int
        The thread count of the exact fit, and of its predictions by default.
    keep : str
        ``"table"``, or ``"map"`` for an exact fit that kept only its depth map.
    rows : int or None
        The exact table's row count (kept or not).
    """

    def __init__(self, points, directions, threads, client=None, progress=None, mad="median",
                 keep="table"):
        if not isinstance(points, _input.Points):
            raise TypeError("a Fit is made by tolvane.fit(X, ...), not from %s"
                            % type(points).__name__)
        self.directions = _input.check_directions(directions)
        self.threads = _input.check_threads(threads)
        self.mad = _input.check_mad(mad, self.directions) if self.directions == "all" else None
        self.keep = _input.check_keep(keep, directions)
        self.variables = points.names
        self.omitted = _frozen(points.omitted)
        self._x = _frozen(np.ascontiguousarray(points.x, dtype=np.float64).copy())
        self._y = _frozen(np.ascontiguousarray(points.y, dtype=np.float64).copy())
        self.n = int(self._x.shape[0])
        # A fit that takes a while waits on a thread of its own, so that
        # Ctrl-C ends the wait; a short one is not worth the thread.
        waits = _input.fit_seconds(self.n, directions) > _arcs.LONG_CALL_SECONDS
        if directions == "all":
            with worded("X"):
                out = _arcs.exact_fit(self._x, self._y, threads, client, progress, self.mad,
                                      keep)
            self._table = None if keep == "map" else _frozen(out["table"])
            self.rows = out["rows"] if keep == "map" else int(self._table.shape[0])
            self.exponent = out["exponent"]
            self.depth = _frozen(out["depth"])
            self.outlyingness = _frozen(out["outlyingness"])
            self._argmax = _frozen(out["argmax"])
            # The rows that can attain the outlyingness somewhere: further
            # points are rated against them, with the table's bits.
            self._map = _frozen(out["map"])
            self._map_index = _frozen(out["map_index"])
            # What rating needs of the sample beyond the map, found once.
            self._frame = _frozen(out["frame"])
        else:
            depth, med, mad, angle = _native.critical_sample(self._x, self._y, waits)
            self._columns = tuple(_frozen(c) for c in (angle, med, mad))
            self.exponent = None
            self.rows = None
            self.depth = _frozen(depth)
            with np.errstate(divide="ignore"):
                self.outlyingness = _frozen(1.0 / depth - 1.0)
            self._argmax = None
        _state.seal(self)

    @property
    def positions(self):
        """Each sample point's position (from 0) in the data given to :func:`fit`."""
        return _frozen(np.delete(np.arange(self.n + self.omitted.size), self.omitted))

    @property
    def sample(self):
        """The sample's points as an (n, 2) float64 array (a read-only copy)."""
        return _frozen(np.column_stack((self._x, self._y)))

    @property
    def table(self):
        """The direction table as a NumPy structured array, one record a row.

        Exact fits: the columns of ``tolvane_exact.h`` (angle in [0, pi], cos,
        sin, med, mad, scale, and the point numbers key1..mad2 that describe
        the row exactly, from 1).  Critical fits: angle, med, mad, 2n^2 rows.
        ``pandas.DataFrame(fit.table)`` makes it a frame.

        Raises
        ------
        ValueError
            The fit kept only its depth map (``keep="map"``).
        """
        if getattr(self, "keep", "table") == "map":
            raise ValueError("the table is not kept: this fit kept only its depth map "
                             "(keep=\"map\"); fit the sample with keep=\"table\" for it")
        if self.directions == "all":
            names, columns = EXACT_COLUMNS, [self._table[:, c] for c in range(len(EXACT_COLUMNS))]
        else:
            names, columns = ("angle", "med", "mad"), self._columns
        table = np.empty(columns[0].shape[0], dtype=[(name, np.float64) for name in names])
        for name, column in zip(names, columns):
            table[name] = column
        return table

    @property
    def argmax(self):
        """For an exact fit, the table row (from 0) at which each sample point's
        outlyingness is attained, the first such row; None for a critical fit."""
        return None if self._argmax is None else self._argmax - 1

    def predict(self, Z, *, what="depth", threads=None, nan_policy="raise"):
        """The depth (or outlyingness) of further points against the sample.

        Parameters
        ----------
        Z : array_like of shape (m, 2), pandas.DataFrame, or array_like of shape (2,)
            The points; a DataFrame's columns are matched by name to the
            sample's when both have names.  One point of two coordinates gives
            a float.
        what : {"depth", "outlyingness"}
        threads : int, optional
            Threads for the exact rating; the fit's count by default.
        nan_policy : {"raise", "omit"}
            Points with a missing coordinate (NaN, or masked): a ValueError,
            or with ``"omit"`` left unrated, NaN in their places.

        Returns
        -------
        ndarray of shape (m,), or float for a single point.

        Notes
        -----
        One call into the compiled layer rates all points, reading the depth
        map (the table's rows that can attain an outlyingness, the same bits)
        in place; it runs without the GIL, in chunks of a few milliseconds
        between which Ctrl-C is honoured.
        """
        if what not in ("depth", "outlyingness"):
            raise ValueError("what must be \"depth\" or \"outlyingness\", not %r" % (what,))
        threads = self.threads if threads is None else _input.check_threads(threads)
        nan_policy = _input.check_nan_policy(nan_policy)
        single = not _input._is_frame(Z) and np.ndim(Z) == 1
        points = _input.as_points(Z, "Z", single_point=True, variables=self.variables,
                                  nan_policy=nan_policy)
        result = self._rate(points, what, threads)
        if points.omitted.size:
            result = np.insert(result, points.omitted - np.arange(points.omitted.size), np.nan)
        return float(result[0]) if single else result

    def _rating_frame(self):
        """The frame kept at the fit, found afresh for a fit pickled before
        fits kept one."""
        if getattr(self, "_frame", None) is None:
            self._frame = _frozen(_native.exact_frame(self._x, self._y))
        return self._frame

    def __getstate__(self):
        return _state.state(self)

    def __setstate__(self, state):
        # an unpickled fit is checked at once, as a whole
        self.__dict__.update(state)
        _state.check(self)

    def _rate(self, points, what, threads):
        _state.check(self)
        if self.directions == "all":
            needed = _input.exact_rating_bytes(len(self._map), len(points), threads)
            _memory.check_memory("Z", self.n, needed,
                                 "rating further points against its exact table", None)
            with worded("Z"):
                outlyingness, depth, _ = _native.exact_points(points.x, points.y, self._x,
                                                              self._y, self._rating_frame(),
                                                              self._map, threads)
        else:
            _input.check_critical_coordinates(points, "Z")
            _memory.check_memory("Z", self.n, _input.critical_point_bytes(self.n),
                                 "rating further points",
                                 lambda: _input.critical_table_text(self.n))
            angle, med, mad = self._columns
            depth = _native.critical_points(points.x, points.y, self._x, self._y, med, mad, angle)
            if what == "outlyingness":
                with np.errstate(divide="ignore"):
                    outlyingness = 1.0 / depth - 1.0
        return depth if what == "depth" else outlyingness

    def outliers(self, cutoff=DEFAULT_CUTOFF):
        """Positions (from 0, in the data given to :func:`fit`) of the sample
        points whose depth is below ``cutoff``.

        Parameters
        ----------
        cutoff : float in (0, 1]
            A depth; by default that of a point at the 97.5% quantile of the
            Mahalanobis distance of a bivariate normal, as in the R package.

        Returns
        -------
        ndarray of int
        """
        if isinstance(cutoff, bool) or not isinstance(cutoff, (int, float, np.number)) \
                or not 0 < cutoff <= 1:
            raise ValueError("cutoff must be a single depth above 0 and at most 1, not %r"
                             % (cutoff,))
        return self.positions[self.depth < cutoff]

    def _require_exact(self, what):
        # The estimators and the geometry rest on the exact depth's form, the
        # largest ratio over the table's rows; a critical fit rates further
        # points over other directions than its sample points.
        _state.check(self)
        if self.directions != "all":
            raise ValueError("%s needs the exact depth: this fit is over the critical "
                             "directions; fit the sample with directions=\"all\" (the default)"
                             % what)

    def stahel_donoho(self, weight="sde", tune=0.95, k=3):
        """The Stahel-Donoho estimate of location and scatter from the exact
        outlyingness of the sample points (exact fits only).

        Parameters
        ----------
        weight : {"sde", "depth"}
            ``"sde"``: the weights of rrcov's CovSde, 1 up to 0.8 of the
            cutoff c = sqrt(qchisq(tune, 2)) of the outlyingness r over the
            MAD scaled to consistency at the normal, 0 from the cutoff on,
            and 1 - 3v^2 + 2v^3 with v = ((r / c)^2 - 0.64) / 0.36 between,
            the scatter weighted by their squares.
            ``"depth"``: the weights of Zuo, Cui and He (2004), 1 from the
            median depth on, falling smoothly to 0 at depth 0 (``k`` sets how
            fast).
        tune : float in (0, 1)
        k : float > 0

        Returns
        -------
        StahelDonoho
            With ``center``, ``cov`` (rescaled so that the median squared
            distance is a normal sample's), ``weights``, ``outlyingness``,
            the robust ``distances`` and the ``classical`` ones.
            A RuntimeWarning says when the scatter is singular.
        """
        self._require_exact("stahel_donoho()")
        return _robust.stahel_donoho(self, weight, tune, k)

    def depth_trimmed_mean(self, level=None, coverage=None):
        """The mean of the sample points of depth at least ``level``, or of the
        deepest share ``coverage`` of them (0.5 when neither is given); exact
        fits only.

        Parameters
        ----------
        level : float in (0, 1], optional
        coverage : float in (0, 1], optional

        Returns
        -------
        (mean, level, points) : ndarray of shape (2,), float, int
            The mean, the depth level used and the number of points averaged.
        """
        self._require_exact("depth_trimmed_mean()")
        return _robust.depth_trimmed_mean(self, level, coverage)

    def regions(self, levels=None, coverage=None, as_shapely=False):
        """The depth regions {z : depth(z) >= level} (exact fits only).

        Parameters
        ----------
        levels : float or sequence of floats in (0, 1], optional
            Depth levels.
        coverage : float or sequence of floats in (0, 1], optional
            Shares of the sample instead: the level of coverage p is the
            depth of the ceil(p n)-th deepest sample point, so its region
            holds at least that share.  0.5 when neither is given.
        as_shapely : bool
            Shapely geometries instead of arrays.

        Returns
        -------
        list of ndarray of shape (k, 2), or of shapely geometries
            One per level, in the order given: a convex polygon's vertices
            counterclockwise, 2 for a segment, 1 for a point, 0 above the
            largest depth.  Each vertex's outlyingness is 1 / level - 1 to
            within the library's stated rounding bound.  With
            ``as_shapely=True`` (shapely installed), a Polygon, LineString,
            Point or empty GeometryCollection each.
        """
        self._require_exact("regions()")
        found = _geometry.regions(self, levels, coverage)
        return [_shapes.to_shapely(v) for v in found] if as_shapely else found

    def median(self):
        """The projection median, the location of largest depth (exact fits
        only), with the certificate of its optimality.

        Returns
        -------
        Median
            A RuntimeWarning says when every depth is 0 and there is none.
        """
        self._require_exact("median()")
        return _geometry.median(self)

    def region_areas(self, levels=None, coverage=None):
        """The area of each depth region (exact fits only), as the R
        package's ``region_areas``.

        Parameters
        ----------
        levels : float or sequence of floats in (0, 1], optional
        coverage : float or sequence of floats in (0, 1], optional
            As for :meth:`regions`; coverages 0.1, 0.2, ..., 1 by default.

        Returns
        -------
        ndarray
            A structured array, one record a level as given: ``level``,
            ``coverage`` (the coverage asked, NaN for a level given),
            ``achieved`` (the share of the sample at least that deep),
            ``area`` (0 for a segment or a point) and ``vertices``.
            Coverages that only points of depth 0 can meet are left out
            with a RuntimeWarning that says why.
            ``pandas.DataFrame(...)`` makes it a frame.
        """
        self._require_exact("region_areas()")
        if levels is None and coverage is None:
            coverage = _geometry.AREA_COVERAGE
        return _geometry.region_areas(self, levels, coverage)

    def scale_curve(self, coverage=None):
        """The scale curve of Liu, Parelius and Singh (1999): the area of the
        region holding each share of the sample (exact fits only).

        Parameters
        ----------
        coverage : sequence of floats in (0, 1], optional
            0.05, 0.1, ..., 1 by default.

        Returns
        -------
        ndarray
            The structured array of :meth:`region_areas`.
        """
        self._require_exact("scale_curve()")
        return _geometry.region_areas(self, None, _geometry.CURVE_COVERAGE
                                      if coverage is None else coverage)

    def depth_contours(self, levels=5):
        """The depth contours, the regions' boundaries as closed rings
        (exact fits only), as the R package's ``depth_contours``.

        Parameters
        ----------
        levels : sequence of floats in (0, 1), or int
            Depth levels, or a count of levels spread evenly up to the
            median's depth (to two digits).

        Returns
        -------
        ndarray
            A structured array of ``level``, ``piece`` (from 1, one a level)
            and the two coordinates (named after the sample's columns, else
            ``x`` and ``y``), each ring closed by its first vertex again.
        """
        self._require_exact("depth_contours()")
        median = _geometry.median(self, quiet=True)
        wanted = _geometry.resolve_levels(levels, max(median.depth, float(self.depth.max())))
        return _geometry.contours(self, wanted)

    def depth_grid(self, n=_grid.DEFAULT_GRID, xlim=None, ylim=None, threads=None):
        """The depth over a regular grid of further points, as the R
        package's ``depth_grid``: the same nodes, the same bits.

        Parameters
        ----------
        n : int or (int, int)
            Points per axis, at least 2.
        xlim, ylim : (float, float), optional
            The grid's range; by default the sample's, widened by 12% on
            each side.
        threads : int, optional
            As for :meth:`predict`.

        Returns
        -------
        DepthGrid
        """
        return _grid.depth_grid(self, n, xlim, ylim, threads)

    def deepest(self):
        """The sample points of largest depth.

        Returns
        -------
        Deepest
            Their positions in the data given to :func:`fit`, coordinates
            and depth.
        """
        return _summary.deepest(self)

    def summary(self):
        """The fit in brief: the depths' quartiles and mean, the deepest
        points, the count below the outlier cutoff; ``print`` shows it as
        R's ``summary()``.

        Returns
        -------
        Summary
        """
        return _summary.Summary(self, DEFAULT_CUTOFF)

    def bagplot(self, factor=3, bag="interpolated", loop="points"):
        """The bagplot of Rousseeuw, Ruts and Tukey from the exact depth
        (exact fits only), as the R package's ``bagplot``.

        Parameters
        ----------
        factor : float
            How many times the fence inflates the bag about the median (at
            least 1).
        bag : {"interpolated", "region"}
            ``"interpolated"``: as the paper, the bag holds half of the
            sample, interpolated along each ray from the median between the
            depth regions around n / 2 points.  ``"region"``: the depth
            region of the ceil(n / 2)-th deepest point, which holds more
            than half where depths tie.
        loop : {"points", "with_bag"}
            ``"points"``: the convex hull of the points inside the fence, as
            the paper; ``"with_bag"``: of those and of the bag's vertices,
            which holds the whole bag.

        Returns
        -------
        Bagplot
            Its parts and flags; ``Bagplot.plot()`` draws it.

        Raises
        ------
        ValueError
            Every depth is 0, so that there is no median and no bag.
        """
        self._require_exact("bagplot()")
        return _bagplot.bagplot(self, factor, bag, loop)

    def median_region(self, level=0.95, B=1000, seed=1, threads=None, *, estimator="median",
                      weight="sde", tune=0.95, k=3):
        """The bootstrap confidence region of the projection median or of the
        Stahel-Donoho location (Yeh and Singh 1997; exact fits only): the
        exact depth region, with respect to ``B`` bootstrap estimates, that
        holds a share ``level`` of them; for the Stahel-Donoho estimate also
        the percentile intervals of its scatter's entries.

        Parameters
        ----------
        level : float in (0, 1)
        B : int
            Bootstrap resamples, each of n points drawn with replacement and
            fitted exactly, duplicated points and all, in one library call.
        seed : int
            A whole number of 32 bits: the resamples come from the library's
            own generator (not NumPy's), the same as the R package's
            ``median_region`` for the seed, on every platform and thread
            count.
        threads : int, optional
            The fit's count by default; every count gives the same bits.
        estimator : {"median", "stahel_donoho"}
            The projection median, or the location of the Stahel-Donoho
            estimate, each resample's from its own exact outlyingness.
        weight, tune, k
            The Stahel-Donoho estimate's weight function and its arguments,
            as :meth:`stahel_donoho` takes them; unused for the median.

        Returns
        -------
        MedianRegion

        Raises
        ------
        ValueError
            No resample has a location (every depth, or every weight, 0), or
            ``level`` needs locations of depth 0 among them.

        Warns
        -----
        RuntimeWarning
            More than half of the bootstrap locations lie on a line or at
            one point (as for a sample with ties in a coordinate), so those
            off it have depth 0 among them and the region lies on it.
        """
        self._require_exact("median_region()")
        return _inference.median_region(self, level, B, seed, threads, estimator, weight, tune,
                                        k, fit)

    def plot(self, ax=None, levels=None, coverage=None, points=True, palette="viridis",
             key=True, grid=_grid.DEFAULT_GRID):
        """Draws the depth bands, their outlines, the sample and the centre
        with matplotlib (an optional dependency), as the R package's
        ``plot`` does: for an exact fit its exact regions and median, for a
        fit over the critical directions the bands of a grid of further
        points and its deepest sample points.

        Parameters
        ----------
        ax : matplotlib.axes.Axes, optional
            Where to draw; the current Axes by default.  Their title is left
            alone, their labels set to the sample's names only where empty.
        levels : sequence of floats in (0, 1), or int, optional
            The depth levels of the regions, or a count of levels spread up
            to the median's depth; 0.1, 0.2, ..., 0.9 by default.
        coverage : sequence of floats in (0, 1], optional
            The regions holding these shares of the sample instead (those
            whose level would be depth 0 are left out).
        points : bool
            Whether to draw the sample's points (smaller and translucent
            beyond a thousand points).
        palette : str or matplotlib colormap
            The bands' colours, deepest at the colormap's start.
        key : bool
            Whether to add the colour key of the bands beside the Axes.
        grid : int or (int, int)
            Points per axis of the grid of a fit over the critical
            directions (not used by an exact fit).

        Returns
        -------
        matplotlib.axes.Axes

        Notes
        -----
        Where more than half of the sample lies on one line (ties in a
        coordinate), the points off it have exact depth 0: the picture dashes
        the line, draws the regions as the stretches of it they are, in their
        bands' colours, marks the points of depth 0 with a cross and says so
        in a note at the top, above room it makes for it.
        """
        from . import _plot
        return _plot.plot(self, ax, levels, coverage, points, palette, key, grid)

    def __repr__(self):
        over = ("over all directions (exact), from the %d directions of its exact table%s"
                % ((self.rows, " (%d kept, its depth map)" % self._map.shape[0])
                   if self._table is None else (self._table.shape[0], ""))
                ) if self.directions == "all" else (
                "over %d directions derived from the sample"
                % (2 * self.n ** 2 + self.n * (self.n - 1) // 2))
        names = ", ".join(self.variables) if self.variables else "x, y"
        left_out = ("; %d point%s with NaN left out" % (
            self.omitted.size, "" if self.omitted.size == 1 else "s") if self.omitted.size else "")
        return ("<tolvane.Fit: projection depth of %d point%s (%s) %s; depths from %.4g to %.4g%s>"
                % (self.n, "" if self.n == 1 else "s", names, over, self.depth.min(),
                   self.depth.max(), left_out))
