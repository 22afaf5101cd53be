"""Regions as geometries: shapely's areas and containment against the
library's areas and depths, the degenerate regions as lines and points, and
the GeoJSON of the median and the bagplot."""

import json
import math

import numpy as np
import pytest

import tolvane
from samples import SETOSA_PETALS, make


def test_shapely_regions_have_the_librarys_areas_and_hold_the_deep_points():
    pytest.importorskip("shapely")
    from shapely.geometry import Point
    fit = tolvane.fit(make("heavy_tailed", 25, 10))
    coverage = [0.25, 0.5, 0.9]
    shapes = fit.regions(coverage=coverage, as_shapely=True)
    areas = fit.region_areas(coverage=coverage)
    for shape, row in zip(shapes, areas):
        assert shape.geom_type == "Polygon" and shape.is_valid
        assert math.isclose(shape.area, row["area"], rel_tol=1e-12)
    points = np.random.default_rng(4).normal(size=(400, 2)) * 2
    depth = fit.predict(points)
    for shape, level in zip(shapes, areas["level"]):
        clear = np.abs(depth - level) > 1e-9  # not within rounding of the boundary
        inside = np.array([shape.covers(Point(p)) for p in points])
        assert np.array_equal(inside[clear], (depth >= level)[clear])


def test_degenerate_regions_are_lines_and_points():
    pytest.importorskip("shapely")
    fit = tolvane.fit(SETOSA_PETALS)
    median = fit.median()
    shapes = fit.regions(levels=[0.5, median.depth, 0.99], as_shapely=True)
    assert [s.geom_type for s in shapes] == ["LineString", "Point", "GeometryCollection"]
    assert shapes[1].x == median.location[0] and shapes[2].is_empty
    assert shapes[0].length > 0 and shapes[0].area == 0


def test_the_median_and_the_bagplot_are_geojson():
    fit = tolvane.fit(make("gaussian", 29, 7))
    median, bag = fit.median(), fit.bagplot()
    assert median.__geo_interface__ == {"type": "Point",
                                        "coordinates": tuple(median.location.tolist())}
    collection = json.loads(json.dumps(bag.__geo_interface__))
    assert [f["properties"]["part"] for f in collection["features"]] == ["bag", "fence", "loop"]
    ring = collection["features"][0]["geometry"]["coordinates"][0]
    assert ring[0] == ring[-1] and np.array_equal(np.array(ring[:-1]), bag.bag)
    shapely = pytest.importorskip("shapely")
    parts = bag.to_shapely()
    assert parts["fence"].covers(parts["bag"])
    # the paper's loop holds the points inside the fence; the bag may reach past them
    assert parts["loop"].covers(shapely.geometry.MultiPoint(fit.sample[bag.where != "outside"]))
    assert fit.bagplot(loop="with_bag").to_shapely()["loop"].covers(parts["bag"])
    assert isinstance(parts["bag"], shapely.geometry.Polygon)
