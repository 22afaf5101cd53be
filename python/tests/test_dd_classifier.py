"""The DD-classifier against the rule applied by hand to separate exact
fits, fold by fold; in a Pipeline and a GridSearchCV; and, on two columns,
the properties of scikit-learn's checks that run on more."""

import pickle

import numpy as np
import pytest

pytest.importorskip("sklearn")

from sklearn.base import clone  # noqa: E402
from sklearn.exceptions import DataConversionWarning  # noqa: E402
from sklearn.model_selection import GridSearchCV, cross_val_score  # noqa: E402
from sklearn.pipeline import make_pipeline  # noqa: E402
from sklearn.preprocessing import StandardScaler  # noqa: E402

import tolvane  # noqa: E402
from tolvane.sklearn import DDClassifier  # noqa: E402
from samples import make  # noqa: E402


def two_classes():
    X = np.vstack((make("gaussian", 7, 3), make("gaussian", 6, 4) * [1.0, 2.0] + [1.2, 0.5]))
    return X, np.repeat(["a", "b"], [7, 6])


@pytest.mark.parametrize("cv", ["loo", 3])
def test_the_cross_validated_errors_are_the_rule_by_hand(cv):
    X, y = two_classes()
    model = DDClassifier(cv=cv).fit(X, y)
    codes = np.searchsorted(model.classes_, y)
    by_hand = np.zeros((13, 13), dtype=int)
    for f in np.unique(model.folds_):
        held = model.folds_ == f
        depth = np.column_stack([tolvane.fit(X[(codes == c) & ~held]).predict(X)
                                 for c in range(2)])
        training = np.flatnonzero(~held)
        for j in np.flatnonzero(held):
            by_hand[0, j] = np.argmax(depth[j])
            distance = ((depth[training] - depth[j]) ** 2).sum(axis=1)
            nearest = training[np.lexsort((training, distance))]
            for k in range(1, 13):
                voters = codes[nearest[:k]]
                votes = np.bincount(voters, minlength=2)
                by_hand[k, j] = voters[np.isin(voters, np.flatnonzero(votes == votes.max()))][0]
    assert model.errors_.tolist() == (by_hand != codes).sum(axis=1).tolist()
    assert model.k_ == int(np.argmin(model.errors_[1:])) + 1
    again = DDClassifier(cv=cv, threads=2).fit(X, y)
    assert again.errors_.tolist() == model.errors_.tolist()


def separator_second(a, mirrored, u, v):
    """The separator's rule by hand: r(t) = t (a1 + t (a2 + t a3)), the
    second class where v > r(u), or, mirrored, where not u > r(v)."""
    def r(t):
        return t * (a[0] + t * (a[1] + t * a[2]))
    return ~(u > r(v)) if mirrored else v > r(u)


@pytest.mark.parametrize("cv", ["loo", 3])
def test_the_polynomial_separators_cross_validated_errors_are_their_rule_by_hand(cv):
    X, y = two_classes()
    model = DDClassifier(method="polynomial", cv=cv).fit(X, y)
    codes = np.searchsorted(model.classes_, y)
    by_hand = np.zeros((3, 13), dtype=int)
    for f in np.unique(model.folds_):
        held = model.folds_ == f
        # the separators of a classifier of the fold's complement (the same
        # points in each class), the depths from separate fits
        others = DDClassifier(method="polynomial", cv=2).fit(X[~held], y[~held])
        depth = np.column_stack([tolvane.fit(X[(codes == c) & ~held]).predict(X[held])
                                 for c in range(2)])
        for d in range(3):
            by_hand[d, held] = separator_second(others.separators_[d, 0], others.mirrored_[d, 0],
                                                depth[:, 0], depth[:, 1])
    assert model.errors_.tolist() == (by_hand != codes).sum(axis=1).tolist()
    assert model.degree_ == int(np.argmin(model.errors_)) + 1 and model.k_ is None
    depth = model.depth(X)
    d = model.degree_ - 1
    assert model.predict(X).tolist() == model.classes_[separator_second(
        model.separators_[d, 0], model.mirrored_[d, 0], depth[:, 0], depth[:, 1]).astype(int)
    ].tolist()
    assert model.pairs_.tolist() == [["a", "b"]]


def test_the_ddplot_draws_the_polynomial_separator():
    import matplotlib
    matplotlib.use("Agg")
    X, y = two_classes()
    model = DDClassifier(method="polynomial", cv=3).fit(X, y)
    dd = model.ddplot()
    assert dd.labels == ("a", "b") and dd.separator[2] == model.degree_
    assert np.array_equal(dd.depth_y, model.depth(X)[:, 1])
    ax = dd.plot()
    assert [line.get_label() for line in ax.get_lines()][-1] == \
        "separator (degree %d)" % model.degree_
    assert DDClassifier(method="maxdepth", cv=3).fit(X, y).ddplot().separator is None


def test_predictions_follow_the_rule_and_model_selection_takes_it():
    X, y = two_classes()
    deepest = DDClassifier(method="maxdepth", cv=3).fit(X, y)
    depth = deepest.depth(X)
    assert np.array_equal(depth[:, 1], tolvane.fit(X[y == "b"]).predict(X))
    assert deepest.predict(X).tolist() == deepest.classes_[np.argmax(depth, axis=1)].tolist()
    scores = cross_val_score(DDClassifier(cv=3), X, y, cv=2)
    assert scores.shape == (2,) and clone(deepest).get_params()["method"] == "maxdepth"


@pytest.mark.parametrize("params, y, words", [
    ({"method": "svm"}, None, "method must be"),
    ({"cv": 1}, None, "cv must be \"loo\" or a number of folds"),
    ({}, np.repeat("a", 13), "y has only one class ('a')"),
    ({}, np.repeat("a", 12), "inconsistent numbers of samples: [13, 12]"),
    ({}, np.linspace(0, 1, 13), "Unknown label type: 'continuous'"),
    ({"X": np.zeros((13, 3))}, None, "X must have exactly two columns (the depth is bivariate)"),
    ({"X": np.r_[[[np.nan, 0.0]], np.zeros((12, 2))]}, None, "Input X contains NaN"),
    ({"X": np.r_[[[np.inf, 0.0]], np.zeros((12, 2))]}, None, "Input X contains infinity"),
])
def test_bad_parameters_and_data_are_refused(params, y, words):
    X, labels = two_classes()
    X = params.pop("X", X)
    with pytest.raises(ValueError) as caught:
        DDClassifier(**params).fit(X, labels if y is None else y)
    assert words in str(caught.value)


def test_two_columns_keep_the_properties_of_the_checks_of_more():
    X, y = two_classes()
    model = DDClassifier(cv=3)
    params = model.get_params()
    model.fit(X, y)
    assert model.get_params() == params
    state = pickle.dumps(model.__dict__)
    expected = model.predict(X)
    assert pickle.dumps(model.__dict__) == state
    order = np.random.default_rng(2).permutation(len(X))
    assert np.array_equal(model.predict(X[order]), expected[order])
    assert np.array_equal(np.concatenate([model.predict(X[i:i + 1]) for i in range(len(X))]),
                          expected)
    assert np.array_equal(pickle.loads(pickle.dumps(model)).predict(X), expected)
    assert 0 <= model.score(X, y) <= 1
    for dtype in (np.float32, np.int64, object):
        points = np.round(X * 100).astype(dtype)
        assert np.array_equal(clone(model).fit(points, y).predict(points),
                              clone(model).fit(points.astype(float), y).predict(points))
    with pytest.warns(DataConversionWarning):
        column = clone(model).fit(X, y[:, None])
    assert np.array_equal(column.predict(X), expected)
    for bad in (X[0], np.r_[[[np.nan, 0.0]], X]):
        with pytest.raises(ValueError):
            model.predict(bad)


def test_in_a_pipeline_and_a_grid_search():
    X, y = two_classes()
    scaled = StandardScaler().fit_transform(X)
    pipe = make_pipeline(StandardScaler(), DDClassifier(cv=3))
    assert np.array_equal(pipe.fit(X, y).predict(X),
                          DDClassifier(cv=3).fit(scaled, y).predict(scaled))
    search = GridSearchCV(pipe, {"ddclassifier__method": ["knn", "maxdepth"],
                                 "ddclassifier__cv": [2, "loo"]}, cv=2,
                          error_score="raise").fit(X, y)
    assert search.best_params_["ddclassifier__method"] in ("knn", "maxdepth")
    assert search.predict(X).shape == (len(X),)
