"""The exact fit of one process against the same fit on a Dask LocalCluster
of two worker processes (one thread each) and against a local fit in arcs
with its progress bar: seconds side by side, best of a few runs, and
whether the tables agree bit for bit.

    python bench/arcs.py [n ...]      # default: 1000 100000
"""

import sys
import time

import numpy as np

import tolvane


def best(call, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        result = call()
        times.append(time.perf_counter() - start)
    return min(times), result


def main(sizes):
    from distributed import Client, LocalCluster
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                      dashboard_address=None) as cluster, Client(cluster) as client:
        print("%8s %12s %14s %16s %s" % ("n", "one process", "2 dask workers", "local in arcs",
                                         "same bits"))
        for n in sizes:
            sample = np.random.default_rng(2).normal(size=(n, 2))
            runs = 3 if n <= 20000 else 1
            one, serial = best(lambda: tolvane.fit(sample, progress=False), runs)
            two, shared = best(lambda: tolvane.fit(sample, client=client), runs)
            arcs, shown = best(lambda: tolvane.fit(sample, progress=True), runs)
            same = all(np.array_equal(serial._table, other._table) and
                       np.array_equal(serial.depth, other.depth) for other in (shared, shown))
            print("%8d %10.3f s %12.3f s %14.3f s %s" % (n, one, two, arcs, same))


if __name__ == "__main__":
    main([int(a) for a in sys.argv[1:]] or [1000, 100000])
