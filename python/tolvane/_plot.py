"""Drawing an exact fit with matplotlib, an optional dependency imported only
here: depth bands, each region's outline, the sample and the median, with a
colour key of the bands that hold depths, as the R package's plot() draws
them.  Everything goes into the caller's Axes; their title and labels are
left as they are (labels are set only where there are none)."""

import numpy as np

from . import _geometry, _robust

#: The depth levels drawn by default, as in R's plot().
DEFAULT_LEVELS = tuple(np.round(np.arange(1, 10) / 10, 1))

#: The opacity with which the bands' colours are laid over white: opaque
#: blends, so that nested regions do not mix their colours.
BAND_ALPHA = 0.45

MEDIAN_COLOUR = "firebrick"


def _matplotlib():
    try:
        import matplotlib.pyplot as plt
        from matplotlib import colormaps
    except ImportError:
        raise ImportError("Fit.plot() needs matplotlib: pip install matplotlib, or on "
                          "Debian apt-get install python3-matplotlib") from None
    return plt, colormaps


def point_style(n):
    """Size (points^2) and opacity of the sample's points: dark with a white
    rim up to a thousand points; beyond, smaller and translucent, so that
    10^4 points leave the bands visible beneath them."""
    if n <= 1000:
        return {"s": 18, "alpha": 1.0, "edgecolor": "white", "linewidth": 0.5}
    return {"s": max(2.0, 18000 / n), "alpha": max(0.2, 0.8 * np.sqrt(1000 / n)),
            "edgecolor": "none", "linewidth": 0}


def resolve_levels(levels, top):
    """Depth levels strictly between 0 and 1, sorted, or a count of levels
    spread evenly up to the depth `top`, to two digits (as R's plot())."""
    values = np.asarray(levels, dtype=np.float64).reshape(-1)
    count = values.size == 1 and values[0] >= 1
    if count:
        if not (values[0] == round(values[0]) and values[0] <= 100):
            raise ValueError("levels must be depths strictly between 0 and 1, or a count of "
                             "levels from 1 to 100")
        k = int(values[0])
        spread = np.linspace(0, top, k + 2)[1:-1]
        return np.unique([float("%.2g" % v) for v in spread])
    if values.size == 0 or not np.all((values > 0) & (values < 1)):
        raise ValueError("levels must be depths strictly between 0 and 1, or a count of "
                         "levels from 1 to 100")
    return np.unique(values)


def band_fills(palette, count, colormaps):
    """The bands' colours, shallowest first, blended over white."""
    try:
        cmap = colormaps[palette] if isinstance(palette, str) else palette
        colours = np.asarray(cmap(np.linspace(1, 0, count)))[:, :3]
    except (KeyError, TypeError, ValueError):
        raise ValueError("palette must be the name of a matplotlib colormap, such as "
                         "\"viridis\", or a colormap") from None
    return BAND_ALPHA * colours + (1 - BAND_ALPHA)


def plot(fit, ax, levels, coverage, points, palette, key):
    plt, colormaps = _matplotlib()
    if ax is None:
        ax = plt.gca()
    median = _geometry.median(fit, quiet=True)
    top = max(median.depth if median.depth > 0 else 0.0, float(fit.depth.max()))
    if coverage is not None:
        wanted = np.unique(_robust.region_levels(fit.depth, None, coverage))
        wanted = wanted[wanted > 0]
    else:
        wanted = resolve_levels(DEFAULT_LEVELS if levels is None else levels, top)
    regions = _geometry.regions(fit, wanted, None) if wanted.size else []
    breaks = np.concatenate(([0.0], wanted, [1.0]))
    fills = band_fills(palette, breaks.size - 1, colormaps)
    ax.set_facecolor(fills[0])
    # fills under the points, outlines over them, so that a dense sample
    # hides no level
    outline = {"color": "0.15", "linewidth": 0.8, "zorder": 3.5}
    for k, vertices in enumerate(regions):
        if len(vertices) >= 3:
            ax.fill(vertices[:, 0], vertices[:, 1], facecolor=fills[k + 1], edgecolor="none",
                    zorder=1 + k / len(regions))
            ring = np.vstack((vertices, vertices[:1]))
            ax.plot(ring[:, 0], ring[:, 1], **outline)
        elif len(vertices) == 2:
            ax.plot(vertices[:, 0], vertices[:, 1], **outline)
        elif len(vertices) == 1:
            ax.plot(vertices[:, 0], vertices[:, 1], marker="o", markersize=3,
                    linestyle="none", color="0.15", zorder=3.5)
    handles = []
    if points:
        handles.append(ax.scatter(fit._x, fit._y, color="0.06", zorder=3,
                                  label="sample points", **point_style(fit.n)))
    if median.depth > 0:
        handles.append(ax.plot(*median.location, marker="D", markersize=8, linestyle="none",
                               markerfacecolor="white", markeredgecolor=MEDIAN_COLOUR,
                               markeredgewidth=1.8, zorder=4,
                               label="median (depth %.3g)" % median.depth)[0])
        ax.plot(*median.location, marker="+", markersize=6, markeredgewidth=1.6,
                color=MEDIAN_COLOUR, zorder=5)
    _frame(ax, fit)
    if handles:
        legend = ax.legend(handles=handles, loc="best", fontsize="small", framealpha=0.9)
        for handle in getattr(legend, "legend_handles", None) or legend.legendHandles:
            handle.set_alpha(1.0)
    if key:
        _key(ax, breaks, fills, _bands_present(fit.depth, breaks, regions))
    return ax


def _frame(ax, fit):
    """Limits around the sample (and a unit width where it has none), and
    the sample's names as labels where the Axes have none."""
    spans = []
    for values in (fit._x, fit._y):
        low, high = float(values.min()), float(values.max())
        pad = 0.12 * (high - low) if high > low else 1.0
        spans.append((low - pad, high + pad))
    ax.set_xlim(*spans[0])
    ax.set_ylim(*spans[1])
    names = fit.variables or ("x", "y")
    if not ax.get_xlabel():
        ax.set_xlabel(names[0])
    if not ax.get_ylabel():
        ax.set_ylabel(names[1])


def _bands_present(depth, breaks, regions):
    """The bands from depth 0 up to the deepest that holds a sample point's
    depth, or the band above the highest level with a region."""
    band = max(1, int(np.searchsorted(breaks, depth.max(), side="right")))
    drawn = sum(1 for vertices in regions if len(vertices))
    return min(breaks.size - 1, max(band, 1 + drawn))


def _key(ax, breaks, fills, bands):
    """The colour key beside the Axes, in the room it takes from them."""
    from matplotlib.cm import ScalarMappable
    from matplotlib.colors import BoundaryNorm, ListedColormap
    shown = breaks[:bands + 1]
    mappable = ScalarMappable(norm=BoundaryNorm(shown, bands), cmap=ListedColormap(fills[:bands]))
    bar = ax.figure.colorbar(mappable, ax=ax, ticks=shown, fraction=0.05, pad=0.03)
    bar.set_label("depth")
    bar.ax.set_yticklabels(["%g" % b for b in shown])
    return bar
