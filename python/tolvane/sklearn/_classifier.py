"""DD-classification on the exact projection depth, as a scikit-learn
classifier: each point placed by its depths with respect to every class's
sample, and classified there by the class of largest depth, by its k
nearest training points, k chosen by a cross-validation in which every
class is refitted exactly without the fold's points, or by polynomial
separators of the DD-plot of every pair of classes, their degree chosen the
same way.  The library does the fits and the rules, as for the R package's
``dd_classifier``."""

import numbers

import numpy as np
from sklearn.base import BaseEstimator, ClassifierMixin
from sklearn.utils.multiclass import check_classification_targets
from sklearn.utils.validation import check_is_fitted

from .. import _input, _native
from .._ddplot import DDPlot
from .._inference import check_seed
from .._status import worded
from ._bivariate import MORE_COLUMNS, bivariate, two_columns

#: Neighbour counts tried by cross-validation, at most (as the R package's).
MOST_NEIGHBOURS = 25

METHODS = ("knn", "maxdepth", "polynomial")


class DDClassifier(ClassifierMixin, BaseEstimator):
    """Classifies bivariate points by their exact depths with respect to
    each class (the depth space of the DD-plot).

    Parameters
    ----------
    method : {"knn", "maxdepth", "polynomial"}
        ``"knn"``: the majority of the k nearest training points in the
        depth space (Euclidean distance), k from 1 to min(n - 1, 25) with the
        fewest cross-validated errors, the smallest on ties.  ``"maxdepth"``:
        the class of largest depth (Ghosh and Chaudhuri 2005).
        ``"polynomial"``: the side of a polynomial separator
        r(t) = a1 t + a2 t^2 + a3 t^3 of the DD-plot of each pair of classes
        (Li, Cuesta-Albertos and Liu 2012), of the degree from 1 to 3 with
        the fewest cross-validated errors, the smallest on ties; for more
        than two classes the majority of the pairs, ties going to the class
        of largest depth among the tied, then the first.  A point at depths
        (u, v) with respect to the pair's classes is of the second where
        v > r(u), or, for a mirrored separator, where not u > r(v).  The
        separators are fitted by the fewest training errors among the
        polynomials through as many training points, then a logistic
        smoothing, without random choices (the R package's
        ``?dd_classifier`` tells the procedure).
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
    k_ : int or None
        The neighbours of the rule, 0 for the largest depth, None for the
        polynomial separators.
    degree_ : int
        The separators' degree (``"polynomial"`` only).
    separators_ : ndarray of shape (3, pairs, 3)
        The whole sample's separators of each degree (from 1), pair and
        coefficient a1, a2, a3 (``"polynomial"`` only); the rule takes
        ``separators_[degree_ - 1]``.
    mirrored_ : ndarray of bool, shape (3, pairs)
        Whether each separator is mirrored (``"polynomial"`` only).
    pairs_ : ndarray of shape (pairs, 2)
        The classes of each pair, the second one's depth the vertical axis
        (``"polynomial"`` only).
    errors_ : ndarray of int
        Cross-validated errors of the largest depth, then of k = 1, 2, ...;
        for ``"polynomial"``, those of the degrees 1, 2 and 3.
    cv_error_ : float
        The chosen rule's cross-validated error rate.
    folds_ : ndarray of int
        Each training point's fold, from 1.
    n_features_in_ : int
        Always 2.
    feature_names_in_ : ndarray of str
        The columns' names, when the training data had them.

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
        """Cross-validates the rule on (X, y) and keeps the training sample.

        Parameters
        ----------
        X : array_like of shape (n, 2)
        y : array_like of shape (n,)
            The class of each point, of at least two classes.

        Returns
        -------
        self
        """
        if self.method not in METHODS:
            raise ValueError("method must be \"knn\", \"maxdepth\" or \"polynomial\", not %r"
                             % (self.method,))
        X, y = self._validate_data(X, y, dtype=np.float64)
        check_classification_targets(y)
        self.classes_, codes = np.unique(y, return_inverse=True)
        if self.classes_.size < 2:
            # before the columns, so that a single class is said as such
            raise ValueError("y has only one class (%r); the DD-classifier needs at least two"
                             % (self.classes_[0],))
        X = two_columns(X)
        n = len(X)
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
        self._x = np.ascontiguousarray(X[:, 0])
        self._y = np.ascontiguousarray(X[:, 1])
        self._codes = (codes + 1).astype(np.int32)
        if self.method == "polynomial":
            return self._fit_polynomial(folds, seed, threads)
        most = min(n - 1, MOST_NEIGHBOURS) if self.method == "knn" else 0
        with worded("X"):
            self.folds_, predicted = _native.exact_dd_cv(
                self._x, self._y, self._codes, self.classes_.size, folds, seed, most, threads)
        self.errors_ = (predicted != self._codes[None, :]).sum(axis=1)
        # the fewest errors, the smallest k on ties
        self.k_ = int(np.argmin(self.errors_[1:]) + 1) if most else 0
        self.cv_error_ = self.errors_[self.k_] / n
        return self

    def _fit_polynomial(self, folds, seed, threads):
        with worded("X"):
            self.folds_, predicted, self.separators_, mirrored = _native.exact_dd_polynomial(
                self._x, self._y, self._codes, self.classes_.size, folds, seed, threads)
        self.mirrored_ = mirrored == 1
        first, second = np.triu_indices(self.classes_.size, 1)
        self.pairs_ = np.column_stack((self.classes_[first], self.classes_[second]))
        self.errors_ = (predicted != self._codes[None, :]).sum(axis=1)
        # the fewest errors, the smallest degree on ties
        self.degree_ = int(np.argmin(self.errors_)) + 1
        self.k_ = None
        self.cv_error_ = self.errors_[self.degree_ - 1] / len(self._x)
        return self

    def ddplot(self):
        """The DD-plot of the training points of the first two classes, at
        their depths with respect to both, with their separator for the
        polynomial rule; its ``plot()`` draws it.

        Returns
        -------
        tolvane.DDPlot
        """
        check_is_fitted(self, "classes_")
        rows = self._codes <= 2
        depth = self.depth(np.column_stack((self._x[rows], self._y[rows])))
        separator = None
        if self.method == "polynomial":
            d = self.degree_ - 1
            separator = (self.separators_[d, 0], bool(self.mirrored_[d, 0]), self.degree_)
        return DDPlot(tuple(str(label) for label in self.classes_[:2]), self._codes[rows] - 1,
                      depth[:, 0], depth[:, 1], separator)

    def _rated(self, X):
        check_is_fitted(self, "classes_")
        X = bivariate(self, X, reset=False)
        if self.method == "polynomial":
            d = self.degree_ - 1
            with worded("X"):
                return _native.exact_dd_polynomial_predict(
                    self._x, self._y, self._codes, self.classes_.size,
                    np.ascontiguousarray(self.separators_[d]),
                    self.mirrored_[d].astype(np.int32), np.ascontiguousarray(X[:, 0]),
                    np.ascontiguousarray(X[:, 1]), _input.check_threads(self.threads))
        with worded("X"):
            return _native.exact_dd_predict(self._x, self._y, self._codes, self.classes_.size,
                                            np.ascontiguousarray(X[:, 0]),
                                            np.ascontiguousarray(X[:, 1]),
                                            self.k_, _input.check_threads(self.threads))

    def predict(self, X):
        """The class of each point by the rule.

        Parameters
        ----------
        X : array_like of shape (m, 2)

        Returns
        -------
        ndarray of shape (m,)
            Labels of ``classes_``.
        """
        predicted, _ = self._rated(X)
        return self.classes_[predicted - 1]

    def depth(self, X):
        """Each point's exact depth with respect to each class.

        Parameters
        ----------
        X : array_like of shape (m, 2)

        Returns
        -------
        ndarray of shape (m, classes)
            Columns in the order of ``classes_``.
        """
        _, depth = self._rated(X)
        return depth

    def _more_tags(self):
        return {"_xfail_checks": TWO_COLUMN_CHECKS}


#: The checks of scikit-learn's check_estimator that a bivariate classifier
#: cannot meet, each with its reason.
TWO_COLUMN_CHECKS = {name: MORE_COLUMNS for name in (
    "check_estimators_dtypes", "check_fit_score_takes_y", "check_dtype_object",
    "check_pipeline_consistency", "check_estimators_nan_inf", "check_estimators_pickle",
    "check_supervised_y_2d", "check_methods_sample_order_invariance",
    "check_methods_subset_invariance", "check_dict_unchanged",
    "check_dont_overwrite_parameters", "check_fit2d_predict1d")}
