"""The Python layer's cost per call: tolvane's fit, predict and regions
against the same library entries called bare through ctypes on the CMake build's
libTolvaneExact.so, side by side, for samples of several sizes.  ctypes
itself costs some microseconds a call (its column: an entry refusing a
sample of no points at once), so the layer's cost is tolvane - (bare - ctypes): what the package
adds (checks, arrays, the GIL released); it should stay about constant in n.
Timings on a busy machine move by several percent, which at n = 1000 and
beyond is more than the layer's cost.

    .venv/bin/python python/bench/overhead.py [path/to/libTolvaneExact.so]
"""

import ctypes
import os
import sys
import timeit

import numpy as np

import tolvane

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_LIBRARY = os.path.join(HERE, "..", "..", "build", "release", "libTolvaneExact.so")


def best_seconds(ours, theirs, budget=1.0):
    """The best per-call times of two calls, timed in turn (so that other
    work on the machine weighs on both alike), each timing over enough calls
    to last a few milliseconds."""
    number = max(1, timeit.Timer(theirs).autorange()[0] // 20)
    timers = [timeit.Timer(ours), timeit.Timer(theirs)]
    best = [float("inf"), float("inf")]
    spent, rounds = 0.0, 0
    while rounds < 5 or (spent < budget and rounds < 200):
        for k, timer in enumerate(timers):
            seconds = timer.timeit(number)
            spent += seconds
            best[k] = min(best[k], seconds / number)
        rounds += 1
    return best


class Bare:
    """tolvane_exact_sample and tolvane_exact_points through ctypes, with
    every array obtained beforehand."""

    def __init__(self, path, X):
        lib = ctypes.CDLL(path)
        self.sample_entry, self.points_entry = lib.tolvane_exact_sample, lib.tolvane_exact_points
        self.map_entry, self.regions_entry = lib.tolvane_exact_map, lib.tolvane_exact_regions
        self.n = ctypes.c_int32(X.shape[0])
        self.x, self.y = np.ascontiguousarray(X[:, 0]), np.ascontiguousarray(X[:, 1])
        n = X.shape[0]
        self.capacity = ctypes.c_int32(8 * n + 16)
        self.table = np.empty(14 * (8 * n + 16))
        self.outlyingness, self.depth = np.empty(n), np.empty(n)
        self.argmax = np.empty(n, dtype=np.int32)
        self.rows, self.exponent, self.status = ctypes.c_int32(), ctypes.c_int32(), ctypes.c_int32()
        self.one = ctypes.c_int32(1)
        self.mad = ctypes.c_int32(0)  # the median of the absolute deviations

    @staticmethod
    def pointer(array):
        return array.ctypes.data_as(ctypes.c_void_p)

    def sample(self):
        p = self.pointer
        self.sample_entry(p(self.x), p(self.y), ctypes.byref(self.n), ctypes.byref(self.mad),
                          ctypes.byref(self.one),
                          ctypes.byref(self.capacity), p(self.table), ctypes.byref(self.rows),
                          ctypes.byref(self.exponent), p(self.outlyingness), p(self.depth),
                          p(self.argmax), ctypes.byref(self.status))
        assert self.status.value == 0

    def depth_map(self):
        p = self.pointer
        rows = self.rows.value
        self.map, self.index = np.empty(14 * rows), np.empty(rows, dtype=np.int32)
        self.map_rows = ctypes.c_int32()
        self.map_entry(p(self.x), p(self.y), ctypes.byref(self.n), p(self.table),
                       ctypes.byref(self.rows), ctypes.byref(self.rows), p(self.map),
                       ctypes.byref(self.map_rows), p(self.index), ctypes.byref(self.status))
        assert self.status.value == 0

    def regions(self, levels, out):
        p = self.pointer
        count = ctypes.c_int32(levels.size)
        capacity = ctypes.c_int32(out[0].size)
        total = ctypes.c_int32()
        self.regions_entry(p(self.x), p(self.y), ctypes.byref(self.n), p(self.map),
                           ctypes.byref(self.map_rows), p(levels), ctypes.byref(count),
                           ctypes.byref(capacity), p(out[0]), p(out[1]), p(out[2]),
                           ctypes.byref(total), ctypes.byref(self.status))
        assert self.status.value == 0

    def points(self, Z, out):
        p = self.pointer
        count = ctypes.c_int32(Z.shape[1])
        self.points_entry(p(Z[0]), p(Z[1]), ctypes.byref(count), p(self.x), p(self.y),
                          ctypes.byref(self.n), p(self.map), ctypes.byref(self.map_rows),
                          ctypes.byref(self.one), p(out[0]), p(out[1]), p(out[2]),
                          ctypes.byref(self.status))


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_LIBRARY
    if not os.path.exists(path):
        sys.exit("no %s: build the library first (cmake --build build/release)" % path)
    rng = np.random.default_rng(7)
    print("%-24s %6s %13s %13s %9s %11s" % ("call", "n", "tolvane", "bare C", "ctypes", "layer"))
    for n in (10, 100, 1000, 4000):
        X = rng.normal(size=(n, 2))
        bare = Bare(path, X)
        fit = tolvane.fit(X)
        # a fit is the sample entry, then the map entry
        rows = [("fit", lambda: tolvane.fit(X), lambda: (bare.sample(), bare.depth_map()))]
        bare.sample()
        bare.depth_map()
        levels = np.array([0.2, 0.4, 0.6])
        room = levels.size * (2 * bare.map_rows.value + 2)
        vertices = (np.empty(room), np.empty(room), np.empty(levels.size, dtype=np.int32))
        rows.append(("regions, 3 levels", lambda: fit.regions(levels=levels),
                     lambda: bare.regions(levels, vertices)))
        for m in (1, 1000):
            Z = rng.normal(size=(m, 2))
            columns = np.ascontiguousarray(Z.T)
            out = (np.empty(m), np.empty(m), np.empty(m, dtype=np.int32))
            arg = Z[0] if m == 1 else Z
            rows.append(("predict, %d point%s" % (m, "" if m == 1 else "s"),
                         lambda arg=arg: fit.predict(arg),
                         lambda columns=columns, out=out: bare.points(columns, out)))
        # ctypes' own cost: a call that the entry refuses at once (n = 0)
        nothing = Bare(path, X[:0])
        nothing.map, nothing.map_rows = bare.map, bare.map_rows
        empty = (np.empty((2, 0)), (np.empty(0), np.empty(0), np.empty(0, dtype=np.int32)))
        for name, ours, theirs in rows:
            a, b = best_seconds(ours, theirs)
            c = best_seconds(lambda: None, lambda: nothing.points(*empty))[1]
            print("%-24s %6d %10.1f us %10.1f us %6.1f us %8.1f us"
                  % (name, n, a * 1e6, b * 1e6, c * 1e6, (a - b + c) * 1e6))
    n, m = 272, 10 ** 6
    X, Z = rng.normal(size=(n, 2)), rng.normal(size=(m, 2))
    fit = tolvane.fit(X)
    bare = Bare(path, X)
    bare.sample()
    bare.depth_map()
    columns = np.ascontiguousarray(Z.T)
    out = (np.empty(m), np.empty(m), np.empty(m, dtype=np.int32))
    a, b = best_seconds(lambda: fit.predict(Z), lambda: bare.points(columns, out), budget=8.0)
    print("%-24s %6d %11.3f s  %11.3f s  %20.1f ms" % ("predict, 10^6 points", n, a, b,
                                                         (a - b) * 1e3))


if __name__ == "__main__":
    main()
