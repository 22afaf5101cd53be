"""The exact library's statuses, worded for the argument at fault as the R
package words them (R/exact.R)."""

import contextlib

from . import _native

# Values of the entries' status, as tolvane_exact.h numbers them.
NO_MEMORY, BAD_RANGE, BAD_TABLE = 2, 5, 6


@contextlib.contextmanager
def worded(arg, n, doing):
    """Turns a StatusError of the calls within into MemoryError or ValueError
    that say which argument and why."""
    try:
        yield
    except _native.StatusError as error:
        status, entry = error.args
        raise _exception(status, entry, arg, n, doing) from None


def _exception(status, entry, arg, n, doing):
    if status == NO_MEMORY:
        what = "its depth map" if entry == "tolvane_exact_map" else "the exact library"
        return MemoryError("%s has %d points: %s could not obtain its working memory"
                           % (arg, n, what))
    if status == BAD_RANGE and entry == "tolvane_exact_sample":
        return ValueError("%s has nonzero coordinates that span more than about 2^698 (%.3g "
                          "times): no one power-of-two scale brings them into the range where "
                          "the exact depth's arithmetic is exact" % (arg, 2.0 ** 698))
    if status == BAD_RANGE and entry == "tolvane_exact_points":
        return ValueError("%s has coordinates too close to 0 beside the sample's (below about "
                          "2^-960 times its smallest nonzero coordinate) for the exact depth to "
                          "rate them exactly; 0 itself is fine" % arg)
    why = ("its table is not the exact table of its sample" if status == BAD_TABLE
           else "the library refused it (status %d from %s)" % (status, entry))
    return ValueError("%s has %d points: %s: %s" % (arg, n, doing, why))
