"""Outlier detection by the exact projection depth, in the form of
scikit-learn's EllipticEnvelope and IsolationForest."""

import numbers
import warnings

import numpy as np
from sklearn.base import BaseEstimator, OutlierMixin
from sklearn.utils.validation import check_is_fitted

from .._fit import DEFAULT_CUTOFF, fit
from ._bivariate import MORE_COLUMNS, bivariate


class ProjectionDepthOutlierDetector(OutlierMixin, BaseEstimator):
    """Flags the points of low exact projection depth with respect to the
    training sample, bivariate data only.

    The score of a point is its depth, 1 / (1 + outlyingness): the lower,
    the more abnormal.  Points below the threshold ``offset_`` are
    outliers: a depth ``cutoff`` given, or the depth below which a share
    ``contamination`` of the training points lie, or by default
    (``contamination="auto"``) the depth of a point at the 97.5% quantile of
    the Mahalanobis distance of a bivariate normal, as ``Fit.outliers``.

    Parameters
    ----------
    contamination : "auto" or float in (0, 0.5]
        The share of outliers expected in the training sample.
    cutoff : float in (0, 1], optional
        A depth threshold instead; ``contamination`` is then not used.
    threads : int
        Threads of the exact fit and rating; every count gives the same bits.

    Attributes
    ----------
    fit_ : tolvane.Fit
        The exact fit of the training sample.
    location_ : ndarray of shape (2,)
        The Stahel-Donoho location from the exact outlyingness (CovSde's
        weights).
    covariance_ : ndarray of shape (2, 2)
        The Stahel-Donoho scatter, rescaled to consistency at the normal.
    offset_ : float
        The depth threshold: ``decision_function = score_samples - offset_``.
    n_features_in_ : int
        Always 2.
    feature_names_in_ : ndarray of str
        The columns' names, when the training data had them.

    Examples
    --------
    In a pipeline, with the cutoff chosen by a grid search:

    >>> from sklearn.model_selection import GridSearchCV
    >>> from sklearn.pipeline import make_pipeline
    >>> from sklearn.preprocessing import StandardScaler
    >>> import numpy as np
    >>> rng = np.random.default_rng(0)
    >>> X = np.vstack((rng.normal(size=(60, 2)), rng.normal(size=(6, 2)) + 6))
    >>> y = np.r_[np.ones(60), -np.ones(6)]
    >>> pipe = make_pipeline(StandardScaler(), ProjectionDepthOutlierDetector())
    >>> search = GridSearchCV(pipe, {"projectiondepthoutlierdetector__cutoff": [0.1, 0.2]},
    ...                       scoring="accuracy", cv=3).fit(X, y)
    >>> search.best_params_
    {'projectiondepthoutlierdetector__cutoff': 0.1}
    """

    def __init__(self, contamination="auto", cutoff=None, threads=1):
        self.contamination = contamination
        self.cutoff = cutoff
        self.threads = threads

    def fit(self, X, y=None):
        """Fits the exact depth of the training sample.

        Parameters
        ----------
        X : array_like of shape (n, 2)
        y : ignored
            Present for scikit-learn's API.

        Returns
        -------
        self
        """
        self._check_parameters()
        X = bivariate(self, X, reset=True)
        self.fit_ = fit(X, threads=self.threads)
        with warnings.catch_warnings():
            # a singular scatter is said by its attributes, not by a warning
            warnings.simplefilter("ignore", RuntimeWarning)
            try:
                estimate = self.fit_.stahel_donoho()
                self.location_, self.covariance_ = estimate.center, estimate.cov
            except ValueError:  # every weight 0: no estimate
                self.location_ = np.full(2, np.nan)
                self.covariance_ = np.full((2, 2), np.nan)
        if self.cutoff is not None:
            self.offset_ = float(self.cutoff)
        elif self.contamination == "auto":
            self.offset_ = DEFAULT_CUTOFF
        else:
            self.offset_ = float(np.percentile(self.fit_.depth, 100 * self.contamination))
        return self

    def score_samples(self, X):
        """The depth of each point with respect to the training sample.

        Parameters
        ----------
        X : array_like of shape (m, 2)

        Returns
        -------
        ndarray of shape (m,)
            The lower, the more abnormal.
        """
        check_is_fitted(self)
        return self.fit_.predict(bivariate(self, X, reset=False), threads=self.threads)

    def decision_function(self, X):
        """Depth minus the threshold: negative for outliers.

        Parameters
        ----------
        X : array_like of shape (m, 2)

        Returns
        -------
        ndarray of shape (m,)
        """
        return self.score_samples(X) - self.offset_

    def predict(self, X):
        """+1 for inliers, -1 for outliers (depth below the threshold).

        Parameters
        ----------
        X : array_like of shape (m, 2)

        Returns
        -------
        ndarray of int of shape (m,)
        """
        return np.where(self.decision_function(X) >= 0, 1, -1)

    def _check_parameters(self):
        if self.cutoff is not None:
            if isinstance(self.cutoff, bool) or not isinstance(self.cutoff, numbers.Real) or \
                    not 0 < self.cutoff <= 1:
                raise ValueError("cutoff must be a single depth above 0 and at most 1, not %r"
                                 % (self.cutoff,))
        elif not (isinstance(self.contamination, str) and self.contamination == "auto"):
            if isinstance(self.contamination, bool) or \
                    not isinstance(self.contamination, numbers.Real) or \
                    not 0 < self.contamination <= 0.5:
                raise ValueError("contamination must be \"auto\" or a share in (0, 0.5], not %r"
                                 % (self.contamination,))

    def _more_tags(self):
        return {"_xfail_checks": TWO_COLUMN_CHECKS}


#: The checks of scikit-learn's check_estimator that a bivariate estimator
#: cannot meet, each with its reason.
TWO_COLUMN_CHECKS = {name: MORE_COLUMNS for name in (
    "check_estimators_dtypes", "check_fit_score_takes_y", "check_dtype_object",
    "check_pipeline_consistency", "check_estimators_nan_inf", "check_estimators_pickle",
    "check_methods_sample_order_invariance", "check_methods_subset_invariance",
    "check_fit2d_1sample", "check_dict_unchanged", "check_dont_overwrite_parameters",
    "check_fit2d_predict1d")}
