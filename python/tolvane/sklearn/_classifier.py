"""DD-classification on the exact projection depth, as a scikit-learn
classifier: each point placed by its depths with respect to every class's
sample, and classified there by the class of largest depth or by its k
nearest training points, k chosen by a cross-validation in which every
class is refitted exactly without the fold's points.  The library does the
fits and the rules, as for the R package's ``dd_classifier``."""

import numbers

import numpy as np
from sklearn.base import BaseEstimator, ClassifierMixin
from sklearn.utils.validation import check_is_fitted

from .. import _input, _native
from .._inference import check_seed
from .._status import worded

#: Neighbour counts tried by cross-validation, at most (as the R package's).
MOST_NEIGHBOURS = 25


class DDClassifier(ClassifierMixin, BaseEstimator):
    """Classifies bivariate points by their exact depths with respect to
    each class (the depth space of the DD-plot).

    Parameters
    ----------
    method : {"knn", "maxdepth"}
        ``"knn"``: the majority of the k nearest training points in the
        depth space (Euclidean distance), k from 1 to min(n - 1, 25) with the
        fewest cross-validated errors, the smallest on ties.  ``"maxdepth"``:
        the class of largest depth (Ghosh and Chaudhuri 2005).
    cv : int or "loo"
        Folds of the cross-validation, dealt out from a permutation drawn by
        the library's generator, or ``"loo"``: the exact leave-one-out, each
        point's depths from fits of the classes without it.
    seed : int
        A whole number of 32 bits for the folds (the R package's folds for
        the same seed).
    threads : int
        The folds' fits are spread over them; every count gives the same
        result.

    Attributes
    ----------
    classes_ : ndarray
        The class labels, sorted.
    k_ : int
        The neighbours of the rule, 0 for the largest depth.
    errors_ : ndarray of int
        Cross-validated errors of the largest depth, then of k = 1, 2, ...
    cv_error_ : float
        The chosen rule's cross-validated error rate.
    folds_ : ndarray of int
        Each training point's fold, from 1.
    n_features_in_ : int
        Always 2.

    Examples
    --------
    >>> import numpy as np
    >>> from tolvane.sklearn import DDClassifier
    >>> rng = np.random.default_rng(1)
    >>> X = np.vstack((rng.normal(size=(30, 2)), rng.normal(size=(30, 2)) + 3))
    >>> y = np.repeat(["a", "b"], 30)
    >>> DDClassifier(cv=5).fit(X, y).predict([[0.0, 0.0], [3.0, 3.0]]).tolist()
    ['a', 'b']
    """

    def __init__(self, method="knn", cv=10, seed=1, threads=1):
        self.method = method
        self.cv = cv
        self.seed = seed
        self.threads = threads

    def fit(self, X, y):
        """Cross-validates the rule on (X, y) and keeps the training sample."""
        if self.method not in ("knn", "maxdepth"):
            raise ValueError("method must be \"knn\" or \"maxdepth\", not %r" % (self.method,))
        points = _input.as_points(X, "X")
        n = len(points)
        labels = np.asarray(y)
        if labels.ndim != 1 or labels.shape[0] != n:
            raise ValueError("y must give each of the %d points of X its class" % n)
        self.classes_, codes = np.unique(labels, return_inverse=True)
        if self.classes_.size < 2:
            raise ValueError("y must have at least two classes, not %d" % self.classes_.size)
        if isinstance(self.cv, str) and self.cv == "loo":
            folds = 0
        elif isinstance(self.cv, numbers.Integral) and not isinstance(self.cv, bool) \
                and 2 <= self.cv <= n:
            folds = int(self.cv)
        else:
            raise ValueError("cv must be \"loo\" or a number of folds from 2 to %d, not %r"
                             % (n, self.cv))
        seed = check_seed(self.seed)
        threads = _input.check_threads(self.threads)
        self._x = np.ascontiguousarray(points.x, dtype=np.float64)
        self._y = np.ascontiguousarray(points.y, dtype=np.float64)
        self._codes = (codes + 1).astype(np.int32)
        most = min(n - 1, MOST_NEIGHBOURS) if self.method == "knn" else 0
        with worded("X"):
            self.folds_, predicted = _native.exact_dd_cv(
                self._x, self._y, self._codes, self.classes_.size, folds, seed, most, threads)
        self.errors_ = (predicted != self._codes[None, :]).sum(axis=1)
        # the fewest errors, the smallest k on ties
        self.k_ = int(np.argmin(self.errors_[1:]) + 1) if most else 0
        self.cv_error_ = self.errors_[self.k_] / n
        self.n_features_in_ = 2
        if points.names is not None:
            self.feature_names_in_ = np.asarray(points.names, dtype=object)
        return self

    def _rated(self, X):
        check_is_fitted(self, "classes_")
        names = getattr(self, "feature_names_in_", None)
        points = _input.as_points(X, "X", single_point=True,
                                  variables=None if names is None else tuple(names))
        with worded("X"):
            return _native.exact_dd_predict(self._x, self._y, self._codes, self.classes_.size,
                                            np.ascontiguousarray(points.x, dtype=np.float64),
                                            np.ascontiguousarray(points.y, dtype=np.float64),
                                            self.k_, _input.check_threads(self.threads))

    def predict(self, X):
        """The class of each point by the rule."""
        predicted, _ = self._rated(X)
        return self.classes_[predicted - 1]

    def depth(self, X):
        """Each point's exact depth with respect to each class, an (m, classes) array."""
        _, depth = self._rated(X)
        return depth
