// The exact outlyingness of a point: its largest ratio over the rows of the
// exact table.
#ifndef TOLVANE_EXACT_TABLE_RATING_H
#define TOLVANE_EXACT_TABLE_RATING_H

#include <vector>

#include "exact/table/exact_table.h"

namespace tolvane::exact {

// max |x_i| + |y_i| over the sample: bounds the size of every median.
double sample_magnitude(const sweep::Sample& sample);

// The (n / 2)-th smallest of n finite values, counting from 0: the centre
// of the frames of the rating and of the geometry, one coordinate at a
// time.  Throws std::bad_alloc.
double middle_value(const double* values, std::ptrdiff_t n);

// A point's outlyingness and the first row (from 0) that attains it.
struct Rating {
  double outlyingness;
  std::ptrdiff_t row;
};

// The ratio of one row at (px, py) in exact arithmetic, rounded (within 8u):
// +infinity where the MAD vanishes with the point off the median.
double exact_ratio(double px, double py, const TableView& table, std::ptrdiff_t row,
                   const sweep::Sample& sample);
// The same from the row's vectors and its SCALE.
double exact_ratio(double px, double py, const RowVectors& vectors, double scale);

// The centre of the rater's frame, the sample's coordinatewise middle
// values, and the sample's magnitude: O(n), so kept by a fit.
struct RatingCentre {
  double x, y, magnitude;
};
RatingCentre rating_centre(const sweep::Sample& sample);

// A table made ready for rating many points: the reciprocal of each row's
// MAD, 0 where the MAD vanishes or has none, so the passes over the rows
// multiply instead of dividing.
class Rater {
 public:
  // For rating about `points` points.  Throws std::bad_alloc.
  Rater(const sweep::Sample& sample, const TableView& table, std::ptrdiff_t points)
      : Rater(sample, table, points, rating_centre(sample)) {}
  // The same with the sample's centre given, for a table in the frame of
  // the sample times 2^shift.
  Rater(const sweep::Sample& sample, const TableView& table, std::ptrdiff_t points,
        const RatingCentre& centre, int shift = 0);

  // Outlyingness of (px, py): the ratio of every row in rounded arithmetic,
  // with a bound on its error, and the exact ratio of the rows that may
  // hold the maximum.  +infinity where the MAD vanishes with the point off
  // the median.  The result is the largest rounded exact ratio over all
  // rows, whatever the bound lets through, and its first row.  `upper` is
  // working room, one double per row.
  Rating outlyingness(double px, double py, std::vector<double>& upper) const;

 private:
  // Consecutive rows in angle, whose ratios (u . z - med) / mad =
  // a x' + b y' - q in a frame centred at the sample's coordinatewise median
  // lie close together: a box around their (a, b, q) bounds every ratio of
  // the block at once.  One array a field, so that the bounds of all the
  // blocks are computed side by side.
  struct Blocks {
    std::vector<double> a, b, q;                 // the boxes' centres
    std::vector<double> half_a, half_b, half_q;  // their half-widths, with their rounding
    std::vector<double> size_a, size_b, size_q;  // the largest terms, for the rounding
    std::vector<std::ptrdiff_t> open;            // those holding a row without a reciprocal
  };

  sweep::Sample sample_;
  int shift_;
  TableView table_;
  double magnitude_;
  double centre_x_, centre_y_;
  std::vector<double> reciprocal_;
  // Every row's exact vectors, kept for a table of up to kKeptRows rows
  // rated for at least one point every kRowsPerPoint rows; empty otherwise,
  // when a row's vectors are found from the table each time it is refined.
  std::vector<RowVectors> vectors_;
  Blocks blocks_;
};

}  // namespace tolvane::exact

#endif
