// The lines through sample points that hold more than half of the sample,
// a coinciding point counted on every line through it: along their normals
// the MAD vanishes, in exact arithmetic.  Directions closer than
// kLineTolerance are taken as one line, so that points on a line in
// decimals (not in binary) count on it.  Found on the distinct points with
// their multiplicities.
#ifndef TOLVANE_EXACT_GEOMETRY_DOMINANT_LINES_H
#define TOLVANE_EXACT_GEOMETRY_DOMINANT_LINES_H

#include <array>
#include <cstddef>
#include <vector>

namespace tolvane::geometry {

// Radians: far above the rounding of a direction between points given in
// decimals, far below the angles between distinct lines of such points.
constexpr double kLineTolerance = 1e-10;

struct DominantLines {
  std::vector<std::ptrdiff_t> sizes;  // the sample points on each line
  std::vector<char> off;              // per sample point: off one of the lines
  // Where exactly one line holds more than half of the sample, its two
  // points farthest apart along it (x1, y1, x2, y2), through which a
  // picture draws it: its least point in (x, y), an end of the points on
  // it, and the one farthest from that.
  bool has_ends = false;
  std::array<double, 4> ends{};
};

// Each line is a run of directions from one distinct point (an anchor) to
// the others, sorted in [0, pi), whose neighbours are within
// kLineTolerance, the anchor's points on it; a line holds one of any half of the
// sample, so the anchors are the distinct points among the first n / 2 + 1.
// Lines found from several anchors with the same points are one; they
// come in the order of their first anchor in the sample, then of angle.
// O(n log n + d^2 log d) for d distinct points.  Throws std::bad_alloc.
DominantLines dominant_lines(const double* x, const double* y, std::ptrdiff_t n);

}  // namespace tolvane::geometry

#endif
