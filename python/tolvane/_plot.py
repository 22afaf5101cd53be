"""The exact depth regions drawn with matplotlib, an optional dependency
imported only here."""

import numpy as np

from . import _geometry


def _matplotlib():
    try:
        import matplotlib.pyplot as plt
        from matplotlib import colormaps
    except ImportError:
        raise ImportError("Fit.plot() needs matplotlib: pip install matplotlib, or on "
                          "Debian apt-get install python3-matplotlib") from None
    return plt, colormaps


def plot(fit, ax, levels, coverage, points):
    plt, colormaps = _matplotlib()
    if ax is None:
        ax = plt.gca()
    regions = _geometry.regions(fit, levels, coverage)
    if coverage is not None:
        labels = ["%g%% of the sample" % (100 * p) for p in np.atleast_1d(coverage)]
    else:
        labels = ["depth \u2265 %.3g" % level for level in np.atleast_1d(levels)]
    # Outermost first, so that each deeper region lies on top; deeper is darker.
    order = sorted(range(len(regions)), key=lambda k: _area_rank(regions[k]), reverse=True)
    shades = colormaps["Blues"](np.linspace(0.25, 0.85, len(regions)))
    for rank, k in enumerate(order):
        vertices = regions[k]
        colour = shades[rank]
        if len(vertices) >= 3:
            ax.fill(vertices[:, 0], vertices[:, 1], facecolor=colour, edgecolor="#08306b",
                    linewidth=0.8, label=labels[k], zorder=1 + rank)
        elif len(vertices) == 2:
            ax.plot(vertices[:, 0], vertices[:, 1], color=colour, linewidth=2.5,
                    label=labels[k], zorder=1 + rank)
        elif len(vertices) == 1:
            ax.plot(vertices[:, 0], vertices[:, 1], "s", color=colour, label=labels[k],
                    zorder=1 + rank)
    top = len(regions) + 2
    if points:
        ax.scatter(fit._x, fit._y, s=9, color="#d95f02", edgecolor="none", alpha=0.85,
                   label="sample points", zorder=top)
    median = _geometry.median(fit)
    if median.depth > 0:
        ax.plot(*median.location, marker="X", markersize=10, color="#a50f15",
                markeredgecolor="white", markeredgewidth=1.0, linestyle="none",
                label="projection median (depth %.3g)" % median.depth, zorder=top + 1)
    names = fit.variables or ("x", "y")
    ax.set_xlabel(names[0])
    ax.set_ylabel(names[1])
    ax.set_title("Exact projection depth regions")
    # Outside the data, to the right: save with bbox_inches="tight".
    ax.legend(loc="upper left", bbox_to_anchor=(1.02, 1.0), borderaxespad=0.0, frameon=False,
              fontsize="small")
    return ax


def _area_rank(vertices):
    """The shoelace area of a polygon (0 for a segment or a point), by which
    the regions nest."""
    if len(vertices) < 3:
        return 0.0
    x, y = vertices[:, 0] - vertices[0, 0], vertices[:, 1] - vertices[0, 1]
    return 0.5 * float(np.sum(x * np.roll(y, -1) - np.roll(x, -1) * y))
