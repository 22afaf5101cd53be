"""Long library calls: other Python threads run meanwhile (the GIL is
released), and Ctrl-C ends the wait for a fit or a prediction long before
the work would have ended.  The work is sized from measurements made here,
and every verdict compares with the measured time of the work itself, so
that none depends on the machine's speed or load."""

import signal
import subprocess
import sys
import threading
import time

import numpy as np
import pytest

import tolvane

# Each child makes work of a size (an exact fit, further points against an
# exact fit, a critical fit, further points against a critical fit), doubles
# the size from the one given until one run, measured there, lasts a second
# or more, says how long that run took, and runs the work again, to be
# interrupted a quarter of the way through.
LONG_WORK = {
    "exact fit": ("2000", "sample = rng.normal(size=(size, 2))",
                  "tolvane.fit(sample)"),
    "prediction": ("100000", "points = rng.normal(size=(size, 2))",
                   "fit.predict(points)"),
    "exact fit on a Dask cluster": (
        "20000", "sample = rng.normal(size=(size, 2)); client = client or dask_client()",
        "tolvane.fit(sample, client=client)"),
    "critical fit": ("200", "sample = rng.normal(size=(size, 2))",
                     "tolvane.fit(sample, directions='critical')"),
    "critical prediction": ("1000", "points = rng.normal(size=(size, 2))",
                            "critical.predict(points)"),
}

# A child started from a shell's background job inherits SIGINT ignored,
# and Python then raises no KeyboardInterrupt: the child takes Ctrl-C back.
CHILD = """
import signal
signal.signal(signal.SIGINT, signal.default_int_handler)
import time, numpy as np, tolvane
rng = np.random.default_rng(5)
fit = tolvane.fit(rng.normal(size=(2000, 2)))
critical = tolvane.fit(rng.normal(size=(300, 2)), directions='critical')
client = None
def dask_client():
    from distributed import Client, LocalCluster
    return Client(LocalCluster(n_workers=2, threads_per_worker=1, dashboard_address=None))
size = {size}
while True:
    {make}
    start = time.perf_counter()
    {work}
    took = time.perf_counter() - start
    if took >= 1.0:
        break
    size *= 2
print('started', took, flush=True)
start = time.perf_counter()
try:
    {work}
    print('finished', flush=True)
except KeyboardInterrupt:
    print('interrupted', time.perf_counter() - start, flush=True)
"""


@pytest.mark.parametrize("name", list(LONG_WORK))
def test_ctrl_c_ends_the_wait(name, tmp_path):
    if "Dask" in name:
        pytest.importorskip("distributed")
    size, make, work = LONG_WORK[name]
    script = CHILD.format(size=size, make=make, work=work)
    # Away from the source tree, whose tolvane/ has no compiled layer.
    child = subprocess.Popen([sys.executable, "-c", script], stdout=subprocess.PIPE, text=True,
                             cwd=tmp_path)
    try:
        said, took = child.stdout.readline().split()
        assert said == "started"
        took = float(took)
        time.sleep(took / 4)
        child.send_signal(signal.SIGINT)
        # The timeout only ends a child that hangs.
        output, _ = child.communicate(timeout=600)
    finally:
        child.kill()
    # Interrupted a quarter of the way through work measured to last `took`,
    # the wait ends long before the work would have: by half of that time.
    said, *stopped = output.split()
    assert said == "interrupted"
    assert float(stopped[0]) < took / 2, "interrupted after %s s of work measured at %.2f s" % (
        stopped[0], took)


def _sample_whose_fit_lasts(seconds):
    """A sample whose exact fit, measured here, lasts at least ``seconds``:
    the work is sized on this machine, whatever its speed or load."""
    rng = np.random.default_rng(2)
    n = 1000
    while True:
        sample = rng.normal(size=(n, 2))
        start = time.perf_counter()
        tolvane.fit(sample)
        took = time.perf_counter() - start
        if took >= seconds:
            return sample
        n = int(n * min(8.0, max(2.0, 1.5 * seconds / max(took, 1e-3))))


def test_other_threads_run_during_a_fit():
    sample = _sample_whose_fit_lasts(0.5)
    span = {}

    def work():
        span["start"] = time.perf_counter()
        tolvane.fit(sample)
        span["end"] = time.perf_counter()

    worker = threading.Thread(target=work)
    wakeups = []
    worker.start()
    while worker.is_alive():
        wakeups.append(time.perf_counter())
        time.sleep(0.001)
    worker.join()
    # Held through the library call, the GIL would leave this thread one
    # gap as long as the call itself, most of the fit; released, the gaps
    # are the sleeps and the scheduler's, far shorter than the fit however
    # fast or loaded the machine.
    during = [t for t in wakeups if span["start"] <= t <= span["end"]]
    duration = span["end"] - span["start"]
    edges = [span["start"]] + during + [span["end"]]
    longest_gap = max(b - a for a, b in zip(edges, edges[1:]))
    assert len(during) >= 5
    assert longest_gap < duration / 4, "a gap of %.3f s in a fit of %.3f s" % (longest_gap, duration)
