"""The package's own exception."""


class MemoryLimitError(MemoryError, ValueError):
    """A fit or prediction that would need more memory than is available.

    Raised before any library call, from the same estimate as the R package's;
    a MemoryError, and a ValueError since the argument's size is at fault.
    """
