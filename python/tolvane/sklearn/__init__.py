"""scikit-learn estimators on the exact projection depth (an outlier
detector and a DD-classifier); importable where
scikit-learn is installed.

>>> import numpy as np
>>> from tolvane.sklearn import ProjectionDepthOutlierDetector
>>> rng = np.random.default_rng(0)
>>> X = np.vstack((rng.normal(size=(60, 2)), [[8.0, -8.0]]))
>>> detector = ProjectionDepthOutlierDetector().fit(X)
>>> detector.predict([[0.0, 0.0], [8.0, -8.0]]).tolist()
[1, -1]
"""

try:
    import sklearn  # noqa: F401
except ImportError:
    raise ImportError("tolvane.sklearn needs scikit-learn: pip install scikit-learn, or on "
                      "Debian apt-get install python3-sklearn") from None

from ._classifier import DDClassifier
from ._outliers import ProjectionDepthOutlierDetector

__all__ = ["DDClassifier", "ProjectionDepthOutlierDetector"]
