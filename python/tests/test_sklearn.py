"""The scikit-learn estimators: scikit-learn's own checks (but those that
need more than two columns, each named with its reason); the outlier
detector's place in a Pipeline and a GridSearchCV, and its scores and flags
against the fit's."""

import warnings

import numpy as np
import pytest

pytest.importorskip("sklearn")

from sklearn.model_selection import GridSearchCV  # noqa: E402
from sklearn.pipeline import make_pipeline  # noqa: E402
from sklearn.preprocessing import StandardScaler  # noqa: E402
from sklearn.utils.estimator_checks import check_estimator  # noqa: E402

import tolvane  # noqa: E402
from tolvane.sklearn import DDClassifier, ProjectionDepthOutlierDetector  # noqa: E402
from tolvane.sklearn import _classifier, _outliers  # noqa: E402
from samples import make  # noqa: E402


def planted():
    sample = make("gaussian", 60, 5)
    outliers = make("gaussian", 6, 9) + [7.0, -6.0]
    return np.vstack((sample, outliers)), np.r_[np.ones(60), -np.ones(6)]


@pytest.mark.parametrize("estimator, checks", [
    (ProjectionDepthOutlierDetector(), _outliers.TWO_COLUMN_CHECKS),
    (DDClassifier(), _classifier.TWO_COLUMN_CHECKS),
])
def test_check_estimator_passes_but_the_checks_of_more_columns(estimator, checks):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        check_estimator(estimator)
    skipped = {str(w.message).split(" ")[1] for w in caught
               if type(w.message).__name__ == "SkipTestWarning"}
    assert skipped == set(checks)


def test_scores_flags_and_the_stahel_donoho_attributes_are_the_fits():
    X, _ = planted()
    fitted = tolvane.fit(X)
    detector = ProjectionDepthOutlierDetector().fit(X)
    assert np.array_equal(detector.score_samples(X), fitted.predict(X))
    assert np.flatnonzero(detector.predict(X) == -1).tolist() == fitted.outliers().tolist()
    assert detector.offset_ == tolvane.DEFAULT_CUTOFF
    estimate = fitted.stahel_donoho()
    assert np.array_equal(detector.location_, estimate.center)
    assert np.array_equal(detector.covariance_, estimate.cov)
    shared = ProjectionDepthOutlierDetector(contamination=0.1).fit(X)
    assert np.count_nonzero(shared.predict(X) == -1) == round(0.1 * len(X))
    assert np.array_equal(shared.decision_function(X), shared.score_samples(X) - shared.offset_)
    assert ProjectionDepthOutlierDetector(cutoff=0.2).fit(X).offset_ == 0.2


@pytest.mark.parametrize("params, X, words", [
    ({"contamination": 0.7}, None, "contamination must be \"auto\" or a share in (0, 0.5]"),
    ({"cutoff": 0.0}, None, "cutoff must be a single depth above 0 and at most 1"),
    ({}, np.zeros((5, 3)), "X must have exactly two columns (the depth is bivariate): "
                           "n_features = 3"),
    ({}, np.array([[0.0, np.nan], [1, 2], [2, 1]]), "Input X contains NaN"),
])
def test_bad_parameters_and_data_are_refused(params, X, words):
    with pytest.raises(ValueError) as caught:
        ProjectionDepthOutlierDetector(**params).fit(planted()[0] if X is None else X)
    assert words in str(caught.value)


def test_in_a_pipeline_and_a_grid_search():
    X, y = planted()
    pipe = make_pipeline(StandardScaler(), ProjectionDepthOutlierDetector())
    assert np.array_equal(pipe.fit(X).predict(X),
                          ProjectionDepthOutlierDetector().fit(StandardScaler().fit_transform(X))
                          .predict(StandardScaler().fit_transform(X)))
    search = GridSearchCV(pipe, {"projectiondepthoutlierdetector__contamination": [0.05, 0.1],
                                 "projectiondepthoutlierdetector__threads": [1]},
                          scoring="accuracy", cv=3).fit(X, y)
    assert search.best_params_["projectiondepthoutlierdetector__contamination"] in (0.05, 0.1)
    assert search.predict(X).shape == (len(X),)


def test_the_examples_of_the_docstrings_run():
    import doctest
    for module in (tolvane.sklearn, _outliers, _classifier):
        assert doctest.testmod(module).failed == 0
