"""Drawing an exact fit with matplotlib, an optional dependency imported only
here: depth bands, each region's outline, the sample and the median, with a
colour key of the bands that hold depths, as the R package's plot() draws
them.  Everything goes into the caller's Axes; their title and labels are
left as they are (labels are set only where there are none).  A sample with
points of exact depth 0 shows why: the line that holds more than half of it
dashed, the regions as stretches of it, those points marked apart and the
library's note at the top."""

import textwrap

import numpy as np

from . import _geometry, _grid, _native, _robust, _summary

#: The depth levels drawn by default: R's plot()'s seq(0.1, 0.9, by = 0.1),
#: bit for bit.
DEFAULT_LEVELS = np.minimum(0.1 + np.arange(9) * 0.1, 0.9)

#: The opacity with which the bands' colours are laid over white: opaque
#: blends, so that nested regions do not mix their colours.
BAND_ALPHA = 0.45

MEDIAN_COLOUR = "firebrick"

#: The pictures whose notes the library words, as tolvane_exact.h numbers
#: them.
PICTURES = {"regions": 0, "bagplot": 1}


class Degenerate:
    """What a picture of an exact fit shows of a sample with points of depth
    0: those points (``zero``), the line that holds more than half of the
    sample where there is one (``ends``, its two points farthest apart, from
    the library, or None), on which the regions collapse, and the library's
    ``note``."""

    def __init__(self, zero, ends, note):
        self.zero, self.ends, self.note = zero, ends, note


def degenerate(fit, picture):
    """The Degenerate of an exact fit for the picture ("regions" or
    "bagplot"), or None where no depth is 0."""
    if fit.directions != "all" or fit.n < 2 or not np.any(fit.depth == 0):
        return None
    zero = fit.depth == 0
    sizes, _, ends = _native.exact_lines(fit._x, fit._y)
    count = int(np.count_nonzero(zero))
    numbers = (int(sizes[0]), fit.n, count) if ends is not None else (count, fit.n)
    return Degenerate(zero, ends, _native.exact_note(PICTURES[picture], ends is not None)
                      % numbers)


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


def band_colours(palette, count, colormaps):
    """The bands' colours, shallowest first."""
    try:
        cmap = colormaps[palette] if isinstance(palette, str) else palette
        return np.asarray(cmap(np.linspace(1, 0, count)))[:, :3]
    except (KeyError, TypeError, ValueError):
        raise ValueError("palette must be the name of a matplotlib colormap, such as "
                         "\"viridis\", or a colormap") from None


def blended(colours):
    """Colours laid over white with the bands' opacity."""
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
        wanted = np.unique(_robust.region_levels(fit, None, coverage)[0])
        wanted = wanted[wanted > 0]
    else:
        wanted = _geometry.resolve_levels(DEFAULT_LEVELS if levels is None else levels, top)
    breaks = np.concatenate(([0.0], wanted, [1.0]))
    colours = band_colours(palette, breaks.size - 1, colormaps)
    fills = blended(colours)
    ax.set_facecolor(fills[0])
    picture = degenerate(fit, "regions")
    # fills under the points, outlines over them, so that a dense sample
    # hides no level
    if fit.directions == "all":
        regions = _geometry.regions(fit, wanted, None) if wanted.size else []
        if picture is not None and picture.ends is not None:
            drawn = _stretches(ax, regions, colours)
        else:
            drawn = _regions(ax, regions, fills)
    else:
        ax.contourf(surface.x, surface.y, surface.depth, levels=breaks, colors=fills, zorder=1)
        shown = wanted[wanted <= surface.depth.max()]
        if shown.size:
            ax.contour(surface.x, surface.y, surface.depth, levels=shown, colors="0.15",
                       linewidths=0.8, zorder=3.5)
        drawn = shown.size
    handles = []
    if points:
        shown = slice(None) if picture is None else ~picture.zero
        handles.append(ax.scatter(fit._x[shown], fit._y[shown], color="0.06", zorder=3,
                                  label="sample points", **point_style(fit.n)))
    if picture is not None:
        # marked whether or not the other points are drawn, as the note says
        handles.append(ax.scatter(fit._x[picture.zero], fit._y[picture.zero], marker="x",
                                  s=30, linewidths=1.6, color=MEDIAN_COLOUR, zorder=3,
                                  label="depth 0 (%d)" % np.count_nonzero(picture.zero)))
    if len(centre[0]):
        handles.append(_median_mark(ax, centre[0].T, centre[1]))
    ax.set_xlim(*_grid.plot_range(fit._x))
    ax.set_ylim(*_grid.plot_range(fit._y))
    _labels(ax, fit.variables or ("x", "y"))
    if key:
        _key(ax, breaks, fills, _bands_present(fit.depth, breaks, drawn))
    # after the key, which narrows the Axes that the note is wrapped to
    room = _note(ax, picture)
    if handles:
        _legend(ax, handles, room)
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


def _stretches(ax, regions, colours):
    """Regions collapsed onto the sample's line: the stretch of it each
    covers, in its band's colour, without outlines; returns how many are not
    empty."""
    for k, vertices in enumerate(regions):
        if len(vertices):
            ax.plot(vertices[:, 0], vertices[:, 1], color=colours[k + 1], linewidth=4.5,
                    solid_capstyle="butt", marker="none" if len(vertices) > 1 else "s",
                    markersize=4.5, zorder=1 + k / len(regions))
    return sum(1 for vertices in regions if len(vertices))


def _note(ax, picture):
    """A degenerate sample's line, dashed, and the library's note at the top
    of the Axes, over a band of room made above the data; returns the share
    of the Axes' height the note takes (0 where there is none)."""
    if picture is None:
        return 0.0
    if picture.ends is not None:
        ax.axline(*picture.ends, color="0.2", linestyle="--", linewidth=1, zorder=2.5)
    from matplotlib import rcParams
    size = 0.8 * float(rcParams["font.size"])
    box = ax.get_position()
    width, height = ax.figure.get_size_inches() * 72 * (box.width, box.height)
    # an average character of a sans-serif font is about 0.45 of its size wide
    lines = textwrap.wrap(picture.note, width=max(20, int(0.9 * width / (0.45 * size))))
    share = min(0.5, (1.25 * size * len(lines) + 10) / height)
    bottom, top = ax.get_ylim()
    ax.set_ylim(bottom, top + (top - bottom) * share / (1 - share))
    ax.text(0.5, 1 - 4 / height, "\n".join(lines), transform=ax.transAxes, ha="center",
            va="top", fontsize=size, color="0.15", zorder=6, linespacing=1.15)
    return share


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
    """The bagplot's parts; those of a degenerate sample (bag._picture)
    collapse onto its line, which is dashed, with the library's note."""
    plt, _ = _matplotlib()
    if ax is None:
        ax = plt.gca()
    line = BAG_COLOURS["line"]
    handles = []
    picture = bag._picture
    collapsed = picture is not None and picture.ends is not None
    for part, width, zorder in (("loop", 0.8, 1), ("bag", 1.2, 2)):
        ring = getattr(bag, part)
        label = "loop" if part == "loop" else "bag (half of the points)" \
            if bag.form == "interpolated" else "bag (depth \u2265 %.3g)" % bag.level
        if collapsed:
            # a stretch of the line, in the part's colour
            handles.append(ax.plot(ring[:, 0], ring[:, 1], color=BAG_COLOURS[part],
                                   linewidth=4.5 + 2 * (part == "loop"), solid_capstyle="butt",
                                   zorder=zorder, label=label)[0])
            continue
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
    _legend(ax, handles, _note(ax, picture))
    return ax


def ddplot(dd, ax):
    plt, _ = _matplotlib()
    if ax is None:
        ax = plt.gca()
    top = max(dd.depth_x.max(), dd.depth_y.max())
    # the whole diagonal, to the axes' edge
    ax.axline((0, 0), slope=1, color="0.5", linestyle="--", linewidth=1, zorder=1)
    for k, (marker, colour) in enumerate((("o", "#0072B2"), ("^", "#E69F00"))):
        rows = dd.sample == k
        style = point_style(int(np.count_nonzero(rows)))
        if style["alpha"] == 1:
            style.update(edgecolor="0.15", linewidth=0.5)
        ax.scatter(dd.depth_x[rows], dd.depth_y[rows], marker=marker, color=colour, zorder=2,
                   label=dd.labels[k], **style)
    if dd.separator is not None:
        a, mirrored, degree = dd.separator
        t = np.linspace(0, top * 1.04, 401)
        r = t * (a[0] + t * (a[1] + t * a[2]))
        ax.plot(*((r, t) if mirrored else (t, r)), color="0.1", linewidth=1.8, zorder=3,
                label="separator (degree %d)" % degree)
    ax.set_xlim(0, top * 1.04)
    ax.set_ylim(0, top * 1.04)
    ax.set_aspect("equal")
    _labels(ax, ["depth in %s" % label for label in dd.labels])
    _legend(ax, None)
    return ax


def median_region(region, ax, sample):
    """A bootstrap region: the sample, the bootstrap locations, the region's
    outline and the sample's location, as the R package draws them."""
    plt, _ = _matplotlib()
    if ax is None:
        ax = plt.gca()
    if sample:
        ax.scatter(region._sample[:, 0], region._sample[:, 1], s=8, color="0.55", label="sample")
    ax.scatter(region.locations[:, 0], region.locations[:, 1], s=5, color="#1f78b4", alpha=0.6,
               label="bootstrap medians" if region.estimator == "median"
               else "bootstrap locations")
    ring = np.vstack([region.region, region.region[:1]])
    ax.plot(ring[:, 0], ring[:, 1], color="#e31a1c", lw=2,
            label="%g%% region" % (100 * region.level))
    ax.plot(region.center[0], region.center[1], "kx", ms=9, mew=2.5, label=region._what())
    _labels(ax, region._names)
    ax.legend(loc="best", frameon=False, fontsize="small")
    return ax


def _legend(ax, handles, room=0.0):
    """The legend inside the Axes, below the `room` share of them at the
    top, its markers opaque however translucent the points they stand for."""
    legend = ax.legend(**({} if handles is None else {"handles": handles}), loc="best",
                       fontsize="small", framealpha=0.9, bbox_to_anchor=(0, 0, 1, 1 - room))
    for handle in getattr(legend, "legend_handles", None) or legend.legendHandles:
        handle.set_alpha(1.0)
    return legend
