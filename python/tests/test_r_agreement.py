"""The same numbers as the R package bit for bit: both call the same
library on the same inputs.  Runs Rscript with the installed package (the
library path in R_LIBS); skipped when R or the package is absent, unless
TOLVANE_REQUIRE_R is set, as the test command does."""

import os
import shutil
import subprocess
import warnings

import numpy as np
import pytest

import tolvane
from tolvane import _plot
from tolvane._robust import positive_levels, region_levels
from samples import CASES, SETOSA_PETALS, further_points, make

HERE = os.path.dirname(os.path.abspath(__file__))


def unavailable(reason):
    if os.environ.get("TOLVANE_REQUIRE_R"):
        pytest.fail(reason + ", and TOLVANE_REQUIRE_R is set")
    pytest.skip(reason)


@pytest.fixture(scope="module")
def r_results(tmp_path_factory):
    """For each case: the sample, the further points, and R's results by name."""
    rscript = shutil.which("Rscript")
    if rscript is None:
        unavailable("Rscript is not on the PATH")
    root = tmp_path_factory.mktemp("r-agreement")
    cases = []
    for case in CASES:
        folder = root / ("%s-%d-%d" % case)
        folder.mkdir()
        sample = make(*case)
        points = further_points(sample, case[2])
        np.asfortranarray(sample).T.tofile(folder / "sample.bin")
        np.asfortranarray(points).T.tofile(folder / "points.bin")
        cases.append((folder, sample, points))
    run = subprocess.run([rscript, os.path.join(HERE, "r_results.R")] + [str(c[0]) for c in cases],
                         capture_output=True, text=True)
    if run.returncode == 3:
        unavailable("the R package Tolvane is not installed (R_LIBS=%s)"
                    % os.environ.get("R_LIBS", ""))
    assert run.returncode == 0, run.stderr
    return {"cases": [(sample, points, lambda name, f=folder: read(f / (name + ".bin")))
                      for folder, sample, points in cases],
            "cutoff": read(root / "cutoff.bin"),
            "version": (root / "version.txt").read_text().strip(),
            "setosa": {picture: (read(root / ("setosa-%s.bin" % picture)),
                                 (root / ("setosa-%s.txt" % picture)).read_text("utf-8").strip())
                       for picture in ("regions", "bagplot")}}


def read(path):
    """R's doubles, or None where it wrote none."""
    return np.fromfile(path) if path.exists() else None


def bits(values):
    return np.ascontiguousarray(values, dtype=np.float64).view(np.uint64)


@pytest.mark.parametrize("directions", ["all", "critical"])
def test_depths_tables_and_predictions_equal_the_r_package_bit_for_bit(r_results, directions):
    for sample, points, r in r_results["cases"]:
        fit = tolvane.fit(sample, directions=directions)
        table = fit._table.ravel(order="F") if directions == "all" else np.concatenate(
            fit._columns)
        assert np.array_equal(bits(fit.depth), bits(r(directions + "-depth")))
        assert np.array_equal(bits(fit.outlyingness), bits(r(directions + "-outlyingness")))
        assert np.array_equal(bits(table), bits(r(directions + "-table")))
        assert np.array_equal(bits(fit.predict(points)), bits(r(directions + "-predict")))
        if directions == "all":
            assert np.array_equal(bits(fit._map.ravel(order="F")), bits(r("all-map")))


def test_one_version_in_both_packages_and_the_library(r_results):
    assert tolvane.__version__ == r_results["version"] == tolvane._native.library_version


def test_estimators_equal_the_r_package_bit_for_bit(r_results):
    """Both hosts take them from the library."""
    assert np.array_equal(bits([tolvane.DEFAULT_CUTOFF]), bits(r_results["cutoff"]))
    compared = 0
    for sample, _, r in r_results["cases"]:
        fit = tolvane.fit(sample)
        for weight in ("sde", "depth"):
            expected = r("sd-" + weight)
            if expected is None:
                with pytest.raises(ValueError):
                    fit.stahel_donoho(weight)
                continue
            with warnings.catch_warnings():
                warnings.simplefilter("ignore", RuntimeWarning)
                estimate = fit.stahel_donoho(weight)
            ours = np.concatenate([estimate.center, estimate.cov.ravel(order="F"),
                                   estimate.weights, estimate.distances, estimate.classical])
            assert np.array_equal(bits(ours), bits(expected))
            compared += 1
        expected = r("trimmed-mean")
        if expected is None:
            with pytest.raises(ValueError, match="every point has depth 0"):
                fit.depth_trimmed_mean()
            continue
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", RuntimeWarning)
            mean, _, _ = fit.depth_trimmed_mean()
        assert np.array_equal(bits(mean), bits(expected))
    assert compared >= len(r_results["cases"])


def test_regions_and_median_equal_the_r_package_bit_for_bit(r_results):
    for sample, _, r in r_results["cases"]:
        fit = tolvane.fit(sample)
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", RuntimeWarning)
            median = fit.median()
        expected = r("median")
        assert np.array_equal(bits([*median.location, median.depth, median.outlyingness]),
                              bits(expected[:4]))
        assert (median.active_sides * (median.active_rows + 1)).tolist() == expected[4:].tolist()
        # R gives a level that several coverages share once
        expected = r("regions")
        if expected is None:
            with pytest.raises(ValueError, match="depth 0"):
                fit.regions(coverage=[0.25, 0.5, 0.9])
            continue
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", RuntimeWarning)
            levels = positive_levels(fit, *region_levels(fit, None, [0.25, 0.5, 0.9]))[0]
        levels = list(dict.fromkeys(levels))
        regions = fit.regions(levels=levels)
        expected = expected.reshape(3, -1)
        assert np.array_equal(bits(np.repeat(levels, [len(v) for v in regions])),
                              bits(expected[0]))
        vertices = np.concatenate(regions)
        assert np.array_equal(bits(vertices[:, 0]), bits(expected[1]))
        assert np.array_equal(bits(vertices[:, 1]), bits(expected[2]))


def test_the_high_breakdown_fit_equals_the_r_package_bit_for_bit(r_results):
    """The table, ratings, median and Stahel-Donoho estimate of the fit with
    the high-breakdown MAD."""
    for sample, points, r in r_results["cases"]:
        if sample.shape[0] < 3:
            continue
        fit = tolvane.fit(sample, mad="high_breakdown")
        assert fit.mad == "high_breakdown"
        ours = np.concatenate([fit._table.ravel(order="F"), fit.outlyingness,
                               fit.predict(points)])
        assert np.array_equal(bits(ours), bits(r("high-fit")))
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", RuntimeWarning)
            for name, compute in (("high-median", lambda: fit.median()),
                                  ("high-sd", lambda: fit.stahel_donoho())):
                expected = r(name)
                if expected is None:
                    with pytest.raises(ValueError):
                        compute()
                    continue
                value = compute()
                ours = [*value.location, value.depth, value.outlyingness] \
                    if name == "high-median" else \
                    np.concatenate([value.center, value.cov.ravel(order="F"), value.weights])
                assert np.array_equal(bits(ours), bits(expected[:len(ours)]))


def test_areas_contours_grid_and_deepest_equal_the_r_package_bit_for_bit(r_results):
    for sample, _, r in r_results["cases"]:
        fit = tolvane.fit(sample)
        for name, call in (("areas", fit.region_areas), ("scale-curve", fit.scale_curve),
                           ("contours", fit.depth_contours)):
            expected = r(name)
            if expected is None:  # where every depth is 0, as R
                with pytest.raises(ValueError, match="cannot be given|depths above 0"):
                    call()
                continue
            with warnings.catch_warnings():
                warnings.simplefilter("ignore", RuntimeWarning)
                table = call()
            assert np.array_equal(bits(np.concatenate([table[c].astype(np.float64) for c in
                                                       table.dtype.names])), bits(expected))
        grid = fit.depth_grid((7, 5))
        assert np.array_equal(bits(np.concatenate([grid.points[:, 0], grid.points[:, 1],
                                                   grid.depth.ravel()])), bits(r("grid")))
        assert (fit.deepest().positions + 1).tolist() == r("deepest").tolist()


def test_bagplot_and_ddplot_equal_the_r_package(r_results):
    """The bag, the fence, the loop, the flags and the DD-plot's depths bit
    for bit."""
    for sample, _, r in r_results["cases"]:
        fit = tolvane.fit(sample)
        expected = r("bagplot")
        if expected is None:
            with pytest.raises(ValueError, match="no bag"):
                fit.bagplot()
            continue
        bag = fit.bagplot()
        counts = expected[1:4].astype(int)
        parts = np.split(expected[4:4 + 2 * counts.sum()], 2 * np.cumsum(counts)[:-1])
        assert bits([bag.level]) == bits(expected[:1])
        assert np.array_equal(bits(bag.bag.ravel(order="F")), bits(parts[0]))
        assert np.array_equal(bits(bag.fence.ravel(order="F")), bits(parts[1]))
        assert np.array_equal(bits(bag.loop.ravel(order="F")), bits(parts[2]))
        flags = expected[4 + 2 * counts.sum():]
        codes = np.searchsorted(["bag", "loop", "outside"], bag.where) + 1
        assert codes.tolist() == flags[:fit.n].tolist()
        assert (bag.outliers + 1).tolist() == flags[fit.n:].tolist()
        half = sample.shape[0] // 2 + 1
        dd = tolvane.ddplot(sample[:half], sample[half:])
        assert np.array_equal(bits(np.concatenate([dd.depth_x, dd.depth_y])), bits(r("ddplot")))


def test_the_pictures_of_a_degenerate_sample_show_what_the_r_packages_do(r_results):
    """The setosa petals: the same points of depth 0, the same line, the
    same note above the regions and the bagplot."""
    fit = tolvane.fit(SETOSA_PETALS)
    for picture, (expected, note) in r_results["setosa"].items():
        drawn = _plot.degenerate(fit, picture)
        zero = np.flatnonzero(drawn.zero) + 1
        assert zero.tolist() == expected[:zero.size].tolist()
        assert np.array_equal(bits(drawn.ends.ravel(order="F")), bits(expected[zero.size:]))
        assert drawn.note == note


def test_the_seeded_draws_give_the_r_packages_regions_tests_and_folds(r_results):
    compared = 0
    for sample, _, r in r_results["cases"]:
        fit = tolvane.fit(sample)
        expected = r("median-region")
        if expected is not None:
            region = fit.median_region(level=0.8, B=30, seed=5)
            got = np.concatenate([region.locations.ravel(order="F"),
                                  region.region.ravel(order="F")])
            assert np.array_equal(bits(got), bits(expected))
            compared += 1
        expected = r("sd-region")
        if expected is not None:
            region = fit.median_region(level=0.8, B=30, seed=5, estimator="stahel_donoho")
            got = np.concatenate([region.locations.ravel(order="F"),
                                  region.scatters.ravel(order="F"),
                                  region.intervals.ravel(order="F"),
                                  region.region.ravel(order="F")])
            assert np.array_equal(bits(got), bits(expected))
        half = len(sample) // 2 + 1
        for statistic in ("Q", "wilcoxon", "scale_curve"):
            expected = r("test-" + statistic)
            if expected is not None:
                result = tolvane.depth_test(sample[:half], sample[half:], statistic,
                                            permutations=60, seed=2)
                assert np.array_equal(bits([result.statistic, result.pvalue]), bits(expected))
        expected = r("dd-classifier")
        if expected is not None:
            from tolvane.sklearn import DDClassifier
            model = DDClassifier(cv=3, seed=4).fit(sample, np.resize([1, 2], len(sample)))
            assert np.concatenate([model.folds_, model.errors_]).tolist() == expected.tolist()
            curved = DDClassifier(method="polynomial", cv=3, seed=4).fit(
                sample, np.resize([1, 2], len(sample)))
            expected = r("dd-polynomial")
            n = len(sample)
            assert np.concatenate([curved.folds_, curved.errors_]).tolist() == \
                expected[:n + 3].tolist()
            separators = np.column_stack([curved.separators_[:, 0], curved.mirrored_[:, 0]])
            assert np.array_equal(bits(separators.ravel()), bits(expected[n + 3:]))
    assert compared >= 1
