"""The DD-classifier against the rule applied by hand to separate exact
fits, fold by fold, and in scikit-learn's model selection."""

import numpy as np
import pytest

pytest.importorskip("sklearn")

from sklearn.base import clone  # noqa: E402
from sklearn.model_selection import cross_val_score  # noqa: E402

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
    ({}, np.repeat("a", 13), "at least two classes"),
    ({}, np.repeat("a", 12), "y must give each of the 13 points"),
])
def test_bad_parameters_are_refused(params, y, words):
    X, labels = two_classes()
    with pytest.raises(ValueError) as caught:
        DDClassifier(**params).fit(X, labels if y is None else y)
    assert words in str(caught.value)
