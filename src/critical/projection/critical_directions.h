// The critical directions of a sample: halving angles through every point
// and every ordered pair, their conversion into projection directions, and
// the normals of the lines through pairs of points.
#ifndef TOLVANE_CRITICAL_PROJECTION_CRITICAL_DIRECTIONS_H
#define TOLVANE_CRITICAL_PROJECTION_CRITICAL_DIRECTIONS_H

#include <cstddef>
#include <cstdint>

namespace tolvane {

// Angles of the original routine's single-precision arithmetic, widened to
// double.  They fix which rays fold where; the double values of pi/2, pi,
// 3pi/2 and 2pi would move those boundaries and change the table.
constexpr double kHalfPiSingle = 1.5707963705062866;        // float(pi/2)
constexpr double kPiSingle = 3.1415927410125732;            // float(pi)
constexpr double kThreeHalvesPiSingle = 4.71238899230957;   // float(3pi/2)
constexpr double kTwoPiSingle = 6.2831854820251465;         // float(2pi)
constexpr double kFoldLow = 1.570796251296997;              // one float below float(pi/2)
constexpr double kFoldHigh = 6.283185005187988;             // one float below float(2pi)

static_assert(kHalfPiSingle == static_cast<float>(kHalfPiSingle), "single precision");
static_assert(kPiSingle == static_cast<float>(kPiSingle), "single precision");
static_assert(kThreeHalvesPiSingle == static_cast<float>(kThreeHalvesPiSingle), "single precision");
static_assert(kTwoPiSingle == static_cast<float>(kTwoPiSingle), "single precision");
static_assert(kFoldLow == kThreeHalvesPiSingle - kPiSingle, "fold bounds meet");
static_assert(kFoldHigh == static_cast<float>(kFoldHigh), "single precision");

// The angle, in [0, 2pi], of the ray from the apex a to the point j.  A point
// straight above gets pi/2; straight below, or on the apex, 3pi/2.
double ray_angle(double xa, double ya, double xj, double yj);

// Folds a ray angle into the angle of the line that carries it.
double fold(double v);

// The projection direction perpendicular to the line of angle eta, in
// [-pi/2, pi/2]; a zero eta gives the vertical, signed like the zero.
double table_direction(double eta);

// The direction perpendicular to the line through points i and j; pi/2 (in
// single precision) when their second coordinates are equal.
double pair_normal(double xi, double yi, double xj, double yj);

// The n(n-1)/2 pair normals of the sample in pair order (1,2), (1,3), ...,
// (1,n), (2,3), ..., (n-1,n), into out.
void write_pair_normals(const double* x, const double* y, std::ptrdiff_t n, double* out);

// True when the point at offset (dx, dy) from the centre lies strictly right
// of the directed line from the centre along (ux, uy), the offset of the
// apex: such a point is mirrored through the centre.  The centre and the apex
// themselves give a zero cross product and never move.
inline bool right_of_line(double ux, double uy, double dx, double dy) {
  return ux * dy - uy * dx < 0.0;
}

// A coordinate of the mirror image through the centre, as the reflected
// configuration forms it.
inline double mirrored(double centre, double coordinate) { return 2.0 * centre - coordinate; }

// Rewrites the configuration of centre c and apex a (positions from 0) into
// (rx, ry): every point strictly right of the directed line from c through a
// is mirrored through c, every other point kept.  Only the sample decides
// which points move.
void reflect_configuration(const double* x, const double* y, std::ptrdiff_t n,
                           std::ptrdiff_t c, std::ptrdiff_t a, double* rx, double* ry);

// Halving ranks of a sample of n points among the n - 1 rays from an apex.
struct HalvingRanks {
  explicit HalvingRanks(std::ptrdiff_t n) : low(n / 2), high((n + 1) / 2) {}
  std::ptrdiff_t low, high;
};

// Rays from apex a of (x, y) to every other point, into input in increasing
// index; then the two halving rays, folded and converted, into rows[0..1].
void halving_directions(const double* x, const double* y, std::ptrdiff_t n, std::ptrdiff_t a,
                        const HalvingRanks& ranks, double* input, std::int32_t* index,
                        double* rows);

// The same for the pair of centre c and apex a: its reflected configuration
// into (rx, ry), then its two halving rays into rows[0..1].
void pair_halving_directions(const double* x, const double* y, std::ptrdiff_t n,
                             std::ptrdiff_t c, std::ptrdiff_t a, const HalvingRanks& ranks,
                             double* rx, double* ry, double* input, std::int32_t* index,
                             double* rows);

}  // namespace tolvane

#endif
