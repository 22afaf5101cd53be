"""Checks of everything that reaches the library, the same as the R
package's and with its limits, worded for Python's arguments.  The library
checks little itself, so every argument is vetted here, before any native
call, and each error names the argument at fault."""

import operator
import os

import numpy as np

from . import _memory, _native

_LIMITS = _native.exact_limits()

#: The largest sample whose work arrays the four routines can size.
MAX_SAMPLE_SIZE = _LIMITS[0]

#: The largest sample the R package fits exactly: its table's room, 8n + 16
#: rows of 14 doubles, in one array of at most 2^31 - 1 doubles.  The same
#: here, so that both take the same samples.
MAX_EXACT_SIZE = _LIMITS[2]

#: The four routines form squared radii x^2 + y^2 of shifted coordinates;
#: below this bound they stay finite.
MAX_COORDINATE = _LIMITS[1]

#: The depth below which a sample point is called an outlier by default:
#: 1 / (1 + sqrt(qchisq(0.975, 2)) / qnorm(0.75)).
DEFAULT_CUTOFF = _LIMITS[3]

DIRECTIONS = ("all", "critical")
# The exact fit's MADs, by the library's numbers: the median of the absolute
# deviations, or the high-breakdown MAD one rank above.
MADS = {"median": 0, "high_breakdown": 1}

NAN_POLICIES = ("raise", "omit")


class Points:
    """Two columns of float64 coordinates (views where the input's layout
    allows), the names of the input's columns (None when it has none) and
    the positions (from 0) of the input's rows that nan_policy="omit" left
    out."""

    __slots__ = ("x", "y", "names", "omitted")

    def __init__(self, x, y, names, omitted):
        self.x, self.y, self.names, self.omitted = x, y, names, omitted

    def __len__(self):
        return self.x.shape[0]


def _is_frame(value):
    return hasattr(value, "columns") and hasattr(value, "dtypes") and hasattr(value, "iloc")


def _is_series(value):
    return hasattr(value, "index") and hasattr(value, "to_numpy") and getattr(value, "ndim", 0) == 1


def _numeric(values, arg, what):
    """values as a float64 array, or TypeError when they are not numbers; a
    masked array's masked entries become NaN, missing values."""
    if np.ma.isMaskedArray(values):
        if values.dtype.kind not in "iuf":
            raise TypeError("%s must be numeric: %s is of dtype %s" % (arg, what, values.dtype))
        return np.ma.filled(values.astype(np.float64), np.nan)
    try:
        array = np.asarray(values)
    except ValueError:  # ragged nested sequences
        raise ValueError("%s must be an (n, 2) array of points: %s has rows of different "
                         "lengths" % (arg, what)) from None
    if array.dtype == object:
        try:
            array = array.astype(np.float64)
        except (TypeError, ValueError):
            raise TypeError("%s must be numeric: %s holds values that are not numbers"
                            % (arg, what)) from None
    if array.dtype.kind not in "iuf":
        raise TypeError("%s must be numeric: %s is of dtype %s" % (arg, what, array.dtype))
    return array.astype(np.float64, copy=False)


def _frame_columns(frame, arg, variables):
    columns = list(frame.columns)
    if variables is not None and all(isinstance(c, str) for c in columns):
        missing = [v for v in variables if v not in columns]
        if missing:
            raise ValueError("%s has no column %s of the sample's coordinates (%s); its columns "
                             "are %s. Arrays without column names are taken in the sample's "
                             "order" % (arg, " or ".join(repr(m) for m in missing),
                                        ", ".join(variables), ", ".join(map(repr, columns))))
        columns = list(variables)
    if len(columns) != 2:
        raise ValueError("%s must have exactly two columns, not %d" % (arg, len(columns)))
    values = []
    for column in columns:
        series = frame[column]
        if series.dtype.kind not in "iuf" and series.dtype != object:
            raise TypeError("%s must be numeric: column %r is of dtype %s"
                            % (arg, column, series.dtype))
        try:
            values.append(series.to_numpy(dtype=np.float64, na_value=np.nan))
        except (TypeError, ValueError):
            raise TypeError("%s must be numeric: column %r holds values that are not numbers"
                            % (arg, column)) from None
    names = tuple(columns) if all(isinstance(c, str) for c in columns) else None
    return values[0], values[1], names


def _series_point(series, arg, variables):
    """A pandas Series as one point, its entries matched by their index
    names to the sample's coordinates, as a frame's columns are."""
    index = list(series.index)
    if variables is not None and all(isinstance(i, str) for i in index):
        missing = [v for v in variables if v not in index]
        if missing:
            raise ValueError("%s has no entry %s of the sample's coordinates (%s); its index is "
                             "%s" % (arg, " or ".join(repr(m) for m in missing),
                                     ", ".join(variables), ", ".join(map(repr, index))))
        series = series[list(variables)]
    return _numeric(series.to_numpy(dtype=object), arg, arg)


def _row_list(rows):
    shown = ", ".join(str(r) for r in rows[:5])
    more = " and %d more" % (len(rows) - 5) if len(rows) > 5 else ""
    return ("row " if len(rows) == 1 else "rows ") + shown + more


def check_nan_policy(nan_policy):
    if not isinstance(nan_policy, str) or nan_policy not in NAN_POLICIES:
        raise ValueError("nan_policy must be \"raise\" or \"omit\", not %r" % (nan_policy,))
    return nan_policy


def as_points(value, arg, y=None, y_arg=None, single_point=False, variables=None,
              nan_policy="raise"):
    """The points of `value` as the library takes them.

    `value` is an (n, 2) array-like (a masked array's masked rows missing), a
    pandas DataFrame with two numeric columns (matched by name against
    `variables` when both have names), the first coordinates when `y` gives
    the second, or with `single_point` one point of two coordinates (a
    pandas Series matched by its index names).  Points with a missing
    coordinate (NaN or masked) are an error, or with nan_policy="omit" left
    out, their positions kept in the result's `omitted`.
    """
    if value is None:
        raise TypeError("%s must be an (n, 2) array of points, not None" % arg)
    names = None
    if y is not None:
        first = _numeric(value, arg, "%s" % arg)
        second = _numeric(y, y_arg, "%s" % y_arg)
        if first.ndim == 2 and first.shape[1] == 2:
            # scikit-learn's fit(X, y): y would be labels, which a depth has no use for
            raise ValueError("%s is given with a two-column %s: %s is the second coordinates of "
                             "a one-dimensional %s, not labels; fit the points alone, or use "
                             "tolvane.sklearn's estimators, which take (and ignore) labels"
                             % (y_arg, arg, y_arg, arg))
        if first.ndim != 1:
            raise ValueError("%s must be one-dimensional (first coordinates) when %s is given, "
                             "not of shape %s" % (arg, y_arg, first.shape))
        if second.ndim != 1:
            raise ValueError("%s must be one-dimensional (second coordinates), not of shape %s"
                             % (y_arg, second.shape))
        if first.shape != second.shape:
            raise ValueError("%s and %s must have the same length (%d and %d)"
                             % (arg, y_arg, first.shape[0], second.shape[0]))
    elif _is_frame(value):
        first, second, names = _frame_columns(value, arg, variables)
    else:
        if single_point and _is_series(value):
            array = _series_point(value, arg, variables)
        else:
            array = _numeric(value, arg, arg)
        if single_point and array.ndim == 1:
            if array.shape[0] != 2:
                raise ValueError("%s as a single point must have two coordinates, not %d"
                                 % (arg, array.shape[0]))
            array = array.reshape(1, 2)
        if array.ndim != 2:
            raise ValueError("%s must be an (n, 2) array of points%s, not of shape %s"
                             % (arg, ", or one point of two coordinates" if single_point else "",
                                array.shape))
        if array.shape[1] != 2:
            hint = (": it has two rows; for points as columns (SciPy's layout) pass %s.T" % arg
                    if array.shape[0] == 2 else "")
            raise ValueError("%s must have exactly two columns, not %d%s"
                             % (arg, array.shape[1], hint))
        first, second = array[:, 0], array[:, 1]
    omitted = np.empty(0, dtype=np.int64)
    if nan_policy == "omit":
        missing = np.isnan(first) | np.isnan(second)
        if missing.any():
            omitted = np.flatnonzero(missing)
            first, second = first[~missing], second[~missing]
    finite = np.isfinite(first) & np.isfinite(second)
    if not finite.all():
        bad = np.flatnonzero(~finite)
        hint = ("; nan_policy=\"omit\" leaves out the points with NaN or masked coordinates"
                if nan_policy == "raise" and (np.isnan(first[bad]) | np.isnan(second[bad])).any() else "")
        if omitted.size:
            bad = np.delete(np.arange(first.size + omitted.size), omitted)[bad]
        what = ("NaN, masked or infinite values"
                if np.ma.isMaskedArray(value) or np.ma.isMaskedArray(y) else
                "NaN or infinite values")
        raise ValueError("%s has %s (%s)%s" % (arg, what, _row_list(bad), hint))
    return Points(first, second, names, omitted)


def weighted_points(points, weights):
    """The points each repeated as often as its integer case weight says (0
    leaves a point out): a weighted fit is the fit of the repeated sample.
    `weights` has one entry for every row of the input, the omitted ones
    too; the result's `omitted` are the positions of their repeats."""
    if weights is None:
        return points
    given = len(points) + points.omitted.size
    array = _numeric(weights, "weights", "weights")
    if array.ndim != 1 or array.shape[0] != given:
        raise ValueError("weights must be one whole number for each of the %d points, not of "
                         "shape %s" % (given, array.shape))
    bad = np.flatnonzero(~np.isfinite(array) | (array < 0) | (array != np.round(array)))
    if bad.size:
        raise ValueError("weights must be whole numbers of at least 0 (how often each point "
                         "counts): not %s (%s)" % (", ".join(repr(float(array[i])) for i in bad[:5]),
                                                   _row_list(bad)))
    if array.sum() > MAX_EXACT_SIZE:
        raise ValueError("weights sum to %d: the repeated sample would have more than the %d "
                         "points an exact fit takes" % (array.sum(), MAX_EXACT_SIZE))
    counts = array.astype(np.int64)
    kept = np.delete(counts, points.omitted)
    if kept.sum() == 0:
        raise ValueError("weights are 0 for every point%s: a sample needs at least one point of "
                         "positive weight" % (" kept" if points.omitted.size else ""))
    starts = np.cumsum(counts) - counts
    omitted = np.concatenate([np.arange(starts[i], starts[i] + counts[i], dtype=np.int64)
                              for i in points.omitted] + [np.empty(0, dtype=np.int64)])
    return Points(np.repeat(points.x, kept), np.repeat(points.y, kept), points.names, omitted)


def check_critical_coordinates(points, arg):
    """Refuses coordinates the four routines cannot square (the exact
    library scales the sample by a power of two instead)."""
    usable = (np.abs(points.x) <= MAX_COORDINATE) & (np.abs(points.y) <= MAX_COORDINATE)
    if not usable.all():
        raise ValueError("%s has coordinates beyond %g in absolute value, whose squares the "
                         "library cannot form over the critical directions (%s); the exact "
                         "depth, directions=\"all\", takes them"
                         % (arg, MAX_COORDINATE, _row_list(np.flatnonzero(~usable))))


def check_mad(mad, directions):
    if not isinstance(mad, str):
        raise TypeError("mad must be a string, \"median\" or \"high_breakdown\", not %r" % (mad,))
    if mad not in MADS:
        raise ValueError("mad must be \"median\" or \"high_breakdown\", not %r" % (mad,))
    if directions == "critical" and mad != "median":
        raise ValueError("mad=%r is an option of the exact fit (directions=\"all\"); the fit "
                         "over the critical directions takes the median of the absolute "
                         "deviations" % (mad,))
    return mad


def check_directions(directions):
    if not isinstance(directions, str):
        raise TypeError("directions must be a string, \"all\" or \"critical\", not %r"
                        % (directions,))
    if directions not in DIRECTIONS:
        raise ValueError("directions must be \"all\" or \"critical\", not %r" % (directions,))
    return directions


_CORES = os.cpu_count() or 1


def check_threads(threads):
    """A thread count this machine can run: a whole number from 1 to its cores."""
    most = _CORES
    if isinstance(threads, bool):
        raise TypeError("threads must be a whole number, not %r" % (threads,))
    try:
        count = operator.index(threads)
    except TypeError:
        raise TypeError("threads must be a whole number from 1 to %d, not %r"
                        % (most, threads)) from None
    if not 1 <= count <= most:
        raise ValueError("threads must be from 1 to %d (the cores of this machine), not %d"
                         % (most, count))
    return count


def table_bytes(n):
    """Bytes of the critical direction table of n points: 6n^2 doubles."""
    return 48 * n * n


def critical_sample_bytes(n):
    """What one pdsample_ call adds: the table, the depths and coordinates,
    and a bound of the routine's work arrays (R/work_arrays.R lists them;
    a test compares)."""
    return table_bytes(n) + 24 * n + 27 * n * n + 200 * n + 64


def critical_point_bytes(n):
    """What pdpoint_ calls add while the fit is held: the copy of the first
    coordinates and a bound of the routine's work arrays."""
    return 8 * n + 33 * n * n + 128 * n + 64


def exact_room(n):
    """Rows of the first guess of the exact table's size, as the library
    makes it (about twice the 4n rows of samples in general position)."""
    return _native.exact_room(min(n, 2 ** 31 - 1))[0]


#: Bytes of a row of the exact table.
EXACT_ROW_BYTES = 8 * 14


def exact_work_bytes(n, threads):
    """The sweep's working storage on its threads, as the library says."""
    return _native.exact_costs(n, n, 0, 0, threads)[1]


def exact_fit_bytes(n, threads):
    """An exact fit: the table's room and the depth map (at most as many
    rows), the threads' working storage and the sample's results."""
    return 2 * EXACT_ROW_BYTES * exact_room(n) + exact_work_bytes(n, threads) + 40 * n


def map_fit_bytes(n, threads):
    """A fit that keeps only its depth map: the threads' working storage,
    the rows the pieces keep (their block and its copy) and the sample's
    results."""
    return exact_work_bytes(n, threads) + 2 * EXACT_ROW_BYTES * _native.exact_map_room(
        min(n, 2 ** 31 - 1)) + 40 * n


def check_keep(keep, directions):
    if not isinstance(keep, str):
        raise TypeError("keep must be a string, \"table\" or \"map\", not %r" % (keep,))
    if keep not in ("table", "map"):
        raise ValueError("keep must be \"table\" or \"map\", not %r" % (keep,))
    if keep == "map" and directions == "critical":
        raise ValueError("keep=\"map\" keeps only the exact fit's depth map (directions=\"all\"); "
                         "the fit over the critical directions has no map")
    return keep


def exact_rating_bytes(rows, count, threads):
    """Rating `count` further points against a table of `rows` rows: their
    results and a chunk's copy of strided coordinates (the table is read in
    place), and the library's own storage."""
    return 36 * count + _native.exact_costs(1, 1, rows, count, threads)[3]


def fit_seconds(n, directions):
    """About how long fitting n points takes on one core: the exact fit's as
    the library estimates it (all points taken as distinct), the critical
    fit's 3 s at n = 1000 and 27 s at 2000."""
    if directions == "all":
        return _native.exact_costs(n, n, 0, 0, 1)[0]
    return 3.3e-9 * n ** 3


def check_sample_size(points, arg, directions, threads, keep="table"):
    """A sample the library can take: at least one point, at most the
    supported size, and memory for the table and the work arrays."""
    n = len(points)
    if n == 0:
        raise ValueError("%s is empty: a sample needs at least one point" % arg)
    if directions == "all" and keep == "map":
        _memory.check_memory(arg, n, map_fit_bytes(n, threads),
                             "its fit that keeps only the depth map (the rows that can be the "
                             "map's, and the sweep's working storage)", None)
        return
    if directions == "all":
        if n > MAX_EXACT_SIZE:
            raise ValueError("%s has %d points: the exact depth takes at most %d (the room for "
                             "its table, %d rows of 14 doubles, is more than one array of "
                             "2^31 - 1 doubles, as the R package hands it to the library)"
                             % (arg, n, MAX_EXACT_SIZE, exact_room(n)))
        _memory.check_memory(arg, n, exact_fit_bytes(n, threads),
                             "its exact fit (the table of about %s held twice, and the sweep's "
                             "working storage)"
                             % _memory.format_bytes(EXACT_ROW_BYTES * exact_room(n)), None)
        return
    if n > MAX_SAMPLE_SIZE:
        raise ValueError("%s has %d points; the library supports at most %d over the critical "
                         "directions (directions=\"all\" takes any sample that fits in memory)"
                         % (arg, n, MAX_SAMPLE_SIZE))
    _memory.check_memory(arg, n, critical_sample_bytes(n), "fitting it",
                         lambda: critical_table_text(n))


def critical_table_text(n):
    return ("its critical direction table alone takes %s (6n^2 doubles)"
            % _memory.format_bytes(table_bytes(n)))
