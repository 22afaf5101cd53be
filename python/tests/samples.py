"""The sample families of the C++ exact-depth tests (tests/cpp/exact_samples.h),
from the same splitmix64 generator, so that both see the same points bit for
bit; and the table of (family, n, seed) cases they run over.

Where exact_samples.h draws both coordinates in the arguments of one call,
GCC evaluates the second argument first; the draws here follow that order."""

import numpy as np

MASK = (1 << 64) - 1


class SplitMix:
    def __init__(self, seed):
        self.state = seed & MASK

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & MASK
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
        return z ^ (z >> 31)

    def uniform(self):
        """On (0, 1], in steps of 2^-53."""
        return (float(self.next() >> 11) + 1.0) * 2.0 ** -53

    def normal(self):
        """The centred sum of twelve uniforms, in the C++ order of additions."""
        total = -6.0
        for _ in range(12):
            total += self.uniform()
        return total

    def integer(self, low, high):
        return low + self.next() % (high - low + 1)


def make(family, n, seed):
    """An (n, 2) array of the family's points, as exact_samples::make draws them."""
    rng = SplitMix(seed)
    points = []
    base = []
    for i in range(n):
        if family == "gaussian":
            x = rng.normal()
            points.append((x, 0.6 * x + 0.8 * rng.normal()))
        elif family == "heavy_tailed":
            b = rng.normal() / rng.uniform()
            points.append((rng.normal() / rng.uniform(), b))
        elif family == "integer_grid":
            b = float(rng.integer(-2, 2))
            points.append((float(rng.integer(-3, 3)), b))
        elif family == "duplicates":
            if not base:
                base = [rng.integer(-4, 4) * 0.5 for _ in range(8)]
            which = rng.integer(0, 5)
            k = 0 if which > 3 else which
            points.append((base[2 * k], base[2 * k + 1]))
        elif family == "collinear":
            t = float(rng.integer(-6, 6))
            points.append((0.25 * t, 0.5 * t + 1.0))
        elif family == "line_majority":
            if 2 * i < n + 2:
                t = rng.integer(-8, 8) * 0.25
                points.append((t, 0.5 - t))
            else:
                b = 2.0 * rng.normal()
                points.append((2.0 * rng.normal(), b))
        elif family == "nearly_collinear":
            t = rng.normal()
            points.append((t, 0.5 * t + 1.0 + 1e-7 * rng.normal()))
        elif family == "nearly_collinear_far":
            t = rng.normal()
            points.append((100.0 + t, 50.0 + 0.5 * t + 1e-12 * rng.normal()))
        else:
            raise ValueError(family)
    return np.array(points, dtype=np.float64).reshape(n, 2)


#: A selection of the C++ tests' cases: every family, odd and even sizes.
CASES = [
    ("gaussian", 3, 1), ("gaussian", 4, 2), ("gaussian", 15, 5), ("gaussian", 16, 6),
    ("gaussian", 29, 7), ("heavy_tailed", 12, 9), ("heavy_tailed", 25, 10),
    ("integer_grid", 14, 12), ("integer_grid", 27, 13), ("duplicates", 11, 15),
    ("duplicates", 16, 16), ("collinear", 5, 18), ("collinear", 12, 19),
    ("line_majority", 9, 20), ("line_majority", 14, 21), ("nearly_collinear", 13, 24),
    ("nearly_collinear_far", 14, 27),
]


def case_id(case):
    return "%s-n%d-seed%d" % case


def further_points(sample, seed):
    """Points around and beyond the sample, on the sample's grid and off it."""
    rng = SplitMix(seed + 1000)
    centre = sample.mean(axis=0)
    spread = sample.std(axis=0) + 1.0
    extra = [centre + spread * np.array([rng.normal(), rng.normal()]) * s
             for s in (0.1, 0.5, 1.0, 2.0, 4.0) for _ in range(3)]
    return np.vstack([sample[:3], np.array(extra)])


#: The petals of R's iris setosa (length, width): 29 of the 50 widths are 0.2,
#: so that most depth regions are segments.
SETOSA_PETALS = np.array([
    [1.4, 0.2], [1.4, 0.2], [1.3, 0.2], [1.5, 0.2], [1.4, 0.2], [1.7, 0.4], [1.4, 0.3],
    [1.5, 0.2], [1.4, 0.2], [1.5, 0.1], [1.5, 0.2], [1.6, 0.2], [1.4, 0.1], [1.1, 0.1],
    [1.2, 0.2], [1.5, 0.4], [1.3, 0.4], [1.4, 0.3], [1.7, 0.3], [1.5, 0.3], [1.7, 0.2],
    [1.5, 0.4], [1, 0.2], [1.7, 0.5], [1.9, 0.2], [1.6, 0.2], [1.6, 0.4], [1.5, 0.2],
    [1.4, 0.2], [1.6, 0.2], [1.6, 0.2], [1.5, 0.4], [1.5, 0.1], [1.4, 0.2], [1.5, 0.2],
    [1.2, 0.2], [1.3, 0.2], [1.4, 0.1], [1.3, 0.2], [1.5, 0.2], [1.3, 0.3], [1.3, 0.3],
    [1.3, 0.2], [1.6, 0.6], [1.9, 0.4], [1.4, 0.3], [1.6, 0.2], [1.4, 0.2], [1.5, 0.2],
    [1.4, 0.2],
])
