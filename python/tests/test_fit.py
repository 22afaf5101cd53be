"""The API over the C++ tests' sample families: shapes, the table read in
place, the same bits whatever the layout of the points, the chunking or
the thread count; and the degenerate samples."""

import math

import numpy as np
import pytest

import tolvane
from samples import CASES, case_id, further_points, make

DIRECTIONS = ["all", "critical"]


def same_bits(a, b):
    a, b = np.asarray(a, dtype=np.float64), np.asarray(b, dtype=np.float64)
    return a.shape == b.shape and np.array_equal(a.view(np.uint64), b.view(np.uint64))


@pytest.mark.parametrize("case", CASES, ids=case_id)
def test_exact_sample_points_rated_again_give_their_depths(case):
    sample = make(*case)
    fit = tolvane.fit(sample)
    n = sample.shape[0]
    assert fit.n == n and fit.depth.shape == (n,) and fit.outlyingness.shape == (n,)
    assert np.all((fit.depth >= 0) & (fit.depth <= 1))
    # against the depth map, with the bits of the sample's own rating
    assert same_bits(fit.predict(sample), fit.depth)
    assert same_bits(fit.predict(sample, what="outlyingness"), fit.outlyingness)
    table = fit.table
    assert table.dtype.names == tolvane.EXACT_COLUMNS
    assert np.all(np.diff(table["angle"]) >= 0)
    assert fit.argmax.min() >= 0 and fit.argmax.max() < table.shape[0]
    # The attaining row of a finite outlyingness gives that ratio, up to
    # the rounding of the row's direction, which a small MAD magnifies
    # beyond any digit in the nearly collinear families.
    if case[0].startswith("nearly"):
        return
    t = table[fit.argmax]
    finite = np.isfinite(fit.outlyingness) & (t["mad"] > 0)
    with np.errstate(divide="ignore", invalid="ignore"):
        ratio = np.abs(sample[:, 0] * t["cos"] + sample[:, 1] * t["sin"] - t["med"]) / t["mad"]
    assert np.allclose(ratio[finite], fit.outlyingness[finite], rtol=1e-6, atol=1e-12)


@pytest.mark.parametrize("case", CASES, ids=case_id)
def test_critical_fits_hold_the_four_routines_table(case):
    sample = make(*case)
    fit = tolvane.fit(sample, directions="critical")
    n = sample.shape[0]
    assert fit.table.shape == (2 * n * n,) and fit.table.dtype.names == ("angle", "med", "mad")
    assert np.all(np.abs(fit.table["angle"]) <= np.pi / 2)
    assert np.all((fit.depth >= 0) & (fit.depth <= 1))
    assert same_bits(fit.outlyingness, 1 / fit.depth - 1)
    # pdpoint_ rates a further point over directions through it too, so a
    # sample point rated again need not get its pdsample_ depth; never less.
    assert np.all(fit.predict(sample) <= fit.depth)


@pytest.mark.parametrize("case", CASES[::3], ids=case_id)
@pytest.mark.parametrize("directions", DIRECTIONS)
def test_every_layout_of_the_points_gives_the_same_bits(case, directions):
    pd = pytest.importorskip("pandas")
    sample = make(*case)
    fit = tolvane.fit(sample, directions=directions)
    points = further_points(sample, case[2])
    expected = fit.predict(np.ascontiguousarray(points))
    strided = np.repeat(points, 2, axis=0)[::2]
    layouts = [np.asfortranarray(points), strided, points.tolist(),
               pd.DataFrame(points, columns=["u", "v"])]
    for layout in layouts:
        assert same_bits(fit.predict(layout), expected)
    one_by_one = [fit.predict(p) for p in points]
    assert all(isinstance(d, float) for d in one_by_one)
    assert same_bits(one_by_one, expected)
    refit = tolvane.fit(sample[:, 0].tolist(), sample[:, 1], directions=directions)
    assert same_bits(refit.depth, fit.depth)


def test_a_prediction_over_many_chunks_gives_the_bits_of_one_point_at_a_time():
    sample = make("gaussian", 29, 7)
    fit = tolvane.fit(sample)
    rng = np.random.default_rng(3)
    # Far more points than one chunk holds against this table.
    points = rng.normal(size=(20000, 2)) * 2
    many = fit.predict(points)
    sampled = rng.choice(points.shape[0], 50, replace=False)
    assert same_bits(many[sampled], [fit.predict(points[k]) for k in sampled])


@pytest.mark.parametrize("case", CASES[:6], ids=case_id)
def test_thread_counts_give_the_same_bits(case):
    sample = make(*case)
    one = tolvane.fit(sample, threads=1)
    two = tolvane.fit(sample, threads=2)
    assert same_bits(one._table, two._table) and same_bits(one.depth, two.depth)
    points = further_points(sample, case[2])
    assert same_bits(one.predict(points), one.predict(points, threads=2))


def test_a_data_frame_keeps_its_names_and_predict_matches_them():
    pd = pytest.importorskip("pandas")
    sample = make("gaussian", 16, 6)
    frame = pd.DataFrame({"waiting": sample[:, 1], "eruptions": sample[:, 0]})[["eruptions",
                                                                              "waiting"]]
    fit = tolvane.fit(frame)
    assert fit.variables == ("eruptions", "waiting")
    swapped = pd.DataFrame({"waiting": sample[:4, 1], "other": 0.0, "eruptions": sample[:4, 0]})
    assert same_bits(fit.predict(swapped), fit.depth[:4])
    assert pd.DataFrame(fit.table).shape == (fit.table.shape[0], len(tolvane.EXACT_COLUMNS))


def test_results_are_read_only_and_the_input_is_left_alone():
    sample = make("gaussian", 15, 5)
    before = sample.copy()
    fit = tolvane.fit(sample, directions="critical")
    fit.predict(sample)
    assert same_bits(sample, before)
    for array in (fit.depth, fit.outlyingness, fit.sample):
        with pytest.raises(ValueError):
            array[0] = 1.0


@pytest.mark.parametrize("directions", DIRECTIONS)
def test_one_point_sample(directions):
    fit = tolvane.fit([[2.0, -1.0]], directions=directions)
    assert fit.depth.tolist() == [1.0] and fit.outlyingness.tolist() == [0.0]
    assert fit.predict([2.0, -1.0]) == 1.0
    assert fit.predict([2.5, -1.0]) == 0.0
    assert math.isinf(fit.predict([2.5, -1.0], what="outlyingness"))


def test_off_a_line_that_holds_most_of_the_sample_the_exact_depth_is_zero():
    line = [(t, 0.5 - t) for t in np.arange(-2.0, 2.25, 0.5)]
    off = [(1.0, 1.0), (-1.5, 1.0), (0.0, -3.0)]
    fit = tolvane.fit(np.array(line + off))
    assert np.all(fit.depth[len(line):] == 0) and np.all(np.isinf(fit.outlyingness[len(line):]))
    assert np.all(fit.depth[:len(line)] > 0)
    assert fit.predict([0.25, 0.25]) > 0 and fit.predict([0.25, 0.3]) == 0


def test_identical_points_have_depth_one():
    fit = tolvane.fit(np.tile([3.0, 4.0], (6, 1)))
    assert fit.depth.tolist() == [1.0] * 6
    assert fit.predict([[3.0, 4.0], [3.0, 4.5]]).tolist() == [1.0, 0.0]


@pytest.mark.parametrize("directions", DIRECTIONS)
def test_a_weighted_fit_has_the_bits_of_its_rows_repeated(directions):
    sample = make("gaussian", 24, 3)
    weights = np.tile([0, 1, 2, 3], 6)
    weighted = tolvane.fit(sample, weights=weights, directions=directions)
    repeated = tolvane.fit(np.repeat(sample, weights, axis=0), directions=directions)
    assert same_bits(weighted.sample, repeated.sample)
    assert same_bits(weighted.depth, repeated.depth)
    assert weighted.table.tobytes() == repeated.table.tobytes()
    if directions == "all":
        assert same_bits(weighted.median().location, repeated.median().location)
        assert same_bits(weighted.regions(0.3)[0], repeated.regions(0.3)[0])
    # a weight of 0 leaves its point out
    assert same_bits(tolvane.fit(sample, weights=np.r_[0, np.ones(23)]).depth,
                     tolvane.fit(sample[1:]).depth)
    # the weights count every row of X, the omitted ones too, whose repeats
    # the positions skip
    X = np.vstack([sample[:2], [[np.nan, 1.0]], sample[2:]])
    omitting = tolvane.fit(X, weights=np.r_[2, 1, 3, np.ones(22)], nan_policy="omit",
                           directions=directions)
    assert omitting.omitted.tolist() == [3, 4, 5]
    assert omitting.positions[:5].tolist() == [0, 1, 2, 6, 7]
    assert same_bits(omitting.depth, tolvane.fit(np.repeat(sample, np.r_[2, np.ones(23, int)],
                                                           axis=0), directions=directions).depth)


def test_outliers_are_the_points_below_the_cutoff():
    sample = np.vstack([make("gaussian", 29, 7), [[8.0, -8.0], [-9.0, 9.0]]])
    fit = tolvane.fit(sample)
    found = fit.outliers()
    assert {29, 30} <= set(found.tolist())
    assert np.all(fit.depth[found] < tolvane.DEFAULT_CUTOFF)
    assert fit.outliers(1.0).size == np.count_nonzero(fit.depth < 1.0)


def test_repr_says_which_depth():
    sample = make("gaussian", 4, 2)
    assert "over all directions (exact)" in repr(tolvane.fit(sample))
    assert "over 38 directions derived from the sample" in repr(
        tolvane.fit(sample, directions="critical"))


@pytest.mark.parametrize("directions", DIRECTIONS)
def test_a_pickled_fit_rates_as_the_original(directions):
    import pickle
    sample = make("gaussian", 16, 6)
    fit = tolvane.fit(sample, directions=directions)
    again = pickle.loads(pickle.dumps(fit))
    points = further_points(sample, 6)
    assert same_bits(again.predict(points), fit.predict(points))
    assert same_bits(again.depth, fit.depth) and again.directions == directions


@pytest.mark.parametrize("exponent", [-600, 900])
def test_a_power_of_two_scale_changes_no_exact_depth(exponent):
    # 2^900 is far beyond what the four routines can square
    sample = np.array([[3.6, 79.0], [1.8, 54.0], [3.333, 74.0], [2.283, 62.0], [4.533, 85.0],
                       [2.883, 55.0], [4.7, 88.0], [3.6, 85.0], [1.95, 51.0], [4.35, 85.0]])
    points = np.array([[3.0, 70.0], [5.0, 50.0]])
    plain = tolvane.fit(sample)
    scaled = tolvane.fit(sample * 2.0 ** exponent)
    np.testing.assert_array_equal(scaled.depth, plain.depth)
    np.testing.assert_array_equal(scaled.predict(points * 2.0 ** exponent), plain.predict(points))
