"""Bad input: the R package's checks and limits, as TypeError and ValueError
naming the argument, raised before any library call."""

import numpy as np
import pytest

import tolvane

SQUARE = np.array([[0.0, 0.0], [1.0, 0.0], [0.0, 1.0], [1.0, 1.0], [0.4, 0.6]])

FIT_CASES = [
    # (arguments, keywords, exception, words of the message)
    ((None,), {}, TypeError, "X must be an (n, 2) array of points, not None"),
    ((np.array([["a", "b"]]),), {}, TypeError, "X must be numeric: X is of dtype <U1"),
    (([[1, {}], [2, 3]],), {}, TypeError, "X must be numeric: X holds values that are not numbers"),
    (([[1, None], [2, 3]],), {}, ValueError, "X has NaN or infinite values (row 0)"),
    ((np.array([[True, False]]),), {}, TypeError, "X must be numeric: X is of dtype bool"),
    ((np.array([[1 + 2j, 1]]),), {}, TypeError, "dtype complex128"),
    ((np.zeros((4, 3)),), {}, ValueError, "X must have exactly two columns, not 3"),
    ((np.zeros(4),), {}, ValueError, "X must be an (n, 2) array of points, not of shape (4,)"),
    ((np.zeros((2, 2, 2)),), {}, ValueError, "not of shape (2, 2, 2)"),
    ((np.zeros((0, 2)),), {}, ValueError, "X is empty: a sample needs at least one point"),
    ((np.zeros((11586, 2)),), {"directions": "critical"}, ValueError,
     "X has 11586 points; the library supports at most 11585 over the critical directions"),
    ((np.array([[0, 1], [np.nan, 2], [3, np.inf]]),), {}, ValueError,
     "X has NaN or infinite values (rows 1, 2)"),
    ((np.array([[0, 1e151], [0, 2]]),), {"directions": "critical"}, ValueError,
     "X has coordinates beyond 1e+150 in absolute value, whose squares the library cannot "
     "form over the critical directions (row 0)"),
    (([1.0, 2.0], [1.0]), {}, ValueError, "X and y must have the same length (2 and 1)"),
    ((SQUARE, [1.0]), {}, ValueError,
     "y is given with a two-column X: y is the second coordinates of a one-dimensional X, "
     "not labels"),
    ((SQUARE[:, :1], [1.0]), {}, ValueError,
     "X must be one-dimensional (first coordinates) when y is given"),
    (([[1, 2], [3]],), {}, ValueError,
     "X must be an (n, 2) array of points: X has rows of different lengths"),
    ((np.zeros((2, 20)),), {}, ValueError,
     "X must have exactly two columns, not 20: it has two rows; for points as columns "
     "(SciPy's layout) pass X.T"),
    ((np.array([[0, 1], [np.nan, 2]]),), {}, ValueError,
     "X has NaN or infinite values (row 1); nan_policy=\"omit\" leaves out the points"),
    ((np.ma.masked_array(SQUARE, mask=[[0, 0], [0, 1], [0, 0], [0, 0], [0, 0]]),), {},
     ValueError, "X has NaN, masked or infinite values (row 1); nan_policy=\"omit\""),
    ((np.array([[0, 1], [np.inf, 2], [np.nan, 3]]),), {"nan_policy": "omit"}, ValueError,
     "X has NaN or infinite values (row 1)"),
    ((SQUARE,), {"nan_policy": "propagate"}, ValueError,
     "nan_policy must be \"raise\" or \"omit\", not 'propagate'"),
    (([1.0, 2.0], ["a", "b"]), {}, TypeError, "y must be numeric"),
    ((SQUARE,), {"directions": "exact"}, ValueError,
     "directions must be \"all\" or \"critical\", not 'exact'"),
    ((SQUARE,), {"directions": 1}, TypeError, "directions must be a string"),
    ((SQUARE,), {"threads": 0}, ValueError, "threads must be from 1 to"),
    ((SQUARE,), {"threads": 1.5}, TypeError, "threads must be a whole number"),
    ((SQUARE,), {"threads": True}, TypeError, "threads must be a whole number"),
    ((SQUARE,), {"weights": [1, 2, -1, 1, 1]}, ValueError,
     "weights must be whole numbers of at least 0 (how often each point counts): not -1.0 (row 2)"),
    ((SQUARE,), {"weights": [1, 0.5, 1, np.nan, 1]}, ValueError, "not 0.5, nan (rows 1, 3)"),
    ((SQUARE,), {"weights": [1, 1, 1]}, ValueError,
     "weights must be one whole number for each of the 5 points, not of shape (3,)"),
    ((SQUARE,), {"weights": np.ones((5, 1))}, ValueError, "not of shape (5, 1)"),
    ((SQUARE,), {"weights": list("abcde")}, TypeError, "weights must be numeric"),
    ((SQUARE,), {"weights": np.zeros(5)}, ValueError, "weights are 0 for every point"),
    ((SQUARE,), {"weights": [1, 1, 1, 1, 2 ** 31]}, ValueError, "weights sum to"),
]


@pytest.mark.parametrize("args, kwargs, error, words", FIT_CASES,
                         ids=[case[3][:40] for case in FIT_CASES])
def test_fit_refuses(args, kwargs, error, words):
    with pytest.raises(error) as caught:
        tolvane.fit(*args, **kwargs)
    assert words in str(caught.value)


def test_frames_are_checked_by_column():
    pd = pytest.importorskip("pandas")
    cases = [
        (pd.DataFrame({"a": [1.0, 2.0], "b": ["x", "y"]}), TypeError,
         "X must be numeric: column 'b' holds values that are not numbers"),
        (pd.DataFrame({"a": [1.0, 2.0], "b": [True, False]}), TypeError,
         "column 'b' is of dtype bool"),
        (pd.DataFrame({"a": [1.0], "b": [2.0], "c": [3.0]}), ValueError,
         "exactly two columns, not 3"),
        (pd.DataFrame({"a": [1.0, None], "b": [2.0, 3.0]}), ValueError,
         "NaN or infinite values (row 1)"),
        (pd.DataFrame({"a": pd.array([1, None], dtype="Int64"), "b": [2.0, 3.0]}), ValueError,
         "NaN or infinite values (row 1)"),
    ]
    for frame, error, words in cases:
        with pytest.raises(error) as caught:
            tolvane.fit(frame)
        assert words in str(caught.value)


@pytest.mark.parametrize("directions", ["all", "critical"])
def test_predict_refuses(directions):
    pd = pytest.importorskip("pandas")
    fit = tolvane.fit(pd.DataFrame(SQUARE, columns=["u", "v"]), directions=directions)
    cases = [
        ([1.0, 2.0, 3.0], ValueError, "Z as a single point must have two coordinates, not 3"),
        ([[np.nan, 1.0]], ValueError, "Z has NaN or infinite values (row 0)"),
        (pd.DataFrame({"u": [1.0], "w": [2.0]}), ValueError,
         "Z has no column 'v' of the sample's coordinates"),
        (np.zeros((3, 3)), ValueError, "Z must have exactly two columns"),
        ("point", TypeError, "Z must be numeric"),
    ]
    for value, error, words in cases:
        with pytest.raises(error) as caught:
            fit.predict(value)
        assert words in str(caught.value)
    with pytest.raises(ValueError, match="what must be"):
        fit.predict(SQUARE, what="distance")
    for cutoff in (0, 1.5, "0.2", True):
        with pytest.raises(ValueError, match="cutoff must be a single depth"):
            fit.outliers(cutoff)


@pytest.mark.parametrize("directions, words", [
    ("all", "X has 1000 points: its exact fit (the table of about 898 kB held twice, and the "
            "sweep's working storage) needs about"),
    ("critical", "X has 1000 points: its critical direction table alone takes 48 MB "
                 "(6n^2 doubles)"),
])
def test_memory_is_checked_before_the_library_is_called(directions, words):
    sample = np.random.default_rng(1).normal(size=(1000, 2))
    previous = tolvane.set_memory_limit(1e5)
    try:
        with pytest.raises(tolvane.MemoryLimitError) as caught:
            tolvane.fit(sample, directions=directions)
    finally:
        tolvane.set_memory_limit(previous)
    assert isinstance(caught.value, ValueError) and isinstance(caught.value, MemoryError)
    assert words in str(caught.value) and "more than the 100 kB available" in str(caught.value)
    with pytest.raises(ValueError, match="memory limit must be a positive number"):
        tolvane.set_memory_limit(-1)


def test_the_exact_librarys_refusals_name_the_argument():
    with pytest.raises(ValueError, match="X has nonzero coordinates that span more than about "
                                         "2\\^698"):
        tolvane.fit([[1e-300, 1.0], [1.0, 2.0], [3.0, 1.0], [2.0, 2.0]])
    fit = tolvane.fit(SQUARE)
    with pytest.raises(ValueError, match="Z has coordinates too close to 0 beside the sample's"):
        fit.predict([1e-320, 1.0])
    # a point too large is told so too
    with pytest.raises(ValueError, match="Z has coordinates .* or too far beyond them"):
        fit.predict([1e305, 0.0])
    assert fit.predict([0.0, 1.0]) >= 0


def test_a_large_prediction_is_checked_for_memory():
    fit = tolvane.fit(SQUARE)
    previous = tolvane.set_memory_limit(1e6)
    try:
        with pytest.raises(tolvane.MemoryLimitError,
                           match="Z has 5 points: rating further points against its exact table "
                                 "needs about 5.4 MB, more than the 1 MB available"):
            fit.predict(np.zeros((100000, 2)))
    finally:
        tolvane.set_memory_limit(previous)


def test_missing_points_are_left_out_with_their_positions_kept():
    """nan_policy="omit" as R's na.omit: the fit of the complete rows, bit for
    bit, with positions counted in the data as given; a masked row is
    missing as a NaN is."""
    sample = np.random.default_rng(3).normal(size=(30, 2))
    sample[[4, 17]] *= 8.0
    holes = sample.copy()
    holes[[0, 9], [1, 0]] = np.nan
    masked = np.ma.masked_array(sample, mask=np.isnan(holes))
    complete = tolvane.fit(np.delete(sample, [0, 9], axis=0))
    for data in (holes, masked):
        fit = tolvane.fit(data, nan_policy="omit")
        assert fit.omitted.tolist() == [0, 9] and fit.n == 28
        assert repr(fit).endswith("; 2 points with NaN left out>")
        assert np.array_equal(fit.depth, complete.depth)
        assert fit.positions.tolist() == [i for i in range(30) if i not in (0, 9)]
        assert fit.outliers(0.1).tolist() == [4, 17]
        assert np.array_equal(fit.sample, complete.sample)
    rated = complete.predict(holes[:12], nan_policy="omit")
    assert np.isnan(rated[[0, 9]]).all()
    assert np.array_equal(np.delete(rated, [0, 9]), complete.predict(np.delete(sample[:12], [0, 9],
                                                                              axis=0)))
    assert np.isnan(complete.predict([np.nan, 1.0], nan_policy="omit"))
    with pytest.raises(ValueError, match="Z has NaN or infinite values \\(row 0\\); nan_policy"):
        complete.predict(holes[:3])


def test_a_series_is_one_point_matched_by_its_index_names():
    pd = pytest.importorskip("pandas")
    frame = pd.DataFrame(SQUARE * [1.0, 3.0], columns=["u", "v"])
    fit = tolvane.fit(frame)
    assert fit.predict(pd.Series({"v": 1.5, "u": 0.2})) == fit.predict([0.2, 1.5])
    assert fit.predict(frame[["v", "u"]].iloc[4]) == fit.depth[4]
    assert fit.predict(pd.Series({"u": 0.2, "v": 1.5, "w": 9.0})) == fit.predict([0.2, 1.5])
    # no names on either side: the order of the entries
    assert tolvane.fit(SQUARE).predict(pd.Series([0.2, 0.5])) == tolvane.fit(SQUARE).predict(
        [0.2, 0.5])
    with pytest.raises(ValueError, match="Z has no entry 'v' of the sample's coordinates \\(u, v\\);"
                                         " its index is 'u', 'w'"):
        fit.predict(pd.Series({"u": 0.2, "w": 1.5}))
    with pytest.raises(TypeError, match="Z must be numeric"):
        fit.predict(pd.Series({"u": 0.2, "v": "a"}))


def _pickled_and_edited(fit, name, change):
    import pickle
    again = pickle.loads(pickle.dumps(fit))
    setattr(again, name, change(getattr(again, name)))
    return again


ALTERED_FIT_CASES = [
    # (directions, the part replaced, how, words of the message)
    ("all", "_x", lambda x: x + 0.5, "it has an exact table that is not the table of its sample"),
    ("all", "_y", lambda y: y[:5], "its sample must be 9 finite float64 coordinates"),
    ("all", "_map", lambda m: m[:-2], "its depth map is not the map of its exact table"),
    ("all", "_map_index", lambda i: i[::-1].copy(), "its depth map is not the map"),
    ("all", "_frame", lambda f: f * 2, "its frame is not the frame of its sample"),
    ("all", "_table", lambda t: t[:-1], "it has an exact table that is not the table of its sample"),
    ("all", "n", lambda n: n + 1, "its sample must be 10 finite"),
    ("all", "threads", lambda t: 10 ** 12, "its threads must be a whole number from 1"),
    ("all", "directions", lambda d: "bogus", "its directions must be \"all\" or \"critical\""),
    ("critical", "_columns", lambda c: tuple(a[:-1] for a in c), "its critical table must be 3"),
    ("critical", "_y", lambda y: y[:5], "its sample must be 9 finite float64 coordinates"),
]


@pytest.mark.parametrize("directions, name, change, words", ALTERED_FIT_CASES)
def test_an_altered_fit_is_refused_before_the_library_reads_it(directions, name, change, words):
    sample = np.array([[0.0, 0], [3, 1], [1, 3], [4, 4], [2, 1.5], [1.5, 2.5], [3, 3.5],
                       [2.5, 0.5], [0.5, 2]])
    fit = tolvane.fit(sample, directions=directions)
    altered = _pickled_and_edited(fit, name, change)
    calls = [lambda: altered.predict([2.0, 2.0])]
    if directions == "all":
        calls += [altered.regions, altered.median, altered.stahel_donoho]
    for call in calls:
        with pytest.raises(ValueError, match="^the Fit has been altered: " + words):
            call()


def test_a_fit_unpickled_from_another_state_is_refused_on_loading():
    import pickle
    fit = tolvane.fit(SQUARE)
    state = fit.__getstate__()
    state["_x"] = state["_x"][::-1].copy()
    empty = tolvane.Fit.__new__(tolvane.Fit)
    with pytest.raises(ValueError, match="it has an exact table that is not the table of its sample"):
        empty.__setstate__(state)
    # a part replaced after loading is checked again
    again = pickle.loads(pickle.dumps(fit))
    assert again.predict([0.5, 0.5]) == fit.predict([0.5, 0.5])
    copy = again._x.copy()
    copy[0] = 7.0
    again._x = copy
    with pytest.raises(ValueError, match="it has an exact table that is not the table of its sample"):
        again.predict([0.5, 0.5])


def ones(column):
    return np.ones(len(column), dtype=np.int32)


@pytest.mark.parametrize("call, words", [
    (lambda x, y, f, m: tolvane._native.exact_points(x, x, x, y, f, m, 1), "sample's coordinates"),
    (lambda x, y, f, m: tolvane._native.exact_points(x, y[:2], x, x, f, m, 1), "points'"),
    (lambda x, y, f, m: tolvane._native.exact_points(x, x, x, x, f[:2], m, 1), "the frame"),
    (lambda x, y, f, m: tolvane._native.exact_regions(x, y, m, np.array([0.5])), "sample's"),
    (lambda x, y, f, m: tolvane._native.exact_median(x, y, m), "sample's coordinates"),
    (lambda x, y, f, m: tolvane._native.exact_median(x, x, m[:, :3]), "14 columns"),
    (lambda x, y, f, m: tolvane._native.critical_points(x, x, x, x, x, x, x), "2n\\^2 values"),
    (lambda x, y, f, m: tolvane._native.exact_dd_cv(x, y, ones(x), 1, 0, 1, 0, 1), "sample's"),
    (lambda x, y, f, m: tolvane._native.exact_dd_cv(x, x, ones(y), 1, 0, 1, 0, 1), "classes must"),
    (lambda x, y, f, m: tolvane._native.exact_dd_cv(x, x, ones(x), 0, 0, 1, 0, 1), "classes must"),
    (lambda x, y, f, m: tolvane._native.exact_dd_cv(x, x, ones(x), 1, 0, 1, -2, 1), "k_most"),
    (lambda x, y, f, m: tolvane._native.exact_dd_cv(x, x, ones(x), 1, 0, 1, 5, 1), "k_most"),
    (lambda x, y, f, m: tolvane._native.exact_dd_predict(x, y, ones(x), 1, x, x, 0, 1), "sample's"),
    (lambda x, y, f, m: tolvane._native.exact_dd_predict(x, x, ones(y), 1, x, x, 0, 1), "classes"),
    (lambda x, y, f, m: tolvane._native.exact_dd_predict(x, x, ones(x), -1, x, x, 0, 1), "classes"),
    (lambda x, y, f, m: tolvane._native.exact_dd_predict(x, x, ones(x), 1, x, y, 0, 1), "points'"),
    (lambda x, y, f, m: tolvane._native.exact_resamples(x, y, ones(x), ones(x), x, x, True, 1, 0),
     "sample's"),
    (lambda x, y, f, m: tolvane._native.exact_resamples(x, x, ones(y), ones(x), x, x, True, 1, 0),
     "indices must be as many"),
    (lambda x, y, f, m: tolvane._native.exact_resamples(x, x, ones(x), ones(x), x, y, True, 1, 0),
     "points'"),
    (lambda x, y, f, m: tolvane._native.exact_rank_test(x, y, 2, 1, 10, 1, 1), "sample's"),
])
def test_the_binding_reads_no_array_past_its_end(call, words):
    fit = tolvane.fit(SQUARE)
    x = np.ascontiguousarray(fit.sample[:, 0])
    with pytest.raises(ValueError, match=words):
        call(x, x[:3], fit._frame, np.asfortranarray(fit._map))


def test_a_fit_is_made_by_fit_alone():
    from tolvane import _input
    points = _input.as_points(SQUARE, "X")
    with pytest.raises(TypeError, match="a Fit is made by tolvane.fit"):
        tolvane.Fit(SQUARE, "all", 1)
    with pytest.raises(ValueError, match="directions must be \"all\" or \"critical\", not 'bog"):
        tolvane.Fit(points, "bogus", 1)
    with pytest.raises(ValueError, match="threads must be from 1 to"):
        tolvane.Fit(points, "all", 10 ** 12)
