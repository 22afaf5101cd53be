// What rating further points needs of the sample beyond the rows it rates
// against, found once at the fit (O(n)) and kept with it, so that a later
// call costs O(rows) whatever the sample's size: the frames' exponents, the
// exponents of the sample's extremes, and the rater's centre.
#ifndef TOLVANE_EXACT_TABLE_FIT_FRAME_H
#define TOLVANE_EXACT_TABLE_FIT_FRAME_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "exact/table/exact_table.h"
#include "exact/table/rating.h"
#include "exact/table/scaled_sample.h"

namespace tolvane::exact {

struct FitFrame {
  std::int32_t table_exponent;  // the table's frame: the sample times 2^this
  ScaledSample::Range range;    // the geometry's, where points are rated
  RatingCentre centre;          // there
};

// The frame of a sample in range.  Throws std::bad_alloc.
FitFrame fit_frame(const double* x, const double* y, const ScaledSample& table_frame);

// The frame as the C interface keeps it, TOLVANE_EXACT_FRAME_SIZE doubles,
// and back: false for cells that no sample of that range gives.
void store(const FitFrame& frame, double* cells);
bool load(const double* cells, FitFrame& frame);

// A table of the sample made ready for rating points in the geometry's
// frame from the kept frame alone: its rows brought into that frame, the
// points they name scaled there as they are read.  The same bits as rating
// against the whole sample in that frame.  Throws std::bad_alloc.
class FrameRater {
 public:
  FrameRater(const double* x, const double* y, const FitFrame& frame, const TableView& table,
             std::ptrdiff_t points);

  const ScaledSample::Range& range() const { return frame_.range; }
  const Rater& rater() const { return *rater_; }

 private:
  FitFrame frame_;
  std::vector<double> cells_;
  std::optional<Rater> rater_;
};

}  // namespace tolvane::exact

#endif
