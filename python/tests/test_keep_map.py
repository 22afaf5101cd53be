"""A fit that keeps only its depth map (keep="map") gives what the whole fit
gives: the sample's ratings, further points, regions, the median and the
bagplot bit for bit, on generic, tied and degenerate samples, on 1 and 8
threads and on a Dask cluster; pickled, it reloads; what needs the table
says so."""

import pickle

import numpy as np
import pytest

import tolvane
from tolvane import _arcs, _input
from samples import further_points, make


def same(a, b):
    """Arrays, or objects whose attributes are arrays and numbers, bit for bit."""
    if isinstance(a, (list, tuple)):
        return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    if isinstance(a, np.ndarray):
        return a.dtype == b.dtype and np.array_equal(a, b, equal_nan=a.dtype.kind == "f")
    if hasattr(a, "__dict__"):
        keys = [k for k in vars(a) if not k.startswith("_")]
        return keys == [k for k in vars(b) if not k.startswith("_")] and \
            all(same(getattr(a, k), getattr(b, k)) for k in keys)
    return a == b or (a != a and b != b)


def expect_as_whole(kept, whole):
    assert kept.keep == "map" and kept._table is None
    assert kept.rows == whole._table.shape[0]
    for part in ("depth", "outlyingness", "_argmax", "_map", "_map_index", "_frame"):
        assert same(getattr(kept, part), getattr(whole, part)), part
    assert kept.exponent == whole.exponent
    points = further_points(whole.sample, 7)
    assert same(kept.predict(points), whole.predict(points))
    assert same(kept.predict(points, what="outlyingness"),
                whole.predict(points, what="outlyingness"))
    if whole.depth.max() > 0:
        levels = [whole.depth.max() / 4, whole.depth.max() / 2, whole.depth.max()]
        assert same(kept.regions(levels=levels), whole.regions(levels=levels))
        assert same(kept.median(), whole.median())
        assert same(kept.bagplot(), whole.bagplot())


@pytest.mark.filterwarnings("ignore::RuntimeWarning")
@pytest.mark.parametrize("family, n", [("gaussian", 1500), ("integer_grid", 400),
                                       ("duplicates", 300), ("line_majority", 200),
                                       ("collinear", 12), ("nearly_collinear", 60),
                                       ("gaussian", 3)])
def test_a_map_only_fit_gives_the_whole_fits_bits(family, n):
    sample = make(family, n, 29)
    whole = tolvane.fit(sample)
    for threads in (1, 8):
        expect_as_whole(tolvane.fit(sample, keep="map", threads=threads), whole)
    if n >= 3:
        expect_as_whole(tolvane.fit(sample, keep="map", mad="high_breakdown"),
                        tolvane.fit(sample, mad="high_breakdown"))


def test_a_pickled_map_only_fit_reloads_and_is_checked():
    sample = make("gaussian", 800, 5)
    kept = tolvane.fit(sample, keep="map")
    back = pickle.loads(pickle.dumps(kept))
    points = further_points(sample, 3)
    assert same(back.predict(points), kept.predict(points))
    assert same(back.median(), kept.median())
    state = kept.__getstate__()
    moved = dict(state, _map=state["_map"].copy())
    moved["_map"][1, 3] += 1e-3
    with pytest.raises(ValueError, match="its depth map is not the map of its sample"):
        pickle.loads(pickle.dumps(kept)).__setstate__(moved)
    with pytest.raises(ValueError, match="its rows must be the whole number"):
        pickle.loads(pickle.dumps(kept)).__setstate__(dict(state, rows=0))


def test_what_needs_the_table_says_so():
    kept = tolvane.fit(make("gaussian", 50, 2), keep="map")
    with pytest.raises(ValueError, match="the table is not kept: this fit kept only its depth "
                                         "map"):
        kept.table
    assert "kept, its depth map" in repr(kept)
    with pytest.raises(ValueError, match="keep must be \"table\" or \"map\""):
        tolvane.fit(make("gaussian", 5, 2), keep="rows")
    with pytest.raises(ValueError, match="keeps only the exact fit's depth map"):
        tolvane.fit(make("gaussian", 5, 2), directions="critical", keep="map")


def test_a_map_only_fit_on_two_dask_workers_is_the_fit_of_one_process(monkeypatch):
    distributed = pytest.importorskip("distributed")
    cluster = distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                       dashboard_address=None)
    client = distributed.Client(cluster)
    try:
        for family, n in (("gaussian", 3000), ("duplicates", 400)):
            sample = make(family, n, 3)
            here = tolvane.fit(sample, keep="map")
            # several tasks a worker, as a long fit has
            monkeypatch.setattr(_arcs, "TASK_SECONDS", _input.fit_seconds(n, "all") / 40)
            monkeypatch.setattr(_arcs, "split_seconds", lambda n: 0.0)
            shared = tolvane.fit(sample, keep="map", client=client, threads=2)
            monkeypatch.undo()
            expect_as_whole(shared, tolvane.fit(sample))
            assert same(shared._map_index, here._map_index)
    finally:
        client.close()
        cluster.close()
