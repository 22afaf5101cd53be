"""Long library calls: other Python threads run meanwhile (the GIL is
released), and Ctrl-C ends the wait for a fit or a prediction long before
the work would have ended."""

import signal
import subprocess
import sys
import threading
import time

import numpy as np
import pytest

import tolvane

# Each child starts work that takes many seconds (an exact fit of the
# largest sample of the critical directions' size, 4 10^6 further points, a
# critical fit of 1500 points, 5000 points against a critical table), says
# so, and is interrupted 0.3 s later.
LONG_WORK = {
    "exact fit": "tolvane.fit(rng.normal(size=(11585, 2)))",
    "prediction": "fit = tolvane.fit(rng.normal(size=(2000, 2)))\n"
                  "points = rng.normal(size=(4000000, 2))\n"
                  "print('started', flush=True)\nfit.predict(points)",
    "critical fit": "tolvane.fit(rng.normal(size=(1500, 2)), directions='critical')",
    "critical prediction": "fit = tolvane.fit(rng.normal(size=(300, 2)), directions='critical')\n"
                           "points = rng.normal(size=(5000, 2))\n"
                           "print('started', flush=True)\nfit.predict(points)",
}

CHILD = """
import numpy as np, tolvane
rng = np.random.default_rng(5)
try:
{work}
except KeyboardInterrupt:
    print('interrupted', flush=True)
"""


@pytest.mark.parametrize("name", list(LONG_WORK))
def test_ctrl_c_ends_the_wait(name, tmp_path):
    work = LONG_WORK[name]
    if "started" not in work:
        work = "print('started', flush=True)\n" + work
    script = CHILD.format(work="\n".join("    " + line for line in work.splitlines()))
    # Away from the source tree, whose tolvane/ has no compiled layer.
    child = subprocess.Popen([sys.executable, "-c", script], stdout=subprocess.PIPE, text=True,
                             cwd=tmp_path)
    try:
        assert child.stdout.readline().strip() == "started"
        time.sleep(0.3)
        child.send_signal(signal.SIGINT)
        sent = time.monotonic()
        # The work itself takes over five seconds on any machine this runs on.
        output, _ = child.communicate(timeout=60)
        waited = time.monotonic() - sent
    finally:
        child.kill()
    assert output.strip() == "interrupted"
    assert waited < 2.0, "the interrupt took %.1f s" % waited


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
