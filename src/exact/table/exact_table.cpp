#include "exact/table/exact_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "exact/parallel.h"
#include "exact/sweep/arc_split.h"
#include "exact/sweep/rank_following_sweep.h"
#include "kernel/rounding.h"
#include "tolvane_exact.h"

namespace tolvane::exact {
namespace {

using sweep::ArcForms;
using sweep::Combination;
using sweep::Sample;
using sweep::Vector;

// The sample's points as they are, or times 2^shift (exact in range).
struct AsGiven {
  const Sample& sample;
  double x(std::int32_t i) const { return sample.x[i]; }
  double y(std::int32_t i) const { return sample.y[i]; }
};
struct Shifted {
  const Sample& sample;
  PowerOfTwo scaled;
  double x(std::int32_t i) const { return scaled(sample.x[i]); }
  double y(std::int32_t i) const { return scaled(sample.y[i]); }
};

template <class Points>
void add_point(Vector& v, const Points& sample, std::int32_t index, double coefficient) {
  v.add(sample.x(index), sample.y(index), coefficient);
}

// 2m = z_a + z_b and 4w = 2 s_c z_c + 2 s_d z_d - (s_c + s_d) (z_a + z_b).
template <class Points>
Vector twice_median(const Points& sample, std::int32_t a, std::int32_t b) {
  Vector v;
  add_point(v, sample, a, 1.0);
  add_point(v, sample, b, 1.0);
  return v;
}

template <class Points>
Vector four_mad(const Points& sample, std::int32_t a, std::int32_t b, std::int32_t c,
                std::int32_t side_c, std::int32_t d, std::int32_t side_d) {
  Vector v;
  add_point(v, sample, c, 2.0 * side_c);
  add_point(v, sample, d, 2.0 * side_d);
  const double median_coefficient = -(side_c + side_d);
  add_point(v, sample, a, median_coefficient);
  add_point(v, sample, b, median_coefficient);
  return v;
}

// 4|k| times the MAD of the arc with `forms` at the direction k: 0 exactly
// where the MAD vanishes there.
double row_scale(const Vector& k, const Sample& sample, const ArcForms& forms) {
  return sweep::exact_cross(k, four_mad(AsGiven{sample}, forms.median_low, forms.median_high,
                                        forms.mad_low, forms.mad_low_side, forms.mad_high,
                                        forms.mad_high_side))
      .estimate();
}

// A row as the sweep finds it: its direction and the forms of the arc that
// ends there.  Its columns are worked out once the table's room is known,
// so that the sweep keeps 64 bytes a row instead of the row's 112.
struct FoundRow {
  Combination key;
  ArcForms forms;
};

// The rows an arc's sweep finds, in blocks, so that a long arc never copies
// them to grow and each block is given back once its rows are written.
class FoundRows {
 public:
  void push(const Combination& key, const ArcForms& forms) {
    if (blocks_.empty() || last_ == kBlockRows) {
      blocks_.emplace_back(new FoundRow[kBlockRows]);
      last_ = 0;
    }
    blocks_.back()[last_++] = {key, forms};
  }
  std::ptrdiff_t size() const {
    return blocks_.empty() ? 0
                           : static_cast<std::ptrdiff_t>(blocks_.size() - 1) * kBlockRows + last_;
  }
  // Calls write(row) for each row in order, giving back each block after.
  template <class Write>
  void drain(const Write& write) {
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
      const std::ptrdiff_t end = b + 1 == blocks_.size() ? last_ : kBlockRows;
      for (std::ptrdiff_t r = 0; r < end; ++r) write(blocks_[b][r]);
      blocks_[b].reset();
    }
    blocks_.clear();
  }

 private:
  // 256 kB a block: large enough that the allocator maps it apart and gives
  // it back to the system when freed.
  static constexpr std::ptrdiff_t kBlockRows = 4096;
  std::vector<std::unique_ptr<FoundRow[]>> blocks_;
  std::ptrdiff_t last_ = 0;
};

// Writes the columns of the row of direction `key` for the arc with
// `forms` as row r of a table of `rows` rows, column by column.
void write_row(const Sample& sample, const Combination& key, const ArcForms& forms,
               double* table, std::ptrdiff_t rows, std::ptrdiff_t r) {
  const Vector k = sweep::resolve(key, sample);
  const double kx = sweep::exact_x(k).estimate(), ky = sweep::exact_y(k).estimate();
  const double norm = std::sqrt(kx * kx + ky * ky);
  const AsGiven points{sample};
  const double med =
      sweep::exact_cross(k, twice_median(points, forms.median_low, forms.median_high))
          .estimate() /
      (2.0 * norm);
  const double scale = row_scale(k, sample, forms);
  const double ux = -ky / norm, uy = kx / norm;
  const auto put = [&](int column, double value) { table[column * rows + r] = value; };
  put(TOLVANE_EXACT_ANGLE, std::atan2(uy, ux));
  put(TOLVANE_EXACT_COS, ux);
  put(TOLVANE_EXACT_SIN, uy);
  put(TOLVANE_EXACT_MED, med);
  put(TOLVANE_EXACT_MAD, std::fabs(scale) / (4.0 * norm));
  put(TOLVANE_EXACT_SCALE, scale);
  for (int t = 0; t < 4; ++t) {
    double code = 0.0;
    if (t < key.count && key.term[t].index != sweep::kUnitY)
      code = key.term[t].coefficient * (key.term[t].index + 1.0);
    put(TOLVANE_EXACT_KEY1 + t, code);
  }
  put(TOLVANE_EXACT_MEDIAN1, forms.median_low + 1.0);
  put(TOLVANE_EXACT_MEDIAN2, forms.median_high + 1.0);
  put(TOLVANE_EXACT_MAD1, forms.mad_low_side * (forms.mad_low + 1.0));
  put(TOLVANE_EXACT_MAD2, forms.mad_high_side * (forms.mad_high + 1.0));
}

// Arcs per thread.  Each arc starts with a sort of the sample at its split
// and the split's search, together about a hundredth of the whole sweep's
// time at n = 30,000: more arcs, to even out what the work count cannot see,
// cost more than they bring (measured there on 8 threads: 0.30 to 0.40 s
// with one arc a thread, 0.35 to 0.46 s with two, about 0.50 s with four).
constexpr int kArcsPerThread = 1;

// Below this many crossings (a few milliseconds of sweep) an arc is not
// worth its own split, sort and thread.
constexpr double kCrossingsPerArc = 32768.0;

// A row for t = 0 in the first arc, one for each direction inside the arc
// where the median's or the MAD's function changes, with the arc that ends
// there, and one for t = pi in the last arc.  Where the MAD vanishes at such
// a direction the ratio of a point on the line of the coinciding
// projections is the limit along each arc, which may differ on the two
// sides: the arc that starts there gets a row of its own too.
template <class Push>
void sweep_arc(const Sample& sample, const sweep::SampleItems& points,
               const std::vector<sweep::SplitDirection>& splits, std::ptrdiff_t arc,
               const Push& push) {
  const std::ptrdiff_t arcs = static_cast<std::ptrdiff_t>(splits.size()) + 1;
  const sweep::SplitDirection* start = arc > 0 ? &splits[arc - 1] : nullptr;
  const sweep::SplitDirection* end = arc + 1 < arcs ? &splits[arc] : nullptr;
  sweep::RankFollowingSweep sweep(sample, start, end, &points);
  if (start == nullptr) push(sweep.direction(), sweep.forms());
  while (sweep.advance()) {
    push(sweep.direction(), sweep.forms_before());
    if (row_scale(sweep::resolve(sweep.direction(), sample), sample, sweep.forms_before()) ==
        0.0)
      push(sweep.direction(), sweep.forms());
  }
  if (end == nullptr) push(sweep.direction(), sweep.forms());
}

FoundRows arc_rows(const Sample& sample, const sweep::SampleItems& points,
                   const std::vector<sweep::SplitDirection>& splits, std::ptrdiff_t arc) {
  FoundRows rows;
  sweep_arc(sample, points, splits, arc,
            [&rows](const Combination& key, const ArcForms& forms) { rows.push(key, forms); });
  return rows;
}

std::int32_t point_of(double code) { return static_cast<std::int32_t>(std::fabs(code)) - 1; }
std::int32_t side_of(double code) { return code < 0.0 ? -1 : 1; }

}  // namespace

namespace {

template <class Points>
RowVectors vectors_of(const TableView& table, std::ptrdiff_t row, const Points& sample) {
  RowVectors v;
  for (int t = 0; t < 4; ++t) {
    const double code = table.at(TOLVANE_EXACT_KEY1 + t, row);
    if (code != 0.0) add_point(v.key, sample, point_of(code), side_of(code));
  }
  if (v.key.count == 0)  // an end of the half-turn: k = (sin t, -cos t), exact there
    v.key.add(table.at(TOLVANE_EXACT_SIN, row), -table.at(TOLVANE_EXACT_COS, row), 1.0);
  const std::int32_t a = point_of(table.at(TOLVANE_EXACT_MEDIAN1, row));
  const std::int32_t b = point_of(table.at(TOLVANE_EXACT_MEDIAN2, row));
  const double c = table.at(TOLVANE_EXACT_MAD1, row), d = table.at(TOLVANE_EXACT_MAD2, row);
  v.twice_median = twice_median(sample, a, b);
  v.four_mad = four_mad(sample, a, b, point_of(c), side_of(c), point_of(d), side_of(d));
  return v;
}

}  // namespace

RowVectors row_vectors(const TableView& table, std::ptrdiff_t row, const Sample& sample,
                       int shift) {
  if (shift == 0) return vectors_of(table, row, AsGiven{sample});
  return vectors_of(table, row, Shifted{sample, PowerOfTwo(shift)});
}

void stream_arc(const Sample& sample, const sweep::SampleItems& points,
                const std::vector<sweep::SplitDirection>& splits, std::ptrdiff_t arc,
                std::size_t chunk, const std::function<void(const TableView&)>& sink) {
  std::vector<FoundRow> found;
  found.reserve(chunk);
  std::vector<double> cells;
  const auto flush = [&]() {
    const std::ptrdiff_t rows = static_cast<std::ptrdiff_t>(found.size());
    cells.resize(rows * TOLVANE_EXACT_COLUMNS);
    for (std::ptrdiff_t r = 0; r < rows; ++r)
      write_row(sample, found[r].key, found[r].forms, cells.data(), rows, r);
    sink(TableView{cells.data(), rows});
    found.clear();
  };
  sweep_arc(sample, points, splits, arc, [&](const Combination& key, const ArcForms& forms) {
    found.push_back({key, forms});
    if (found.size() >= chunk) flush();
  });
  if (!found.empty()) flush();
}

std::ptrdiff_t build_arcs(const Sample& sample, const sweep::SampleItems& points,
                          const std::vector<sweep::SplitDirection>& splits, std::ptrdiff_t first,
                          std::ptrdiff_t count, int threads, const TableRoom& room) {
  std::vector<FoundRows> arcs(count);
  run_parallel(count, threads,
               [&](std::ptrdiff_t k) { arcs[k] = arc_rows(sample, points, splits, first + k); });
  std::vector<std::ptrdiff_t> start(count + 1, 0);
  for (std::ptrdiff_t k = 0; k < count; ++k) start[k + 1] = start[k] + arcs[k].size();
  const std::ptrdiff_t rows = start[count];
  double* const table = room(rows);
  if (table == nullptr) return rows;
  // Each arc's rows are their own cells of every column: the bits do not
  // depend on the thread that writes them.
  run_parallel(count, threads, [&](std::ptrdiff_t k) {
    std::ptrdiff_t r = start[k];
    arcs[k].drain([&](const FoundRow& row) { write_row(sample, row.key, row.forms, table, rows, r++); });
  });
  return rows;
}

std::ptrdiff_t build_table(const Sample& sample, int threads, const TableRoom& room) {
  const double crossings =
      0.5 * static_cast<double>(sample.n) * static_cast<double>(sample.n - 1);
  const double most = std::max(1.0, std::floor(crossings / kCrossingsPerArc));
  const int usable = usable_threads(threads);
  const int arcs = usable <= 1 ? 1
                              : static_cast<int>(std::min<double>(
                                    static_cast<double>(kArcsPerThread) * usable, most));
  const std::vector<sweep::SplitDirection> splits =
      sweep::balanced_splits(sample, arcs, usable);
  return build_arcs(sample, sweep::SampleItems(sample), splits, 0, arcs, threads, room);
}

}  // namespace tolvane::exact
