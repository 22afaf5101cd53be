"""Regions as geometries: GeoJSON mappings (``__geo_interface__``, which
GeoPandas and shapely read) and shapely objects, shapely being optional and
imported only here.  A region of three or more vertices is a polygon, of
two a line, of one a point, of none an empty collection."""


def geo_interface(vertices):
    """The GeoJSON geometry of a region's counterclockwise vertices."""
    points = [(float(x), float(y)) for x, y in vertices]
    if len(points) >= 3:
        return {"type": "Polygon", "coordinates": (tuple(points + points[:1]),)}
    if len(points) == 2:
        return {"type": "LineString", "coordinates": tuple(points)}
    if len(points) == 1:
        return {"type": "Point", "coordinates": points[0]}
    return {"type": "GeometryCollection", "geometries": ()}


def feature_collection(parts):
    """A GeoJSON FeatureCollection of named regions, (name, vertices) pairs."""
    return {"type": "FeatureCollection",
            "features": [{"type": "Feature", "properties": {"part": name},
                          "geometry": geo_interface(vertices)} for name, vertices in parts]}


def to_shapely(vertices):
    """A region as a shapely Polygon, LineString, Point or empty collection."""
    try:
        from shapely.geometry import shape
    except ImportError:
        raise ImportError("shapely geometries need shapely: pip install shapely, or on Debian "
                          "apt-get install python3-shapely") from None
    return shape(geo_interface(vertices))
