"""Depth regions and the projection median: every vertex at its level's
outlyingness, the regions nested and holding their coverage, the median
as deep as any point with its certificate, the degenerate samples; and a
smoke test of the plot, written to a PNG."""

import math

import numpy as np
import pytest

import tolvane
from tolvane import _plot
from samples import CASES, SETOSA_PETALS, case_id, make

GENERAL = [case for case in CASES if case[0] in ("gaussian", "heavy_tailed", "integer_grid")
           and case[1] >= 10]


@pytest.mark.parametrize("case", GENERAL, ids=case_id)
def test_region_vertices_lie_at_their_level_and_the_regions_nest(case):
    sample = make(*case)
    fit = tolvane.fit(sample)
    coverage = [0.9, 0.5, 0.2]
    regions = fit.regions(coverage=coverage)
    levels = [np.sort(fit.depth)[::-1][math.ceil(round(p * fit.n, 9)) - 1] for p in coverage]
    for region, level, p in zip(regions, levels, coverage):
        assert region.ndim == 2 and region.shape[1] == 2 and len(region) >= 1
        depth = fit.predict(region)
        assert np.allclose(fit.predict(region, what="outlyingness"), 1 / level - 1, rtol=1e-9)
        assert np.all(depth >= level * (1 - 1e-9))
        assert np.count_nonzero(fit.depth >= level) >= math.ceil(p * fit.n - 1e-9)
        if len(region) >= 3:
            edges = np.roll(region, -1, axis=0) - region
            turns = edges[:, 0] * np.roll(edges[:, 1], -1) - edges[:, 1] * np.roll(edges[:, 0], -1)
            assert np.all(turns > -1e-12 * np.abs(region).max() ** 2)  # counterclockwise, convex
    # Each deeper region's vertices are as deep as the shallower level.
    for inner, outer_level in zip(regions[1:], levels[:-1]):
        assert np.all(fit.predict(inner) >= outer_level)
    assert [len(r) for r in fit.regions(levels=levels)] == [len(r) for r in regions]


@pytest.mark.parametrize("case", GENERAL, ids=case_id)
def test_the_median_is_the_deepest_point_with_its_certificate(case):
    sample = make(*case)
    fit = tolvane.fit(sample)
    median = fit.median()
    assert median.depth >= fit.depth.max()
    assert fit.predict(median.location) == median.depth
    assert 2 <= median.active_rows.size <= 3
    rows = fit.table[median.active_rows]
    signed = (median.location @ np.array([rows["cos"], rows["sin"]]) - rows["med"]) / rows["mad"]
    assert np.allclose(signed * median.active_sides, median.outlyingness, rtol=1e-9)
    # Above the largest depth there is no region; at it, the median alone.
    assert fit.regions(levels=min(1.0, median.depth * (1 + 1e-9)))[0].shape == (0, 2)
    assert np.allclose(fit.regions(levels=median.depth)[0], median.location, rtol=1e-12)


def test_the_median_moves_with_the_sample_under_affine_maps():
    sample = make("gaussian", 29, 7)
    A, b = np.array([[1.5, -0.4], [0.2, 0.7]]), np.array([-2.0, 5.0])
    here = tolvane.fit(sample).median()
    there = tolvane.fit(sample @ A.T + b).median()
    assert np.allclose(there.location, A @ here.location + b, atol=1e-9)
    assert math.isclose(there.depth, here.depth, rel_tol=1e-9)


def test_on_a_line_holding_most_of_the_sample_the_regions_are_segments_of_it():
    fit = tolvane.fit(make("line_majority", 14, 21))
    median = fit.median()
    assert abs(median.location.sum() - 0.5) < 1e-12  # on y = -x + 0.5
    for region in fit.regions(coverage=[0.3, 0.5]):
        assert len(region) in (1, 2) and np.allclose(region.sum(axis=1), 0.5)


def test_three_points_in_general_position_have_no_median():
    fit = tolvane.fit([[0.0, 0.0], [1.0, 0.0], [0.0, 1.0]])
    assert np.all(fit.depth == 0)
    with pytest.warns(RuntimeWarning, match="no median"):
        median = fit.median()
    assert np.all(np.isnan(median.location)) and median.depth == 0
    assert median.active_rows.size == 0
    with pytest.raises(ValueError, match="cannot be given: every point has depth 0"):
        fit.regions()


def test_coverages_that_need_points_of_depth_0_give_what_can_be_given_and_say_why():
    # 8 of 14 points exactly on a line: the other 6 have depth 0
    fit = tolvane.fit(make("line_majority", 14, 21))
    assert np.count_nonzero(fit.depth == 0) == 6
    with pytest.warns(RuntimeWarning, match="coverage 0.9 not given: 6 of the 14 points have "
                                            "depth 0 .* coverages up to 0.571429 can be given"):
        regions = fit.regions(coverage=[0.5, 0.9])
    assert len(regions) == 1
    with pytest.raises(ValueError, match="coverage 0.9, 1 cannot be given"):
        fit.regions(coverage=[0.9, 1])
    with pytest.warns(RuntimeWarning, match="the mean is that of the 8 points of positive"):
        mean, level, points = fit.depth_trimmed_mean(coverage=1)
    assert points == 8 and level == fit.depth[fit.depth > 0].min()


def test_the_geometry_needs_the_exact_depth_and_good_levels():
    critical = tolvane.fit(make("gaussian", 15, 5), directions="critical")
    for call in (critical.regions, critical.median, critical.bagplot):
        with pytest.raises(ValueError, match="needs the exact depth"):
            call()
    fit = tolvane.fit(make("gaussian", 15, 5))
    for kwargs, words in [({"levels": 0}, "levels must be depths above 0"),
                          ({"levels": [0.2, np.nan]}, "levels must be depths"),
                          ({"levels": 0.2, "coverage": 0.5}, "not both"),
                          ({"coverage": 1.5}, "coverage must be fractions")]:
        with pytest.raises(ValueError, match=words):
            fit.regions(**kwargs)


def test_the_plot_draws_into_the_callers_axes(tmp_path):
    """R's picture: a band a level, the median marked, a colour key of the
    bands that hold depths; the caller's title and labels kept, the legend
    inside its own Axes, also in a 1 x 2 figure and on the setosa petals,
    whose ties leave segments for regions."""
    matplotlib = pytest.importorskip("matplotlib")
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    pd = pytest.importorskip("pandas")
    fit = tolvane.fit(pd.DataFrame(make("gaussian", 60, 43), columns=["u", "v"]))
    petals = tolvane.fit(SETOSA_PETALS)
    figure, (left, right) = plt.subplots(1, 2, figsize=(10, 4))
    left.set_title("mine")
    right.set_xlabel("length")
    assert fit.plot(ax=left) is left
    assert petals.plot(ax=right) is right
    assert left.get_title() == "mine" and (left.get_xlabel(), left.get_ylabel()) == ("u", "v")
    assert right.get_xlabel() == "length" and right.get_title() == ""
    figure.canvas.draw()
    for ax in (left, right):
        box, inside = ax.get_legend().get_window_extent(), ax.get_window_extent()
        assert inside.x0 <= box.x0 and box.x1 <= inside.x1
        assert inside.y0 <= box.y0 and box.y1 <= inside.y1
        labels = [text.get_text() for text in ax.get_legend().get_texts()]
        assert labels[0] == "sample points" and labels[-1].startswith("median (depth")
    # the key's ticks: depth 0 up to the band of the median
    key = figure.axes[-2].get_yticks()
    median = fit.median().depth
    assert key[0] == 0 and key[-2] < median <= key[-1]
    drawn = [len(r) for r in fit.regions(levels=[level for level in key[1:] if level < 1])]
    assert len(left.patches) == sum(1 for count in drawn if count >= 3)
    path = tmp_path / "regions.png"
    figure.savefig(path, dpi=100)
    plt.close(figure)
    assert path.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n" and path.stat().st_size > 10000
    # over the critical directions: the bands of a grid, the deepest points marked
    figure, ax = plt.subplots()
    critical = tolvane.fit(make("gaussian", 15, 5), directions="critical")
    critical.plot(ax=ax, grid=12)
    assert len(ax.collections) >= 3  # filled bands, contour lines, the sample
    labels = [text.get_text() for text in ax.get_legend().get_texts()]
    assert labels[1] == "deepest (depth %.3g)" % critical.depth.max()
    plt.close(figure)
    with pytest.raises(ValueError, match="levels must be depths strictly between 0 and 1"):
        fit.plot(levels=[0.5, 1.0])
    with pytest.raises(ValueError, match="palette must be the name of a matplotlib colormap"):
        fit.plot(palette="no such palette")


def test_the_pictures_of_a_degenerate_sample_show_its_line_and_its_depth_0_points():
    """The setosa petals: 29 of 50 on the line of width 0.2, the other 21 of
    depth 0.  Both pictures dash the line, draw the regions (or the bag and
    the loop) as stretches of it, without outlines, mark the points of
    depth 0 apart and put the library's note at the top, above the data and
    the legend; a sample in general position shows none of it."""
    matplotlib = pytest.importorskip("matplotlib")
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    petals = tolvane.fit(SETOSA_PETALS)
    zero = petals.depth == 0
    assert np.count_nonzero(zero) == 21
    figure, axes = plt.subplots(1, 2, figsize=(10, 4))
    petals.plot(ax=axes[0])
    petals.bagplot().plot(ax=axes[1])
    figure.canvas.draw()
    for ax, shown, marked in zip(axes, ("(marked \u00d7)", "(outside the fence)"),
                                 ("depth 0 (21)", "outside the fence (21)")):
        note = ax.texts[-1]
        assert note.get_text().replace("\n", " ").startswith(
            "29 of the 50 points lie on one line (dashed), across which the MAD is 0: the 21 "
            "points off it have depth 0 " + shown)
        assert len([line for line in ax.lines if line.get_linestyle() == "--"]) == 1
        # no outlines: every other line is a stretch of the dashed one
        stretches = [line for line in ax.lines if line.get_linewidth() > 4]
        assert stretches and all(np.all(line.get_xydata()[:, 1] == 0.2) for line in stretches)
        assert all(line.get_linewidth() > 4 or line.get_linestyle() == "--"
                   for line in ax.lines if len(line.get_xydata()) > 1)
        legend = ax.get_legend()
        assert marked in [text.get_text() for text in legend.get_texts()]
        # the note above the data, the legend below the note
        top = ax.transData.inverted().transform(note.get_window_extent().corners())[:, 1]
        assert top.min() > SETOSA_PETALS[:, 1].max()
        assert legend.get_window_extent().y1 <= note.get_window_extent().y0
    assert _plot.degenerate(petals, "regions").ends[:, 1].tolist() == [0.2, 0.2]
    marks = [c for c in axes[0].collections if c.get_label() == "depth 0 (21)"][0]
    assert np.array_equal(marks.get_offsets(), SETOSA_PETALS[zero])
    plt.close(figure)
    # three points, all of depth 0: three lines, the note without a line
    three = tolvane.fit([[0.0, 0.0], [1.0, 0.0], [0.0, 1.0]])
    drawn = _plot.degenerate(three, "regions")
    assert drawn.ends is None and drawn.note.startswith("3 of the 3 points have depth 0")
    general = tolvane.fit(make("gaussian", 60, 43))
    assert _plot.degenerate(general, "regions") is None
    figure, ax = plt.subplots()
    general.plot(ax=ax)
    assert not ax.texts and all(line.get_linestyle() != "--" for line in ax.lines)
    plt.close(figure)


def test_bagplot_parts_and_drawings():
    """The bag holds half of the sample, the loop every point inside the
    fence, the flagged points are those beyond it, by their positions in the
    data; the bagplot and the DD-plot draw into the caller's Axes."""
    matplotlib = pytest.importorskip("matplotlib")
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    sample = make("heavy_tailed", 25, 10)
    holes = np.vstack(([np.nan, 0.0], sample))
    fit = tolvane.fit(holes, nan_policy="omit")
    bag = fit.bagplot()
    inner, outer = bag.levels
    held = [np.count_nonzero(fit.depth >= level) for level in bag.levels]
    assert held[0] <= fit.n // 2 < held[1]
    assert held[0] <= np.count_nonzero(bag.where == "bag") <= held[1]
    assert bag.outliers.tolist() == (np.flatnonzero(bag.where == "outside") + 1).tolist()
    depth = fit.predict(bag.bag)
    assert np.all((depth >= outer * (1 - 1e-9)) & (depth <= inner * (1 + 1e-9)))
    region = fit.bagplot(bag="region", loop="with_bag")
    assert np.array_equal(region.bag, fit.regions(coverage=0.5)[0])
    assert np.array_equal(region.where == "bag", fit.depth >= region.level)
    scale = np.abs(sample).max()
    edges = np.roll(bag.loop, -1, axis=0) - bag.loop
    inner = sample[bag.where != "outside"]
    cross = (edges[:, None, 0] * (inner[None, :, 1] - bag.loop[:, None, 1])
             - edges[:, None, 1] * (inner[None, :, 0] - bag.loop[:, None, 0]))
    assert np.all(cross >= -1e-9 * scale ** 2)
    for kwargs, words in [({"factor": 0.5}, "factor must be a single number of at least 1"),
                          ({"bag": "hull"}, "bag must be \"interpolated\" or \"region\""),
                          ({"loop": "bag"}, "loop must be \"points\" or \"with_bag\"")]:
        with pytest.raises(ValueError, match=words):
            fit.bagplot(**kwargs)
    figure, (left, right) = plt.subplots(1, 2, figsize=(10, 4))
    left.set_title("mine")
    assert bag.plot(ax=left) is left and left.get_title() == "mine"
    dd = tolvane.ddplot(sample[:12], fit, labels=("first", "all"))
    assert np.array_equal(dd.depth_y[dd.sample == 1], fit.depth)
    assert dd.plot(ax=right) is right and right.get_xlabel() == "depth in first"
    figure.canvas.draw()
    for ax in (left, right):
        box, inside = ax.get_legend().get_window_extent(), ax.get_window_extent()
        assert inside.x0 <= box.x0 and box.x1 <= inside.x1
    plt.close(figure)


def test_areas_and_the_scale_curve_grow_with_the_coverage():
    fit = tolvane.fit(make("gaussian", 29, 7))
    curve = fit.scale_curve()
    assert curve.dtype.names == ("level", "coverage", "achieved", "area", "vertices")
    assert np.all(np.diff(curve["area"]) >= 0) and np.all(curve["achieved"] >= curve["coverage"])
    # the area of a region is that of its polygon, whichever vertex it starts from
    region = fit.regions(levels=curve["level"][-1])[0]
    x, y = region[:, 0], region[:, 1]
    assert math.isclose(curve["area"][-1], 0.5 * abs(x @ np.roll(y, -1) - y @ np.roll(x, -1)),
                        rel_tol=1e-12)
    assert fit.region_areas(levels=[0.3, 0.3])["area"].tolist() == [
        fit.region_areas(levels=0.3)["area"][0]] * 2
    # the lowest levels: the polygon scales as 1 / level, its area as its square
    low = fit.region_areas(levels=[1e-100, 1e-150, 1e-200])
    assert low["vertices"][0] == low["vertices"][1] == low["vertices"][2] >= 3
    assert math.isclose(low["area"][1] / low["area"][0], 1e100, rel_tol=1e-9)
    assert low["area"][2] == math.inf
    grid = fit.depth_grid((4, 3))
    assert grid.depth.shape == (3, 4)
    assert np.array_equal(grid.depth[1], fit.predict(np.column_stack((grid.x, [grid.y[1]] * 4))))
    assert "Deepest sample point" in str(fit.summary())
    assert tolvane.projection_depth([0.0, 0.5], make("gaussian", 29, 7)) == fit.predict([0.0, 0.5])
