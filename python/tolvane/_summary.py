"""What a fit says of its sample in a few lines: the deepest points and a
summary of the depths, as the R package's deepest() and summary() give
them."""

import numpy as np


class Deepest:
    """The sample points of largest depth, as :meth:`Fit.deepest` returns them.

    Attributes
    ----------
    positions : ndarray of int
        Their positions (from 0) in the data given to :func:`fit`.
    points : ndarray of shape (k, 2)
        Their coordinates.
    depth : float
        Their depth.
    """

    def __init__(self, positions, points, depth):
        self.positions, self.points, self.depth = positions, points, depth

    def __repr__(self):
        return ("<tolvane.Deepest: %d point%s of depth %.6g at positions %s>"
                % (self.positions.size, "" if self.positions.size == 1 else "s", self.depth,
                   self.positions.tolist()[:10]))


def deepest(fit):
    rows = np.flatnonzero(fit.depth == fit.depth.max())
    return Deepest(fit.positions[rows], fit.sample[rows], float(fit.depth[rows[0]]))


class Summary:
    """A fit in brief, as :meth:`Fit.summary` returns it; its ``str`` is R's
    ``summary()`` print.

    Attributes
    ----------
    n : int
        The sample size.
    directions : str
        ``"all"`` or ``"critical"``.
    depth : dict
        The depths' minimum, quartiles (R's default quantiles), mean and
        maximum, by R's names ("Min.", "1st Qu.", "Median", "Mean",
        "3rd Qu.", "Max.").
    deepest : Deepest
    outliers : int
        How many sample points lie below the default cutoff of
        :meth:`Fit.outliers`.
    """

    def __init__(self, fit, cutoff):
        quartiles = np.quantile(fit.depth, [0, 0.25, 0.5, 0.75, 1])
        self.n, self.directions, self.heading = fit.n, fit.directions, repr(fit)
        self.depth = dict(zip(("Min.", "1st Qu.", "Median", "Mean", "3rd Qu.", "Max."),
                              [*quartiles[:3], float(np.mean(fit.depth)), *quartiles[3:]]))
        self.deepest = deepest(fit)
        self.outliers = int(np.count_nonzero(fit.depth < cutoff))

    def __str__(self):
        names = list(self.depth)
        values = ["%.4g" % self.depth[name] for name in names]
        widths = [max(len(a), len(b)) for a, b in zip(names, values)]
        lines = [self.heading, "", "Depth of the sample points:",
                 " ".join(a.rjust(w) for a, w in zip(names, widths)),
                 " ".join(b.rjust(w) for b, w in zip(values, widths)), "",
                 "Deepest sample %s (depth %.4g): positions %s"
                 % ("point" if self.deepest.positions.size == 1 else "points",
                    self.deepest.depth, self.deepest.positions.tolist()[:10]), "",
                 "%d point%s below the outlier cutoff of outliers()"
                 % (self.outliers, "" if self.outliers == 1 else "s")]
        return "\n".join(lines)

    __repr__ = __str__
