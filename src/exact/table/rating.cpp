#include "exact/table/rating.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kernel/rounding.h"
#include "tolvane_exact.h"

namespace tolvane::exact {
namespace {

using sweep::Expansion;
using sweep::Vector;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The rounded ratio |px COS + py SIN - MED| / MAD is within
// kSlack u (|px| + |py| + magnitude) / MAD and a factor 1 +- kSlack u of the
// exact ratio of the row; the error analysis in docs/exact-depth.md gives
// 11u and 6u, the rest is margin.
constexpr double kSlack = 64.0 * kUnitRoundoff;

// An exact ratio, rounded: the expansion's estimate, the scale's and one
// quotient keep it within 8u of the exact ratio; twice that separates two
// rows whose rounded ratios could be equal.
constexpr double kRatioRounding = 16.0 * kUnitRoundoff;

}  // namespace

// With D = 2 (p - m) the ratio is
// 2 |k x D| / |k x 4w|.  Where k x 4w = 0 the MAD vanishes at the row's
// direction: +infinity when p's projection is off the median there;
// otherwise D and 4w are both parallel to k, the ratio is the constant
// 2 |D . 4w| / |4w|^2 of the whole arc, and when w = 0 the MAD vanishes on
// the whole arc, so every point but the median itself is at +infinity.
double exact_ratio(double px, double py, const TableView& table, std::ptrdiff_t row,
                   const sweep::Sample& sample) {
  return exact_ratio(px, py, row_vectors(table, row, sample), table.at(TOLVANE_EXACT_SCALE, row));
}

double exact_ratio(double px, double py, const RowVectors& v, double scale) {
  Vector d = v.twice_median;
  for (int t = 0; t < d.count; ++t) {
    d.x[t] = -d.x[t];
    d.y[t] = -d.y[t];
  }
  d.add(px, py, 2.0);
  const Expansion num = sweep::exact_cross(v.key, d);
  if (scale != 0.0) return num.is_zero() ? 0.0 : 2.0 * std::fabs(num.estimate()) / std::fabs(scale);
  if (!num.is_zero()) return kInfinity;
  const Expansion wx = sweep::exact_x(v.four_mad), wy = sweep::exact_y(v.four_mad);
  const Expansion dx = sweep::exact_x(d), dy = sweep::exact_y(d);
  if (wx.is_zero() && wy.is_zero())
    return dx.is_zero() && dy.is_zero() ? 0.0 : kInfinity;
  // 4w brought near 1 by a power of two, so that neither the dot product
  // nor |4w|^2 overflows or underflows: D . 4w / |4w|^2 = (D . v / |v|^2) s.
  const double wx_estimate = wx.estimate(), wy_estimate = wy.estimate();
  const int shift = std::ilogb(std::max(std::fabs(wx_estimate), std::fabs(wy_estimate)));
  const double a = std::ldexp(wx_estimate, -shift), b = std::ldexp(wy_estimate, -shift);
  return std::ldexp(2.0 * std::fabs(dx.estimate() * a + dy.estimate() * b) / (a * a + b * b),
                    -shift);
}

double sample_magnitude(const sweep::Sample& sample) {
  double magnitude = 0.0;
  for (std::ptrdiff_t i = 0; i < sample.n; ++i)
    magnitude = std::max(magnitude, std::fabs(sample.x[i]) + std::fabs(sample.y[i]));
  return magnitude;
}

namespace {

// Rows per block: enough to pass over most of a large map in a few steps,
// few enough that a block's box stays narrow.
constexpr std::ptrdiff_t kRowsPerBlock = 8;

// Up to this many rows (a depth map's size up to a sample of about 10^6
// points) the rater keeps every row's exact vectors, 312 bytes a row, for
// the rows it refines, when it rates at least one point for every
// kRowsPerPoint rows: keeping them costs about as much as refining a
// tenth of the rows once, so a call for a few points goes without.
constexpr std::ptrdiff_t kKeptRows = 4096;
constexpr std::ptrdiff_t kRowsPerPoint = 8;

// Large inputs are narrowed first to the values between two order
// statistics of an evenly spaced sample of them, which hold the middle one
// nearly always.
constexpr std::ptrdiff_t kNarrowed = 4096;
constexpr std::ptrdiff_t kSampled = 256;
// The band's half-width in the sample, about three standard deviations of
// the middle one's rank there.
constexpr std::ptrdiff_t kBandHalfWidth = 24;

double selected(std::vector<double>& values, std::ptrdiff_t k) {
  std::nth_element(values.begin(), values.begin() + k, values.end());
  return values[k];
}

}  // namespace

// Which of -0 and +0 std::nth_element places in the middle depends on how
// it moves them: a middle value 0 is taken from it on the whole input.
double middle_value(const double* values, std::ptrdiff_t n) {
  const std::ptrdiff_t k = n / 2;
  if (n >= kNarrowed) {
    std::vector<double> sample(kSampled);
    for (std::ptrdiff_t i = 0; i < kSampled; ++i) sample[i] = values[i * (n / kSampled)];
    std::sort(sample.begin(), sample.end());
    const double low = sample[kSampled / 2 - kBandHalfWidth];
    const double high = sample[kSampled / 2 + kBandHalfWidth];
    // Without branches: every value is written, the band's count moves on
    // past those inside it.
    std::vector<double> band(n);
    std::ptrdiff_t below = 0, inside = 0;
    for (std::ptrdiff_t i = 0; i < n; ++i) {
      const double v = values[i];
      below += v < low;
      band[inside] = v;
      inside += (v >= low) & (v <= high);
    }
    if (below <= k && k < below + inside) {
      band.resize(inside);
      const double middle = selected(band, k - below);
      if (middle != 0.0) return middle;
    }
  }
  std::vector<double> copy(values, values + n);
  return selected(copy, k);
}

RatingCentre rating_centre(const sweep::Sample& sample) {
  return {middle_value(sample.x, sample.n), middle_value(sample.y, sample.n),
          sample_magnitude(sample)};
}

Rater::Rater(const sweep::Sample& sample, const TableView& table, std::ptrdiff_t points,
             const RatingCentre& given, int shift)
    : sample_(sample), shift_(shift), table_(table), magnitude_(given.magnitude),
      centre_x_(given.x), centre_y_(given.y), reciprocal_(table.rows) {
  if (table.rows <= kKeptRows && points * kRowsPerPoint >= table.rows)
    for (std::ptrdiff_t r = 0; r < table.rows; ++r)
      vectors_.push_back(row_vectors(table, r, sample, shift));
  const std::ptrdiff_t rows = table.rows;
  const double* cosine = table.column(TOLVANE_EXACT_COS);
  const double* sine = table.column(TOLVANE_EXACT_SIN);
  const double* med = table.column(TOLVANE_EXACT_MED);
  const double* mad = table.column(TOLVANE_EXACT_MAD);
  for (std::ptrdiff_t r = 0; r < rows; ++r) {
    const double reciprocal = 1.0 / mad[r];
    reciprocal_[r] = mad[r] != 0.0 && reciprocal < kInfinity ? reciprocal : 0.0;
  }
  for (std::ptrdiff_t first = 0; first < rows; first += kRowsPerBlock) {
    const std::ptrdiff_t end = std::min(rows, first + kRowsPerBlock);
    double low[3] = {kInfinity, kInfinity, kInfinity};
    double high[3] = {-kInfinity, -kInfinity, -kInfinity};
    double size_a = 0.0, size_b = 0.0, size_q = 0.0;
    bool open = false;
    for (std::ptrdiff_t r = first; r < end; ++r) {
      const double inverse = reciprocal_[r];
      if (inverse == 0.0) open = true;
      const double shift_x = cosine[r] * centre_x_, shift_y = sine[r] * centre_y_;
      const double v[3] = {cosine[r] * inverse, sine[r] * inverse,
                           (med[r] - shift_x - shift_y) * inverse};
      for (int j = 0; j < 3; ++j) {
        low[j] = std::min(low[j], v[j]);
        high[j] = std::max(high[j], v[j]);
      }
      size_a = std::max(size_a, std::fabs(v[0]));
      size_b = std::max(size_b, std::fabs(v[1]));
      size_q =
          std::max(size_q, (std::fabs(med[r]) + std::fabs(shift_x) + std::fabs(shift_y)) * inverse);
    }
    double centre[3], half[3];
    for (int j = 0; j < 3; ++j) {
      centre[j] = 0.5 * (low[j] + high[j]);
      const double size = std::max(std::fabs(low[j]), std::fabs(high[j]));
      half[j] = 0.5 * (high[j] - low[j]) + 4.0 * kUnitRoundoff * size;
    }
    blocks_.a.push_back(centre[0]);
    blocks_.b.push_back(centre[1]);
    blocks_.q.push_back(centre[2]);
    blocks_.half_a.push_back(half[0]);
    blocks_.half_b.push_back(half[1]);
    blocks_.half_q.push_back(half[2]);
    blocks_.size_a.push_back(size_a);
    blocks_.size_b.push_back(size_b);
    blocks_.size_q.push_back(size_q);
    if (open || !(std::isfinite(size_a) && std::isfinite(size_b) && std::isfinite(size_q)))
      blocks_.open.push_back(first / kRowsPerBlock);
  }
}

// Multiplying by the rounded reciprocal instead of dividing adds two
// roundings to each bound, well within kSlack's margin.
//
// A block's bound: each of its rows has a x' + b y' - q within the box's
// half-widths of the centre's, and that within 16u of its terms of the
// exact ratio (the table's 6u and 7u, a reciprocal and a product); 32u of
// the largest terms covers it with the centring and the box's own
// roundings, and the factor 1 + 2^-40 the 40u by which kSlack's bounds
// exceed the exact ratio.  A block whose bound is below the floor holds no
// row that the second pass would refine.
Rating Rater::outlyingness(double px, double py, std::vector<double>& upper) const {
  const std::ptrdiff_t rows = table_.rows;
  const double* cosine = table_.column(TOLVANE_EXACT_COS);
  const double* sine = table_.column(TOLVANE_EXACT_SIN);
  const double* med = table_.column(TOLVANE_EXACT_MED);
  const double* reciprocal = reciprocal_.data();
  const double error = kSlack * (std::fabs(px) + std::fabs(py) + magnitude_);
  const std::ptrdiff_t blocks = static_cast<std::ptrdiff_t>(blocks_.a.size());
  upper.resize(rows + blocks);
  double* bound = upper.data();
  double* block_bound = bound + rows;

  const double x = px - centre_x_, y = py - centre_y_;
  const double size_x = std::fabs(px) + std::fabs(centre_x_);
  const double size_y = std::fabs(py) + std::fabs(centre_y_);
  const double distance_x = std::fabs(x), distance_y = std::fabs(y);
  {
    const Blocks& b = blocks_;
    for (std::ptrdiff_t k = 0; k < blocks; ++k) {
      const double rounding =
          32.0 * kUnitRoundoff * (b.size_a[k] * size_x + b.size_b[k] * size_y + b.size_q[k]);
      block_bound[k] = (std::fabs(b.a[k] * x + b.b[k] * y - b.q[k]) + b.half_a[k] * distance_x +
                        b.half_b[k] * distance_y + b.half_q[k] + rounding) *
                       (1.0 + 0x1p-40);
    }
    for (std::ptrdiff_t k : b.open) block_bound[k] = kInfinity;
  }
  std::ptrdiff_t widest = 0;
  for (std::ptrdiff_t k = 1; k < blocks; ++k)
    if (block_bound[k] > block_bound[widest]) widest = k;

  // First pass, a block at a time from the one with the largest bound: a
  // lower bound of the maximum from the rounded ratios, the row that gives
  // it, and each row's upper bound (+infinity for a row without a
  // reciprocal, whose lower bound is 0); a block passed over is marked.
  double floor = 0.0;
  std::ptrdiff_t likely = 0;
  auto scan = [&](std::ptrdiff_t k) {
    const std::ptrdiff_t end = std::min(rows, (k + 1) * kRowsPerBlock);
    for (std::ptrdiff_t r = k * kRowsPerBlock; r < end; ++r) {
      const double deviation = std::fabs(px * cosine[r] + py * sine[r] - med[r]);
      const double lower = (deviation - error) * reciprocal[r];
      if (lower > floor) floor = lower, likely = r;
      bound[r] = reciprocal[r] != 0.0 ? (deviation + error) * reciprocal[r] * (1.0 + kSlack)
                                      : kInfinity;
    }
  };
  scan(widest);
  for (std::ptrdiff_t k = 0; k < blocks; ++k) {
    if (k == widest) continue;
    if (block_bound[k] < floor * (1.0 - kSlack)) {
      block_bound[k] = -kInfinity;  // passed over
      continue;
    }
    scan(k);
  }
  floor *= 1.0 - kSlack;
  // Second pass: the exact ratio of every row that may reach the largest
  // one.  The row of the floor goes first: once its ratio is known, a row
  // whose upper bound stays below it by more than the rounding of an exact
  // ratio cannot reach it, and typically no other row is refined.  Ties go
  // to the first row.
  Rating result{0.0, 0};
  auto refine = [&](std::ptrdiff_t r) {
    const double scale = table_.at(TOLVANE_EXACT_SCALE, r);
    const double ratio = vectors_.empty()
                             ? exact_ratio(px, py, row_vectors(table_, r, sample_, shift_), scale)
                             : exact_ratio(px, py, vectors_[r], scale);
    if (ratio > result.outlyingness || (ratio == result.outlyingness && r < result.row))
      result = Rating{ratio, r};
  };
  refine(likely);
  for (std::ptrdiff_t k = 0; k < blocks && result.outlyingness < kInfinity; ++k) {
    if (block_bound[k] == -kInfinity) continue;
    const std::ptrdiff_t end = std::min(rows, (k + 1) * kRowsPerBlock);
    for (std::ptrdiff_t r = k * kRowsPerBlock; r < end && result.outlyingness < kInfinity; ++r) {
      if (r == likely || bound[r] < floor ||
          bound[r] * (1.0 + kRatioRounding) < result.outlyingness)
        continue;
      refine(r);
    }
  }
  return result;
}

}  // namespace tolvane::exact
