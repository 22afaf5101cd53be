"""The same numbers as the R package bit for bit: both call the same
library on the same inputs.  Runs Rscript with the installed package (the
library path in R_LIBS); skipped when R or the package is absent, unless
TOLVANE_REQUIRE_R is set, as the test command does."""

import os
import shutil
import subprocess

import numpy as np
import pytest

import tolvane
from samples import CASES, further_points, make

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
    return [(sample, points, lambda name, f=folder: np.fromfile(f / (name + ".bin")))
            for folder, sample, points in cases]


def bits(values):
    return np.ascontiguousarray(values, dtype=np.float64).view(np.uint64)


@pytest.mark.parametrize("directions", ["all", "critical"])
def test_depths_tables_and_predictions_equal_the_r_package_bit_for_bit(r_results, directions):
    for sample, points, r in r_results:
        fit = tolvane.fit(sample, directions=directions)
        table = fit._table.ravel(order="F") if directions == "all" else np.concatenate(
            fit._columns)
        assert np.array_equal(bits(fit.depth), bits(r(directions + "-depth")))
        assert np.array_equal(bits(fit.outlyingness), bits(r(directions + "-outlyingness")))
        assert np.array_equal(bits(table), bits(r(directions + "-table")))
        assert np.array_equal(bits(fit.predict(points)), bits(r(directions + "-predict")))
        if directions == "all":
            assert np.array_equal(bits(fit._map.ravel(order="F")), bits(r("all-map")))
