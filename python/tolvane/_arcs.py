"""The exact fit of a sample: one library call, or, when it is long or a
Dask cluster shares it, the half-turn split into arcs of about equal work,
swept a task at a time (here, or on the cluster's workers) and joined in
order, which gives the one canonical table bit for bit whatever the split.
Between tasks a progress bar moves (tqdm, where installed)."""

import math

import numpy as np

from . import _input, _native

#: Seconds of one task, here or on a worker: between tasks Ctrl-C reaches
#: the wait and the bar moves.
TASK_SECONDS = 0.5

#: Fits estimated to take longer than this show their progress.
PROGRESS_SECONDS = 2.0

#: Steps of a long fit's bar here: each arc more costs a sort of the sample
#: at its start (a quarter more time in 19 arcs at n = 10^5), and Ctrl-C
#: ends the wait within a task anyway.
LOCAL_STEPS = 8

#: Fits estimated to take longer than this run where Ctrl-C can end the wait.
LONG_CALL_SECONDS = 0.1


def split_seconds(n):
    """Seconds that the library takes to place one split direction, as R
    estimates it."""
    return 1e-3 + 2.6e-7 * n


def sweep_arcs(x, y, splits, arcs, first, count, threads, mad=0):
    """The table rows of arcs first .. first + count - 1: a task of a
    cluster's worker, which imports it from the package installed there.
    ``mad`` is the library's number of the fit's MAD."""
    return _native.exact_arcs(x, y, splits, arcs, first, count, threads, True, mad)


def sweep_arcs_map(x, y, splits, arcs, first, count, threads, mad):
    """The map piece of arcs first .. first + count - 1 (the rows that can
    still be the map's, their numbers and the piece's summary): a task of a
    cluster's worker, which imports it from the package installed there."""
    return _native.exact_arcs_map(x, y, splits, arcs, first, count, threads, True, mad)


def exact_fit(x, y, threads, client, progress, mad="median", keep="table"):
    """The library's exact table, ratings and depth map of the sample, as
    one dictionary, with the MAD named by ``mad``; with keep="map" no table
    (``rows`` its row count), the arcs swept into map pieces and joined,
    here or on the cluster."""
    code = _input.MADS[mad]
    n = x.shape[0]
    workers = 1 if client is None else len(_check_workers(client))
    seconds = _input.fit_seconds(n, "all") / (workers * threads)
    bar = _progress_bar(progress, seconds)
    if client is None and bar is None and keep == "table":
        return _native.exact_sample(x, y, threads, seconds > LONG_CALL_SECONDS, code)
    slots = workers * threads
    calls = max(1, math.ceil(seconds / max(TASK_SECONDS, 20 * slots * split_seconds(n))))
    if client is None:
        calls = min(calls, LOCAL_STEPS)
    arcs = slots * calls
    splits = _native.exact_splits(x, y, arcs, code)
    firsts = range(1, arcs + 1, threads)
    task = sweep_arcs if keep == "table" else sweep_arcs_map
    if bar is not None:
        bar.reset(total=len(firsts))
    try:
        if client is None:
            pieces = []
            for first in firsts:
                pieces.append(task(x, y, splits, arcs, first, threads, threads, code))
                if bar is not None:
                    bar.update()
        else:
            pieces = _on_cluster(client, task, x, y, splits, arcs, firsts, threads, bar, code)
    finally:
        if bar is not None:
            bar.close()
    waits = seconds > LONG_CALL_SECONDS
    if keep == "map":
        return _join_map(x, y, pieces, threads, waits, client, progress, mad)
    table = np.asfortranarray(np.vstack(pieces))
    del pieces
    return _native.exact_join(x, y, table, threads, waits)


def _join_map(x, y, pieces, threads, waits, client, progress, mad):
    """The map, its index, the table's row count and the ratings from the
    pieces; where they cannot decide the map (it is the whole table, or the
    sample's rounding leaves no margin, as for points on a line given in
    decimals), the fit with its table, whose map is kept and table dropped."""
    out = _native.exact_join_map(
        x, y, np.concatenate([p[2] for p in pieces]),
        np.array([p[0].shape[0] for p in pieces], dtype=np.int32),
        np.asfortranarray(np.vstack([p[0] for p in pieces])),
        np.concatenate([p[1] for p in pieces]), threads, waits)
    if out is not None:
        return out
    del pieces
    out = exact_fit(x, y, threads, client, progress, mad)
    out["rows"] = out.pop("table").shape[0]
    return out


def _on_cluster(client, task, x, y, splits, arcs, firsts, threads, bar, mad):
    from distributed import as_completed
    shared = client.scatter([x, y, splits], broadcast=True)
    futures = [client.submit(task, *shared, arcs, first, threads, threads, mad, pure=False)
               for first in firsts]
    try:
        for _ in as_completed(futures):
            if bar is not None:
                bar.update()
        return client.gather(futures)
    except BaseException:
        # Ctrl-C or a worker's error: nothing more is swept
        client.cancel(futures)
        raise


def _check_workers(client):
    """The cluster's workers, once each has been seen to run this version
    of the package."""
    from . import __version__ as here

    def probe():
        try:
            import tolvane
        except ImportError as error:
            return "without the tolvane package (%s)" % error
        return tolvane.__version__

    found = client.run(probe)
    if not found:
        raise ValueError("client has no workers: start some before fitting on it")
    wrong = {worker: version for worker, version in found.items() if version != here}
    if wrong:
        raise ValueError("client has workers that cannot sweep for this tolvane %s: %s; install "
                         "the same version of tolvane where they run"
                         % (here, "; ".join("%s %s" % (worker, version if version.startswith(
                             "without") else "with tolvane " + version)
                                            for worker, version in sorted(wrong.items()))))
    return found


def _progress_bar(progress, seconds):
    """A tqdm bar for a long fit, None when none is shown (short work,
    progress=False, or no tqdm)."""
    if not progress or seconds <= PROGRESS_SECONDS:
        return None
    try:
        from tqdm.auto import tqdm
    except ImportError:
        return None
    return tqdm(desc="exact fit", unit="task", leave=False)
