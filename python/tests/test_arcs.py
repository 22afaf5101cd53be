"""The exact fit in arcs: on a Dask cluster of two worker processes and
here with a progress bar, the same bits as one library call; workers
without the package, or with another version, refused by name."""

import sys

import numpy as np
import pytest

import tolvane
from tolvane import _arcs, _input
from samples import make


@pytest.fixture(scope="module")
def client():
    distributed = pytest.importorskip("distributed")
    cluster = distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                       dashboard_address=None)
    client = distributed.Client(cluster)
    yield client
    client.close()
    cluster.close()


def same_fit(one, other):
    return all(np.array_equal(a, b) for a, b in (
        (one._table, other._table), (one.depth, other.depth), (one._map, other._map),
        (one.outlyingness, other.outlyingness), (one._argmax, other._argmax))) and \
        one.exponent == other.exponent


@pytest.mark.parametrize("family, n", [("gaussian", 3000), ("duplicates", 400),
                                       ("line_majority", 300)])
def test_a_fit_on_two_dask_workers_is_the_fit_of_one_process(client, monkeypatch, family, n):
    sample = make(family, n, 3)
    one = tolvane.fit(sample)
    # several tasks a worker, as a long fit has
    monkeypatch.setattr(_arcs, "TASK_SECONDS", _input.fit_seconds(n, "all") / 40)
    monkeypatch.setattr(_arcs, "split_seconds", lambda n: 0.0)
    shared = tolvane.fit(sample, client=client, threads=2)
    assert same_fit(one, shared)


def test_workers_without_the_package_or_with_another_one_are_refused(client, monkeypatch):
    sample = make("gaussian", 50, 1)
    monkeypatch.setattr(tolvane, "__version__", "0.0.0-elsewhere")
    with pytest.raises(ValueError, match="client has workers that cannot sweep for this tolvane "
                                         "0.0.0-elsewhere: .* with tolvane "):
        tolvane.fit(sample, client=client)
    monkeypatch.undo()

    def hide():
        import sys
        sys.modules["tolvane-hidden"] = sys.modules.pop("tolvane", None)
        sys.modules["tolvane"] = None  # import tolvane raises ImportError

    def restore():
        import sys
        hidden = sys.modules.pop("tolvane-hidden")
        if hidden is None:
            del sys.modules["tolvane"]
        else:
            sys.modules["tolvane"] = hidden

    client.run(hide)
    try:
        with pytest.raises(ValueError, match="without the tolvane package"):
            tolvane.fit(sample, client=client)
    finally:
        client.run(restore)
    assert same_fit(tolvane.fit(sample, client=client), tolvane.fit(sample))
    with pytest.raises(ValueError, match="client spreads the exact fit"):
        tolvane.fit(sample, directions="critical", client=client)
    with pytest.raises(TypeError, match="client must be a dask.distributed Client, not 2"):
        tolvane.fit(sample, client=2)


def test_a_long_fit_shows_its_progress_and_keeps_its_bits(monkeypatch, capsys):
    pytest.importorskip("tqdm")
    sample = make("heavy_tailed", 2000, 4)
    monkeypatch.setattr(_arcs, "PROGRESS_SECONDS", 0.0)
    monkeypatch.setattr(_arcs, "TASK_SECONDS", 1e-3)
    shown = tolvane.fit(sample, progress=True, threads=2)
    assert "exact fit" in capsys.readouterr().err
    quiet = tolvane.fit(sample, progress=False)
    assert capsys.readouterr().err == ""
    assert same_fit(shown, quiet)
