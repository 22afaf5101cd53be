"""The Stahel-Donoho estimate and the depth-trimmed mean: affine
equivariance, planted outliers, degenerate samples and bad arguments (their
agreement with the R package is in test_r_agreement.py)."""

import numpy as np
import pytest

import tolvane
from samples import make

A = np.array([[2.0, 0.5], [-0.3, 1.5]])
B = np.array([3.0, -1.0])


@pytest.mark.parametrize("weight", ["sde", "depth"])
def test_the_estimate_moves_with_the_sample_under_affine_maps(weight):
    sample = make("gaussian", 40, 41)
    moved = sample @ A.T + B
    here = tolvane.fit(sample).stahel_donoho(weight)
    there = tolvane.fit(moved).stahel_donoho(weight)
    assert np.allclose(there.weights, here.weights, atol=1e-9)
    assert np.allclose(there.center, A @ here.center + B, atol=1e-9)
    assert np.allclose(there.cov, A @ here.cov @ A.T, atol=1e-9)


def test_planted_outliers_get_weight_zero_and_leave_the_estimate_near_the_bulk():
    bulk = make("gaussian", 60, 42)
    planted = np.array([[30.0, -30.0], [35.0, -28.0], [-40.0, 33.0]])
    estimate = tolvane.fit(np.vstack([bulk, planted])).stahel_donoho()
    assert np.all(estimate.weights[60:] == 0)
    assert np.allclose(estimate.center, bulk.mean(axis=0), atol=0.3)
    assert np.all(np.linalg.eigvalsh(estimate.cov) > 0) and np.all(np.diag(estimate.cov) < 3)
    assert np.array_equal(estimate.outlyingness,
                          tolvane.fit(np.vstack([bulk, planted])).outlyingness * 0.6744897501960817)


def test_the_sde_weight_is_covsdes_cubic_and_the_distances_are_mahalanobis():
    bulk = make("gaussian", 60, 42)
    fit = tolvane.fit(np.vstack([bulk, [[4.0, -4.0], [-5.0, 5.0]]]))
    estimate = fit.stahel_donoho()
    ratio = estimate.outlyingness / estimate.cutoff
    between = (ratio > 0.8) & (ratio < 1)
    assert between.sum() >= 2
    v = (ratio[between] ** 2 - 0.64) / 0.36
    assert np.allclose(estimate.weights[between], 1 - 3 * v ** 2 + 2 * v ** 3, rtol=1e-14)
    deviations = fit.sample - estimate.center
    squared = (deviations @ np.linalg.inv(estimate.cov) * deviations).sum(axis=1)
    assert np.allclose(estimate.distances, np.sqrt(squared), rtol=1e-12)
    plain = fit.sample - fit.sample.mean(axis=0)
    squared = (plain @ np.linalg.inv(np.cov(fit.sample.T)) * plain).sum(axis=1)
    assert np.allclose(estimate.classical, np.sqrt(squared), rtol=1e-12)


def test_points_on_one_line_give_a_singular_scatter_with_a_warning():
    sample = make("collinear", 12, 19)
    with pytest.warns(RuntimeWarning, match="lie on one line"):
        estimate = tolvane.fit(sample).stahel_donoho()
    assert estimate.singular


def test_the_trimmed_mean_averages_the_deepest_points():
    sample = make("gaussian", 29, 7)
    fit = tolvane.fit(sample)
    mean, level, points = fit.depth_trimmed_mean(coverage=1.0)
    assert points == 29 and level == fit.depth.min() and np.allclose(mean, sample.mean(axis=0))
    mean, level, points = fit.depth_trimmed_mean()
    assert points >= 15 and np.allclose(mean, sample[fit.depth >= level].mean(axis=0))
    assert fit.depth_trimmed_mean(level=fit.depth.max())[2] == np.count_nonzero(
        fit.depth == fit.depth.max())


@pytest.mark.parametrize("call, error, words", [
    (lambda f: f.stahel_donoho("huber"), ValueError, "weight must be \"sde\" or \"depth\""),
    (lambda f: f.stahel_donoho(tune=1), ValueError, "tune must be a single fraction"),
    (lambda f: f.stahel_donoho(k=0), ValueError, "k must be a single positive number"),
    (lambda f: f.depth_trimmed_mean(level=0.2, coverage=0.5), ValueError, "not both"),
    (lambda f: f.depth_trimmed_mean(level=[0.1, 0.2]), ValueError, "give one level"),
    (lambda f: f.depth_trimmed_mean(level=0.99), ValueError, "no sample point is as deep"),
    (lambda f: f.depth_trimmed_mean(coverage=0), ValueError, "coverage must be fractions"),
])
def test_bad_arguments(call, error, words):
    with pytest.raises(error, match=words):
        call(tolvane.fit(make("gaussian", 15, 5)))


def test_the_estimators_need_the_exact_depth():
    fit = tolvane.fit(make("gaussian", 15, 5), directions="critical")
    for call in (fit.stahel_donoho, fit.depth_trimmed_mean):
        with pytest.raises(ValueError, match="needs the exact depth"):
            call()
