"""The DD-plot of two samples: every point of either, rated in both, as the
R package's ddplot() rates them."""

import numpy as np


class DDPlot:
    """Every point of two samples with its depth in each, as
    :func:`tolvane.ddplot` returns them.

    Attributes
    ----------
    labels : tuple of str
        The two samples' names.
    sample : ndarray of int
        For each point, 0 for the first sample, 1 for the second.
    depth_x, depth_y : ndarray of float
        Each point's depth in the first and in the second sample (in its
        own, its fitted depth).
    separator : tuple or None
        A DD-classifier's polynomial separator of the two, (coefficients
        a1, a2, a3, mirrored, degree), as
        :meth:`tolvane.sklearn.DDClassifier.ddplot` gives it; None from
        :func:`tolvane.ddplot`.
    """

    def __init__(self, labels, sample, depth_x, depth_y, separator=None):
        self.labels, self.sample = labels, sample
        self.depth_x, self.depth_y = depth_x, depth_y
        self.separator = separator

    def plot(self, ax=None):
        """Draws the DD-plot with matplotlib: the diagonal, each sample's
        points in a marker and colour of its own, and the separator where
        there is one.

        Parameters
        ----------
        ax : matplotlib.axes.Axes, optional
            The current Axes by default.

        Returns
        -------
        matplotlib.axes.Axes
        """
        from . import _plot
        return _plot.ddplot(self, ax)

    def __repr__(self):
        return ("<tolvane.DDPlot of %s (%d points) against %s (%d points)>"
                % (self.labels[0], np.count_nonzero(self.sample == 0), self.labels[1],
                   np.count_nonzero(self.sample == 1)))


def ddplot(fits, labels, threads):
    def depth_in(k, j):
        if k == j:
            return fits[k].depth
        return fits[k].predict(fits[j].sample, threads=threads)

    sample = np.repeat([0, 1], [fits[0].n, fits[1].n])
    return DDPlot(tuple(labels), sample, np.concatenate([depth_in(0, 0), depth_in(0, 1)]),
                  np.concatenate([depth_in(1, 0), depth_in(1, 1)]))
