"""Memory, worked out before any native call, as the R package does it.

The four routines end the process when they cannot obtain their working
storage, so no call may start that would not fit: not in the memory
available, and not in this process's address space when it is limited
(ulimit -v).
"""

from ._errors import MemoryLimitError

_settings = {"memory_limit": None}


def set_memory_limit(limit):
    """Sets the bytes of memory tolvane may assume available.

    A fit or prediction whose estimated memory exceeds the limit raises
    MemoryLimitError before any library call.

    Parameters
    ----------
    limit : float or None
        Bytes (``math.inf`` for no limit), or None to ask Linux.

    Returns
    -------
    float or None
        The previous limit.
    """
    if limit is not None:
        if isinstance(limit, bool) or not isinstance(limit, (int, float)) or not limit > 0:
            raise ValueError("the memory limit must be a positive number of bytes "
                             "(or math.inf, or None), not %r" % (limit,))
        limit = float(limit)
    previous = _settings["memory_limit"]
    _settings["memory_limit"] = limit
    return previous


def _read_lines(path):
    try:
        with open(path, encoding="ascii", errors="replace") as handle:
            return handle.read().splitlines()
    except OSError:
        return []


def _number(text):
    try:
        return float(text)
    except ValueError:
        return None


def available_memory():
    """Bytes the process may still use: the limit set, otherwise what Linux
    reports as available, bounded by the control group's limit; inf where
    neither is known."""
    if _settings["memory_limit"] is not None:
        return _settings["memory_limit"]
    available = float("inf")
    for line in _read_lines("/proc/meminfo"):
        if line.startswith("MemAvailable:"):
            available = 1024 * float("".join(c for c in line if c.isdigit()))
    cgroup_max = _read_lines("/sys/fs/cgroup/memory.max")
    cgroup_used = _read_lines("/sys/fs/cgroup/memory.current")
    if len(cgroup_max) == 1 and len(cgroup_used) == 1:
        most, used = _number(cgroup_max[0]), _number(cgroup_used[0])
        if most is not None and used is not None:
            available = min(available, most - used)
    return available


def address_space():
    """(limit, size, left) of this process's address space, in bytes; all
    inf where there is no limit or Linux does not say."""
    unlimited = (float("inf"), float("nan"), float("inf"))
    lines = [line for line in _read_lines("/proc/self/limits")
             if line.startswith("Max address space")]
    if len(lines) != 1:
        return unlimited
    limit = _number(lines[0][len("Max address space"):].split()[0])
    if limit is None:
        return unlimited
    status = [line for line in _read_lines("/proc/self/status") if line.startswith("VmSize:")]
    if len(status) != 1:
        return unlimited
    size = 1024 * float("".join(c for c in status[0] if c.isdigit()))
    return (limit, size, limit - size)


def slack_bytes(needed):
    """What the interpreter and the heap take around a call beyond its arrays,
    allowed for with room to spare where running short ends the process."""
    return 8e6 + 0.02 * needed


def format_bytes(count):
    if count == float("inf"):
        return "unlimited"
    units = ("bytes", "kB", "MB", "GB", "TB")
    power = 0
    while power < len(units) - 1 and count >= 1000 ** (power + 1):
        power += 1
    return "%.3g %s" % (count / 1000 ** power, units[power])


#: Work below this is not checked: less than the slack allowed for the
#: interpreter itself, and reading the limits from /proc costs more than the
#: call.
CHECK_FLOOR = 1 << 24


def check_memory(arg, n, needed, doing, what_table):
    """Refuses work of `needed` bytes, raising MemoryLimitError that names
    `arg`, when it does not fit in the address space left or in the memory
    available.  `what_table()` says what the table alone takes, for the
    critical directions' table (None for the exact depth)."""
    if needed < CHECK_FLOOR and _settings["memory_limit"] is None:
        return
    limit, size, left = address_space()
    per_process = needed + slack_bytes(needed)
    if per_process > left:
        raise MemoryLimitError(
            "%s has %d points: %s needs about %s of address space, but only %s is left under "
            "the limit of %s (ulimit -v), of which this process uses %s"
            % (arg, n, doing, format_bytes(per_process), format_bytes(max(left, 0)),
               format_bytes(limit), format_bytes(size)))
    available = available_memory()
    if needed > available:
        table = "" if what_table is None else what_table() + " and "
        raise MemoryLimitError("%s has %d points: %s%s needs about %s, more than the %s available"
                               % (arg, n, table, doing, format_bytes(needed),
                                  format_bytes(available)))
