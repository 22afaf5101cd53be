"""The exact fit's MAD: the median of the absolute deviations, or the
high-breakdown MAD one rank above, kept by the fit and followed by its
ratings, pickles, estimate and bootstrap (the bits against R's are in
test_r_agreement.py)."""

import pickle

import numpy as np
import pytest

import tolvane
from samples import make


def test_the_fit_keeps_its_mad_and_its_pickle_is_checked_with_it():
    sample = make("gaussian", 25, 3)
    high = tolvane.fit(sample, mad="high_breakdown")
    usual = tolvane.fit(sample)
    assert (high.mad, usual.mad) == ("high_breakdown", "median")
    assert tolvane.fit(sample, directions="critical").mad is None
    # one rank above: every MAD at least the median's, fewer points as far out
    assert np.all(high.outlyingness <= usual.outlyingness)
    assert np.any(high.outlyingness < usual.outlyingness)
    assert np.array_equal(high.predict(sample), high.depth)
    again = pickle.loads(pickle.dumps(high))
    assert np.array_equal(again.predict(sample[:4]), high.predict(sample[:4]))
    state = high.__getstate__()
    state["mad"] = "median"
    relabelled = tolvane.Fit.__new__(tolvane.Fit)
    with pytest.raises(ValueError, match="altered: it has an exact table that is not the table"):
        relabelled.__setstate__(state)
    state["mad"] = "tukey"
    with pytest.raises(ValueError, match="altered: its mad must be"):
        tolvane.Fit.__new__(tolvane.Fit).__setstate__(state)


@pytest.mark.parametrize("kwargs, error, message", [
    ({"mad": "mean"}, ValueError, "mad must be \"median\" or \"high_breakdown\""),
    ({"mad": 1}, TypeError, "mad must be a string"),
    ({"mad": "high_breakdown", "directions": "critical"}, ValueError,
     "is an option of the exact fit"),
])
def test_a_mad_it_cannot_take_is_refused(kwargs, error, message):
    with pytest.raises(error, match=message):
        tolvane.fit(make("gaussian", 10, 1), **kwargs)


def test_the_high_breakdown_mad_needs_three_points_and_its_estimate_four():
    with pytest.raises(ValueError, match="X has 2 points: the high-breakdown MAD"):
        tolvane.fit(make("gaussian", 2, 1), mad="high_breakdown")
    three = tolvane.fit(make("gaussian", 3, 1), mad="high_breakdown")
    with pytest.raises(ValueError, match="fit has 3 points: .* from 4 points on"):
        three.stahel_donoho()


def test_the_bootstrap_medians_and_estimates_are_those_of_the_fits_mad():
    sample = make("gaussian", 20, 8)
    high = tolvane.fit(sample, mad="high_breakdown")
    medians = high.median_region(B=10, seed=7)
    estimates = high.median_region(B=10, seed=7, estimator="stahel_donoho")
    indices = tolvane._native.exact_draws(20, 20, 10, True, 7) - 1
    for b in range(3):
        own = tolvane.fit(sample[indices[b]], mad="high_breakdown")
        assert np.array_equal(medians.locations[b], own.median().location)
        assert np.array_equal(estimates.locations[b], own.stahel_donoho().center)


def test_projection_depth_takes_the_mad_of_its_fit():
    sample, points = make("gaussian", 20, 4), make("gaussian", 4, 5)
    assert np.array_equal(tolvane.projection_depth(points, sample, mad="high_breakdown"),
                          tolvane.fit(sample, mad="high_breakdown").predict(points))
