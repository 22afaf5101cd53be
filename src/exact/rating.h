// The exact outlyingness of a point: its largest ratio over the rows of the
// exact table.
#ifndef TOLVANE_EXACT_RATING_H
#define TOLVANE_EXACT_RATING_H

#include "exact/exact_table.h"

namespace tolvane::exact {

// max |x_i| + |y_i| over the sample: bounds the size of every median.
double sample_magnitude(const sweep::Sample& sample);

// A point's outlyingness and the first row (from 0) that attains it.
struct Rating {
  double outlyingness;
  std::ptrdiff_t row;
};

// Outlyingness of (px, py): the ratio of every row in rounded arithmetic,
// with a bound on its error, and the exact ratio of the rows that may hold
// the maximum.  +infinity where the MAD vanishes with the point off the
// median.
Rating outlyingness(double px, double py, const sweep::Sample& sample, const TableView& table,
                    double magnitude);

}  // namespace tolvane::exact

#endif
