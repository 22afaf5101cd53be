"""A Fit's parts checked as one.  The library reads the sample's columns, the
exact table and its depth map as fit() made them together; a Fit unpickled,
or one whose parts were replaced or made writeable, is checked again before
anything reads it, as the R package checks an altered fit: the parts' types
and sizes here, the table against the sample by the library's
tolvane_exact_check, and the map made again from the table.  A check
passed is sealed with the very objects checked, read-only, so that further
calls cost a comparison of identities."""

import numpy as np

from . import _native
from ._input import MADS
from ._status import NO_MEMORY

# What the library reads and the results come from, of either kind of fit.
PARTS = ("directions", "mad", "n", "threads", "exponent", "_x", "_y", "depth", "outlyingness",
         "_table", "_map", "_map_index", "_frame", "_argmax", "_columns", "keep", "rows")


def _parts(fit):
    return tuple(fit.__dict__.get(name) for name in PARTS)


def _arrays(parts):
    for part in parts:
        if isinstance(part, tuple):
            yield from (a for a in part if isinstance(a, np.ndarray))
        elif isinstance(part, np.ndarray):
            yield part


def check(fit):
    """Refuses, with a ValueError, a fit whose parts are not those fit() made
    together; those last checked, unchanged and still read-only, pass at once."""
    parts = _parts(fit)
    sealed = fit.__dict__.get("_seal")
    if sealed is not None and all(a is b for a, b in zip(sealed, parts)) and \
            not any(a.flags.writeable for a in _arrays(parts)):
        return
    _verify(fit)
    seal(fit)


def seal(fit):
    """Marks the fit's parts as checked (fit() makes them checked), read-only."""
    parts = _parts(fit)
    for array in _arrays(parts):
        array.flags.writeable = False
    fit.__dict__["_seal"] = parts


def state(fit):
    """What pickling keeps of a fit: its attributes but the seal."""
    kept = dict(fit.__dict__)
    kept.pop("_seal", None)
    return kept


def _altered(what):
    raise ValueError("the Fit has been altered: %s; fit the sample again with tolvane.fit()"
                     % what)


def _is_vector(value, length, kind):
    return isinstance(value, np.ndarray) and value.dtype.kind == kind and value.ndim == 1 \
        and value.shape[0] == length


def _is_table(value, least):
    return isinstance(value, np.ndarray) and value.dtype == np.float64 and value.ndim == 2 \
        and value.shape[1] == _native.exact_columns and value.shape[0] >= least \
        and bool(np.isfinite(value).all())


def _verify(fit):
    d = fit.__dict__
    directions, n = d.get("directions"), d.get("n")
    if directions not in ("all", "critical"):
        _altered("its directions must be \"all\" or \"critical\", not %r" % (directions,))
    if isinstance(n, bool) or not isinstance(n, (int, np.integer)) or n < 1:
        _altered("its size n must be a whole number from 1, not %r" % (n,))
    threads = d.get("threads")
    if isinstance(threads, bool) or not isinstance(threads, (int, np.integer)) or \
            not 1 <= threads < 2 ** 31:
        _altered("its threads must be a whole number from 1, not %r" % (threads,))
    x, y = d.get("_x"), d.get("_y")
    if not (_is_vector(x, n, "f") and _is_vector(y, n, "f") and x.dtype == y.dtype == np.float64
            and np.isfinite(x).all() and np.isfinite(y).all()):
        _altered("its sample must be %d finite float64 coordinates in each of _x and _y" % n)
    for name in ("depth", "outlyingness"):
        if not (_is_vector(d.get(name), n, "f") and d[name].dtype == np.float64):
            _altered("its %s must hold %d float64 values" % (name, n))
    if directions == "critical":
        if d.get("mad") is not None:
            _altered("its mad must be None: a fit over the critical directions takes the median")
        columns = d.get("_columns")
        rows = 2 * n * n
        if not (isinstance(columns, tuple) and len(columns) == 3 and all(
                _is_vector(c, rows, "f") and c.dtype == np.float64 for c in columns)):
            _altered("its critical table must be 3 columns of 2n^2 = %d float64 values" % rows)
        return
    _verify_exact(d, x, y, n)


def _verify_exact(d, x, y, n):
    # a fit pickled before fits kept their MAD took the median
    mad = d.setdefault("mad", "median")
    if not (isinstance(mad, str) and mad in MADS):
        _altered("its mad must be \"median\" or \"high_breakdown\", not %r" % (mad,))
    if d.get("keep", "table") == "map":
        _verify_map_only(d, x, y, n, mad)
        return
    table, exponent = d.get("_table"), d.get("exponent")
    if not _is_table(table, 2):
        _altered("its exact table must be a finite float64 array of 14 columns and 2 rows or "
                 "more")
    if isinstance(exponent, bool) or not isinstance(exponent, (int, np.integer)):
        _altered("its exponent must be the whole number of its table's frame")
    argmax = d.get("_argmax")
    if not (_is_vector(argmax, n, "i") and np.all((argmax >= 1) & (argmax <= table.shape[0]))):
        _altered("its _argmax must hold %d row numbers of its exact table" % n)
    kept_map, kept_index = d.get("_map"), d.get("_map_index")
    if not (_is_table(kept_map, 1) and isinstance(kept_index, np.ndarray)):
        _altered("its depth map must be a finite float64 array of 14 columns with its row "
                 "numbers in the table")
    try:
        _native.exact_check(x, y, table, MADS[mad])
        made_map, made_index = _native.exact_map(x, y, table)
    except _native.StatusError as error:
        status = error.args[0]
        if status == NO_MEMORY:
            raise MemoryError("the Fit's check of its exact table could not obtain its working "
                              "memory") from None
        _altered("it " + _native.exact_describe(status))
    if not (np.array_equal(made_map, kept_map) and np.array_equal(made_index, kept_index)):
        _altered("its depth map is not the map of its exact table")
    # a fit pickled before fits kept their frame finds it afresh
    frame = d.get("_frame")
    if frame is not None and not (isinstance(frame, np.ndarray) and np.array_equal(
            frame, _native.exact_frame(x, y))):
        _altered("its frame is not the frame of its sample")


def _verify_map_only(d, x, y, n, mad):
    """A fit that kept only its depth map: its parts' form, then the map made
    again from the sample (as the check of a table sweeps it again) and
    compared."""
    from . import _arcs
    if d.get("keep") != "map" or d.get("_table") is not None:
        _altered("it keeps only its depth map but holds a table")
    rows, exponent = d.get("rows"), d.get("exponent")
    if isinstance(rows, bool) or not isinstance(rows, (int, np.integer)) or rows < 1:
        _altered("its rows must be the whole number of rows of its exact table")
    if isinstance(exponent, bool) or not isinstance(exponent, (int, np.integer)):
        _altered("its exponent must be the whole number of its table's frame")
    argmax, kept_map, kept_index = d.get("_argmax"), d.get("_map"), d.get("_map_index")
    if not (_is_vector(argmax, n, "i") and np.all((argmax >= 1) & (argmax <= rows))):
        _altered("its _argmax must hold %d row numbers of its exact table" % n)
    if not (_is_table(kept_map, 1) and _is_vector(kept_index, kept_map.shape[0], "i")):
        _altered("its depth map must be a finite float64 array of 14 columns with its row "
                 "numbers in the table")
    try:
        made = _arcs.exact_fit(x, y, d.get("threads"), None, False, mad, "map")
    except _native.StatusError as error:
        status = error.args[0]
        if status == NO_MEMORY:
            raise MemoryError("the Fit's check of its depth map could not obtain its working "
                              "memory") from None
        _altered("it " + _native.exact_describe(status))
    if not (np.array_equal(made["map"], kept_map) and np.array_equal(made["map_index"],
                                                                     kept_index)
            and made["rows"] == rows):
        _altered("its depth map is not the map of its sample")
    frame = d.get("_frame")
    if not (isinstance(frame, np.ndarray) and np.array_equal(frame, made["frame"])):
        _altered("its frame is not the frame of its sample")
