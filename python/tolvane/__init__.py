"""Exact bivariate projection depth, its regions and median, from NumPy.

The projection depth of a point z in the plane with respect to a sample is
1 / (1 + O(z)), where the outlyingness O(z) is the supremum over directions u
of |z . u - med(u)| / MAD(u), the median and MAD of the sample's projections
onto u.  ``fit(X)`` computes it exactly, over all directions, by an angular
sweep of the sample (``directions="critical"``: over the finite set of
critical directions of the Tolvane library's four routines).

>>> import numpy as np, tolvane
>>> X = np.array([[0.0, 0], [3, 1], [1, 3], [4, 4], [2, 1.5], [1.5, 2.5], [3, 3.5]])
>>> f = tolvane.fit(X)
>>> f.predict([2, 2])
0.5
>>> f.outliers(0.1).tolist()
[0, 3]
"""

from importlib.metadata import PackageNotFoundError, version

from ._errors import MemoryLimitError
from ._bagplot import Bagplot
from ._ddplot import DDPlot
from ._fit import DEFAULT_CUTOFF, EXACT_COLUMNS, Fit, ddplot, fit, projection_depth
from ._grid import DepthGrid
from ._input import MAX_COORDINATE, MAX_EXACT_SIZE, MAX_SAMPLE_SIZE
from ._geometry import Median
from ._inference import DepthTestResult, MedianRegion, depth_test
from ._memory import set_memory_limit
from ._robust import StahelDonoho
from ._summary import Deepest, Summary

try:
    __version__ = version("tolvane")
except PackageNotFoundError:  # imported from a source tree without installing
    __version__ = "unknown"

__all__ = ["fit", "Fit", "projection_depth", "ddplot", "Median", "MedianRegion", "depth_test", "DepthTestResult",
           "StahelDonoho", "Bagplot",
           "DDPlot", "DepthGrid", "Deepest", "Summary", "MemoryLimitError", "set_memory_limit",
           "DEFAULT_CUTOFF", "EXACT_COLUMNS", "MAX_SAMPLE_SIZE", "MAX_EXACT_SIZE",
           "MAX_COORDINATE", "__version__"]
