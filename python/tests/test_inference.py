"""The bootstrap regions of the median and the Stahel-Donoho location and
the depth tests: against fits of the library's resamples, a complete
enumeration by hand, and the same bits on any number of threads."""

import itertools
import warnings

import numpy as np
import pytest

import tolvane
from tolvane import _native
from samples import make

SAMPLE = np.array([[0, 1], [1, 0], [2, 2], [3, 3], [1, 4], [2, 1], [4, 2], [0, 3], [3, 0],
                   [2, 2], [1, 2], [5, 4]], dtype=float)


def test_the_median_region_rests_on_exact_fits_of_the_librarys_resamples():
    fit = tolvane.fit(SAMPLE)
    region = fit.median_region(level=0.8, B=40, seed=9)
    again = fit.median_region(level=0.8, B=40, seed=9, threads=2)
    assert np.array_equal(region.region, again.region)
    assert np.array_equal(region.locations, again.locations, equal_nan=True)
    indices = _native.exact_draws(12, 12, 40, True, 9)
    for b in (0, 16, 39):
        expected = tolvane.fit(SAMPLE[indices[b] - 1]).median().location
        assert np.array_equal(region.locations[b], expected)
    kept = region.locations[~np.isnan(region.locations).any(axis=1)]
    assert np.mean(tolvane.fit(kept).predict(kept) >= region.depth) >= 0.8
    assert region.region.shape[1] == 2 and "80% bootstrap region" in repr(region)


@pytest.mark.parametrize("weight", ["sde", "depth"])
def test_the_stahel_donoho_bootstrap_rests_on_exact_estimates_of_the_resamples(weight):
    # duplicated points, and resamples that repeat them further
    sample = np.vstack([SAMPLE, [[2, 3], [3, 1], [1, 3], [4, 0]]])
    fit = tolvane.fit(sample)
    region = fit.median_region(level=0.8, B=30, seed=4, estimator="stahel_donoho", weight=weight)
    again = fit.median_region(level=0.8, B=30, seed=4, threads=2, estimator="stahel_donoho",
                              weight=weight)
    for part in ("region", "locations", "scatters", "intervals"):
        assert np.array_equal(getattr(region, part), getattr(again, part), equal_nan=True)
    indices = _native.exact_draws(16, 16, 30, True, 4)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", RuntimeWarning)
        for b in (0, 11, 29):
            estimate = tolvane.fit(sample[indices[b] - 1]).stahel_donoho(weight)
            assert np.array_equal(region.locations[b], estimate.center)
            expected = estimate.cov.ravel()[[0, 1, 3]]
            assert np.array_equal(region.scatters[b],
                                  np.full(3, np.nan) if estimate.singular else expected,
                                  equal_nan=True)
        assert np.array_equal(region.center, fit.stahel_donoho(weight).center)
    kept = region.scatters[~np.isnan(region.scatters).any(axis=1)]
    np.testing.assert_allclose(region.intervals, np.quantile(kept, [0.1, 0.9], axis=0).T,
                               rtol=1e-14)
    located = region.locations[~np.isnan(region.locations).any(axis=1)]
    assert np.mean(tolvane.fit(located).predict(located) >= region.depth) >= 0.8
    assert "Stahel-Donoho location" in repr(region)
    matplotlib = pytest.importorskip("matplotlib")
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    figure, ax = plt.subplots()
    assert region.plot(ax=ax) is ax
    assert [t.get_text() for t in ax.get_legend().get_texts()] == [
        "sample", "bootstrap locations", "80% region", "Stahel-Donoho location"]
    plt.close(figure)


def test_bootstrap_medians_on_one_line_are_said_to_be_locations_their_region_on_the_line():
    # nine points share x = 0: 58 of the 100 medians lie on that line, the other 42 have depth 0
    ties = np.column_stack(([0.0] * 9 + [1.3, -0.7, 2.1, -1.6, 0.4, -0.9, 1.1, -2.4],
                            [0.2, -1.1, 0.8, 1.5, -0.4, 0.9, -1.8, 0.3, 1.2, -0.6, 1.9, -1.3,
                             0.5, -0.2, 1.4, -0.9, 0.7]))
    fit = tolvane.fit(ties)
    with warnings.catch_warnings(record=True) as said:
        warnings.simplefilter("always")
        region = fit.median_region(level=0.5, B=100)
    assert [str(w.message) for w in said] == [
        "42 of the 100 bootstrap locations have depth 0 among them (more than half of them lie "
        "on a line or at one point, and those off it have depth 0): the region lies on that "
        "line or is that point"]
    assert said[0].filename == __file__
    assert np.array_equal(region.region[:, 0], [0, 0])  # a segment of the line x = 0
    with pytest.raises(ValueError, match=r"level 0\.8 cannot be given: 42 of the 100 bootstrap "
                       r"locations have depth 0 among them .*levels up to 0\.58 can be given"):
        fit.median_region(level=0.8, B=100)


@pytest.mark.parametrize("kwargs, error, words", [
    ({"level": 1}, ValueError, "level must be a single share above 0 and below 1"),
    ({"B": 0}, ValueError, "B must be from 1"),
    ({"seed": 0.5}, TypeError, "seed must be a whole number"),
    ({"seed": 2 ** 31}, ValueError, "seed must be from"),
    ({"estimator": "mean"}, ValueError, "estimator must be \"median\" or \"stahel_donoho\""),
    ({"estimator": "stahel_donoho", "tune": 1}, ValueError, "tune must be a single fraction"),
])
def test_the_median_region_refuses(kwargs, error, words):
    with pytest.raises(error) as caught:
        tolvane.fit(SAMPLE).median_region(**kwargs)
    assert words in str(caught.value)


def by_hand(pooled, m, statistic):
    n = len(pooled)
    pooled_depth = tolvane.fit(pooled).depth
    ranks = np.argsort(np.argsort(pooled_depth)) + 1.0
    for value in np.unique(pooled_depth):  # mid-ranks for ties
        ranks[pooled_depth == value] = ranks[pooled_depth == value].mean()
    values = []
    for first in itertools.combinations(range(n), m):
        inside = np.isin(np.arange(n), first)
        if statistic == "Q":
            depth = tolvane.fit(pooled[inside]).predict(pooled)
            values.append(np.sum(depth[inside][:, None] <= depth[~inside][None, :])
                          / (m * (n - m)))
        elif statistic == "scale_curve":
            area = [tolvane.fit(part).scale_curve()["area"].mean()
                    for part in (pooled[inside], pooled[~inside])]
            values.append(np.log(area[0]) - np.log(area[1]))
        else:
            values.append(ranks[~inside].sum())
    values = np.array(values)
    # the library's log ratio and the one by hand may part in the last bits:
    # splits are compared with the by-hand values' own rounding apart
    return values[0], np.mean(values <= values[0] + 1e-12 * abs(values[0])), len(values)


@pytest.mark.parametrize("statistic", ["Q", "wilcoxon", "scale_curve"])
def test_the_rank_tests_p_values_are_those_of_every_split_by_hand(statistic):
    x, y = make("gaussian", 5, 1), make("gaussian", 4, 2) + [0.8, 0.0]
    observed, pvalue, splits = by_hand(np.vstack([x, y]), 5, statistic)
    result = tolvane.depth_test(x, y, statistic, permutations=200)
    assert result.exact and result.splits == splits == 126
    assert result.statistic == pytest.approx(observed, rel=1e-15)
    assert result.pvalue == pvalue
    drawn = tolvane.depth_test(x, y, statistic, permutations=50, seed=3)
    assert not drawn.exact and drawn.splits == 51
    assert tuple(tolvane.depth_test(x, y, statistic, permutations=50, seed=3, threads=2)) \
        == tuple(drawn)


@pytest.mark.parametrize("args, kwargs, error, words", [
    ((SAMPLE, SAMPLE, "scale"), {}, ValueError,
     "statistic must be \"Q\", \"wilcoxon\" or \"scale_curve\""),
    ((SAMPLE, SAMPLE[:0]), {}, ValueError, "y is empty"),
    ((SAMPLE, SAMPLE), {"permutations": 0}, ValueError, "permutations must be from 1"),
])
def test_the_rank_tests_refuse(args, kwargs, error, words):
    with pytest.raises(error) as caught:
        tolvane.depth_test(*args, **kwargs)
    assert words in str(caught.value)
