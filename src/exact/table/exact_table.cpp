#include "exact/table/exact_table.h"

#include <algorithm>
#include <array>
#include <cmath>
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

using Row = std::array<double, TOLVANE_EXACT_COLUMNS>;

struct RowWriter {
  const Sample& sample;
  std::vector<Row>& rows;

  // Appends the row of direction `key` for the arc with `forms`; returns
  // its SCALE, 0 exactly where the MAD vanishes at that direction.
  double write(const Combination& key, const ArcForms& forms) {
    const Vector k = sweep::resolve(key, sample);
    const double kx = sweep::exact_x(k).estimate(), ky = sweep::exact_y(k).estimate();
    const double norm = std::sqrt(kx * kx + ky * ky);
    const AsGiven points{sample};
    const double med =
        sweep::exact_cross(k, twice_median(points, forms.median_low, forms.median_high))
            .estimate() /
        (2.0 * norm);
    const double scale =
        sweep::exact_cross(k, four_mad(points, forms.median_low, forms.median_high,
                                       forms.mad_low, forms.mad_low_side, forms.mad_high,
                                       forms.mad_high_side))
            .estimate();
    Row& row = rows.emplace_back();
    const double ux = -ky / norm, uy = kx / norm;
    row[TOLVANE_EXACT_ANGLE] = std::atan2(uy, ux);
    row[TOLVANE_EXACT_COS] = ux;
    row[TOLVANE_EXACT_SIN] = uy;
    row[TOLVANE_EXACT_MED] = med;
    row[TOLVANE_EXACT_MAD] = std::fabs(scale) / (4.0 * norm);
    row[TOLVANE_EXACT_SCALE] = scale;
    for (int t = 0; t < 4; ++t) {
      double code = 0.0;
      if (t < key.count && key.term[t].index != sweep::kUnitY)
        code = key.term[t].coefficient * (key.term[t].index + 1.0);
      row[TOLVANE_EXACT_KEY1 + t] = code;
    }
    row[TOLVANE_EXACT_MEDIAN1] = forms.median_low + 1.0;
    row[TOLVANE_EXACT_MEDIAN2] = forms.median_high + 1.0;
    row[TOLVANE_EXACT_MAD1] = forms.mad_low_side * (forms.mad_low + 1.0);
    row[TOLVANE_EXACT_MAD2] = forms.mad_high_side * (forms.mad_high + 1.0);
    return scale;
  }
};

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
std::vector<Row> arc_rows(const Sample& sample, const sweep::SampleItems& points,
                          const std::vector<sweep::SplitDirection>& splits, std::ptrdiff_t arc) {
  const std::ptrdiff_t arcs = static_cast<std::ptrdiff_t>(splits.size()) + 1;
  const sweep::SplitDirection* start = arc > 0 ? &splits[arc - 1] : nullptr;
  const sweep::SplitDirection* end = arc + 1 < arcs ? &splits[arc] : nullptr;
  sweep::RankFollowingSweep sweep(sample, start, end, &points);
  std::vector<Row> rows;
  RowWriter writer{sample, rows};
  if (start == nullptr) writer.write(sweep.direction(), sweep.forms());
  while (sweep.advance()) {
    if (writer.write(sweep.direction(), sweep.forms_before()) == 0.0)
      writer.write(sweep.direction(), sweep.forms());
  }
  if (end == nullptr) writer.write(sweep.direction(), sweep.forms());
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

std::ptrdiff_t build_arcs(const Sample& sample, const sweep::SampleItems& points,
                          const std::vector<sweep::SplitDirection>& splits, std::ptrdiff_t first,
                          std::ptrdiff_t count, int threads, double* table,
                          std::ptrdiff_t capacity) {
  std::vector<std::vector<Row>> arcs(count);
  run_parallel(count, threads,
               [&](std::ptrdiff_t k) { arcs[k] = arc_rows(sample, points, splits, first + k); });
  std::ptrdiff_t rows = 0;
  for (const std::vector<Row>& arc : arcs) rows += static_cast<std::ptrdiff_t>(arc.size());
  if (rows > capacity) return rows;
  std::ptrdiff_t r = 0;
  for (const std::vector<Row>& arc : arcs) {
    for (const Row& row : arc) {
      for (int c = 0; c < TOLVANE_EXACT_COLUMNS; ++c) table[c * rows + r] = row[c];
      ++r;
    }
  }
  return rows;
}

std::ptrdiff_t build_table(const Sample& sample, int threads, double* table,
                           std::ptrdiff_t capacity) {
  const double crossings =
      0.5 * static_cast<double>(sample.n) * static_cast<double>(sample.n - 1);
  const double most = std::max(1.0, std::floor(crossings / kCrossingsPerArc));
  const int usable = usable_threads(threads);
  const int arcs = usable <= 1 ? 1
                              : static_cast<int>(std::min<double>(
                                    static_cast<double>(kArcsPerThread) * usable, most));
  const std::vector<sweep::SplitDirection> splits =
      sweep::balanced_splits(sample, arcs, usable);
  return build_arcs(sample, sweep::SampleItems(sample), splits, 0, arcs, threads, table,
                    capacity);
}

}  // namespace tolvane::exact
