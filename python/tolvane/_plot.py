"""Drawing an exact fit with matplotlib, an optional dependency imported only
here: depth bands, each region's outline, the sample and the median, with a
colour key of the bands that hold depths, as the R package's plot() draws
them.  Everything goes into the caller's Axes; their title and labels are
left as they are (labels are set only where there are none)."""

import numpy as np

from . import _geometry, _grid, _robust, _summary

#: The depth levels drawn by default: R's plot()'s seq(0.1, 0.9, by = 0.1),
#: bit for bit.
DEFAULT_LEVELS = np.minimum(0.1 + np.arange(9) * 0.1, 0.9)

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


def band_fills(palette, count, colormaps):
    """The bands' colours, shallowest first, blended over white."""
    try:
        cmap = colormaps[palette] if isinstance(palette, str) else palette
        colours = np.asarray(cmap(np.linspace(1, 0, count)))[:, :3]
    except (KeyError, TypeError, ValueError):
        raise ValueError("palette must be the name of a matplotlib colormap, such as "
                         "\"viridis\", or a colormap") from None
    return BAND_ALPHA * colours + (1 - BAND_ALPHA)


def plot(fit, ax, levels, coverage, points, palette, key, grid):
    plt, colormaps = _matplotlib()
    if ax is None:
        ax = plt.gca()
    if fit.directions == "all":
        median = _geometry.median(fit, quiet=True)
        top = max(median.depth, float(fit.depth.max()))
        centre = ((median.location[None, :], "median (depth %.3g)" % median.depth)
                  if median.depth > 0 else (np.empty((0, 2)), None))
    else:
        # over the critical directions, the bands of a grid of further points
        surface = _grid.depth_grid(fit, grid, None, None, None)
        top = max(float(surface.depth.max()), float(fit.depth.max()))
        deepest = _summary.deepest(fit)
        centre = (deepest.points, "deepest (depth %.3g)" % deepest.depth)
    if coverage is not None:
        wanted = np.unique(_robust.region_levels(fit.depth, None, coverage))
        wanted = wanted[wanted > 0]
    else:
        wanted = _geometry.resolve_levels(DEFAULT_LEVELS if levels is None else levels, top)
    breaks = np.concatenate(([0.0], wanted, [1.0]))
    fills = band_fills(palette, breaks.size - 1, colormaps)
    ax.set_facecolor(fills[0])
    # fills under the points, outlines over them, so that a dense sample
    # hides no level
    if fit.directions == "all":
        drawn = _regions(ax, _geometry.regions(fit, wanted, None) if wanted.size else [], fills)
    else:
        ax.contourf(surface.x, surface.y, surface.depth, levels=breaks, colors=fills, zorder=1)
        shown = wanted[wanted <= surface.depth.max()]
        if shown.size:
            ax.contour(surface.x, surface.y, surface.depth, levels=shown, colors="0.15",
                       linewidths=0.8, zorder=3.5)
        drawn = shown.size
    handles = []
    if points:
        handles.append(ax.scatter(fit._x, fit._y, color="0.06", zorder=3,
                                  label="sample points", **point_style(fit.n)))
    if len(centre[0]):
        handles.append(_median_mark(ax, centre[0].T, centre[1]))
    ax.set_xlim(*_grid.plot_range(fit._x))
    ax.set_ylim(*_grid.plot_range(fit._y))
    _labels(ax, fit.variables or ("x", "y"))
    if handles:
        _legend(ax, handles)
    if key:
        _key(ax, breaks, fills, _bands_present(fit.depth, breaks, drawn))
    return ax


def _regions(ax, regions, fills):
    """Each region filled in the band it starts, and its outline; returns
    how many are not empty."""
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
    return sum(1 for vertices in regions if len(vertices))


def _median_mark(ax, location, label):
    """The centre as R marks it (the median, or the deepest points): a
    white diamond with a cross; returns the diamond, for the legend."""
    diamond = ax.plot(*location, marker="D", markersize=8, linestyle="none",
                      markerfacecolor="white", markeredgecolor=MEDIAN_COLOUR,
                      markeredgewidth=1.8, zorder=4, label=label)[0]
    ax.plot(*location, marker="+", markersize=6, markeredgewidth=1.6, color=MEDIAN_COLOUR,
            zorder=5)
    return diamond


def _labels(ax, names):
    """The axes' labels, where the caller has set none."""
    if not ax.get_xlabel():
        ax.set_xlabel(names[0])
    if not ax.get_ylabel():
        ax.set_ylabel(names[1])


def _bands_present(depth, breaks, drawn):
    """The bands from depth 0 up to the deepest that holds a sample point's
    depth, or the band above the highest of the `drawn` levels."""
    band = max(1, int(np.searchsorted(breaks, depth.max(), side="right")))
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


#: The bagplot's colours: the loop's and the bag's fills, their points and
#: outlines, and the flagged points, as the R package's.
BAG_COLOURS = {"loop": "#C6DBEF", "bag": "#6BAED6", "points": "#08306B", "line": "#08306B",
               "outside": "firebrick"}


def bagplot(bag, ax):
    plt, _ = _matplotlib()
    if ax is None:
        ax = plt.gca()
    line = BAG_COLOURS["line"]
    handles = []
    for part, width, zorder in (("loop", 0.8, 1), ("bag", 1.2, 2)):
        ring = getattr(bag, part)
        label = ("bag (depth \u2265 %.3g)" % bag.level) if part == "bag" else "loop"
        if len(ring) >= 3:
            handles.append(ax.fill(ring[:, 0], ring[:, 1], facecolor=BAG_COLOURS[part],
                                   edgecolor="none", zorder=zorder, label=label)[0])
        closed = np.vstack((ring, ring[:1]))
        # outlines over the points, which a dense sample would hide
        ax.plot(closed[:, 0], closed[:, 1], color=line, linewidth=width, zorder=3.5)
    sample, where = bag._sample, bag.where
    inner = where != "outside"
    ax.scatter(sample[inner, 0], sample[inner, 1], color=BAG_COLOURS["points"], zorder=3,
               **point_style(len(sample)))
    flagged = ~inner
    handles.append(ax.scatter(sample[flagged, 0], sample[flagged, 1], marker="*", s=40,
                              color=BAG_COLOURS["outside"], zorder=4,
                              label="outside the fence (%d)" % np.count_nonzero(flagged)))
    handles.append(_median_mark(ax, bag.median.location, "median"))
    span = np.vstack((sample, bag.loop))
    ax.set_xlim(*_grid.plot_range(span[:, 0]))
    ax.set_ylim(*_grid.plot_range(span[:, 1]))
    _labels(ax, bag._names)
    _legend(ax, handles)
    return ax


def ddplot(dd, ax):
    plt, _ = _matplotlib()
    if ax is None:
        ax = plt.gca()
    top = max(dd.depth_x.max(), dd.depth_y.max())
    ax.plot([0, top], [0, top], color="0.5", linestyle="--", linewidth=1, zorder=1)
    for k, (marker, colour) in enumerate((("o", "#0072B2"), ("^", "#E69F00"))):
        rows = dd.sample == k
        style = point_style(int(np.count_nonzero(rows)))
        if style["alpha"] == 1:
            style.update(edgecolor="0.15", linewidth=0.5)
        ax.scatter(dd.depth_x[rows], dd.depth_y[rows], marker=marker, color=colour, zorder=2,
                   label=dd.labels[k], **style)
    ax.set_xlim(0, top * 1.04)
    ax.set_ylim(0, top * 1.04)
    ax.set_aspect("equal")
    _labels(ax, ["depth in %s" % label for label in dd.labels])
    _legend(ax, None)
    return ax


def _legend(ax, handles):
    """The legend inside the Axes, its markers opaque however translucent
    the points they stand for."""
    legend = ax.legend(**({} if handles is None else {"handles": handles}), loc="best",
                       fontsize="small", framealpha=0.9)
    for handle in getattr(legend, "legend_handles", None) or legend.legendHandles:
        handle.set_alpha(1.0)
    return legend
