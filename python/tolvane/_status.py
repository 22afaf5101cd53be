"""The exact library's statuses in its own words, after the name of the
argument at fault."""

import contextlib

from . import _native

# The status of working storage the library could not obtain, as
# tolvane_exact.h numbers it: a MemoryError rather than a ValueError.
NO_MEMORY = 2


@contextlib.contextmanager
def worded(arg):
    """Turns a StatusError of the calls within into a MemoryError or
    ValueError that names the argument and says why, as the library does."""
    try:
        yield
    except _native.StatusError as error:
        status = error.args[0]
        text = "%s %s" % (arg, _native.exact_describe(status))
        raise (MemoryError if status == NO_MEMORY else ValueError)(text) from None
