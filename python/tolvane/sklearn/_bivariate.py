"""What both estimators share: scikit-learn's validation of the data, then
two columns, and the reason for the checks that need more."""

import numpy as np

#: The reason for skipping a check of scikit-learn's check_estimator that
#: cannot run on two columns.
MORE_COLUMNS = ("its data have 3 to 10 columns, and the projection depth here is bivariate; "
                "the same property is tested with two columns in tolvane's own tests")


def bivariate(estimator, X, y=None, reset=True):
    """X (and y, when given) as scikit-learn validates them (finite floats,
    no sparse matrix, the columns' names and count as at fit), and two
    columns.

    Parameters
    ----------
    estimator : BaseEstimator
        Keeps ``n_features_in_`` and ``feature_names_in_`` when `reset`.
    X : array_like of shape (n, 2)
    y : array_like of shape (n,), optional
        The labels, checked against X.
    reset : bool
        True at fit, False when rating new points.

    Returns
    -------
    ndarray of shape (n, 2), or (X, y) when y is given
    """
    if y is None:
        X = estimator._validate_data(X, reset=reset, dtype=np.float64)
    else:
        X, y = estimator._validate_data(X, y, reset=reset, dtype=np.float64)
    return two_columns(X) if y is None else (two_columns(X), y)


def two_columns(X):
    """X, a validated array, when it has two columns.

    Parameters
    ----------
    X : ndarray of shape (n, p)

    Returns
    -------
    ndarray of shape (n, 2)
    """
    if X.shape[1] != 2:
        raise ValueError("X must have exactly two columns (the depth is bivariate): "
                         "n_features = %d" % X.shape[1])
    return X
