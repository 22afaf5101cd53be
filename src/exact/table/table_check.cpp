#include "exact/table/table_check.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "exact/table/rating.h"
#include "kernel/rounding.h"
#include "tolvane_exact.h"

namespace tolvane::exact {
namespace {

const double kPi = std::acos(-1.0);

// ANGLE is atan2(SIN, COS), which the C runtime rounds (within a few units
// in the last place on every platform measured); the unit vector is within
// a few units of k turned and normalised (so of norm 1 within 16u), and
// SCALE of 4 |k| MAD.
constexpr double kAngleSlack = 32.0 * kUnitRoundoff;
constexpr double kUnitSlack = 16.0 * kUnitRoundoff;

// A median or MAD recomputed in rounded arithmetic from the named points
// and a stored unit vector is within about 12u G of the exact value of the
// form (G bounds |m| and |w|), the stored value within 6u G: 128u G covers
// both with margin.
constexpr double kFormSlack = 128.0 * kUnitRoundoff;

bool within(double value, double low, double high) { return value >= low && value <= high; }

// Within the sample, |code| < 2^31, so the cast is defined and exact for
// whole numbers (and quicker than floor, a call without SSE4.1).
bool point_number(double code, double n, bool signed_code, bool zero_allowed) {
  if (!within(code, signed_code ? -n : 1.0, n) ||
      code != static_cast<double>(static_cast<std::int32_t>(code)))
    return false;
  return zero_allowed || code != 0.0;
}

// The median's and the MAD's points of a row as plain vectors, rounded:
// m = (z_a + z_b) / 2 and w = (s_c (z_c - m) + s_d (z_d - m)) / 2.
struct Forms {
  double mx, my, wx, wy;
  double median_at(double c, double s) const { return mx * c + my * s; }
  double mad_at(double c, double s) const { return std::fabs(wx * c + wy * s); }
};

Forms forms_of(const TableView& table, std::ptrdiff_t row, const sweep::Sample& sample) {
  auto point = [&](int column) {
    return static_cast<std::ptrdiff_t>(std::fabs(table.at(column, row))) - 1;
  };
  auto side = [&](int column) { return table.at(column, row) < 0.0 ? -1.0 : 1.0; };
  const std::ptrdiff_t a = point(TOLVANE_EXACT_MEDIAN1), b = point(TOLVANE_EXACT_MEDIAN2);
  const std::ptrdiff_t c = point(TOLVANE_EXACT_MAD1), d = point(TOLVANE_EXACT_MAD2);
  const double sc = side(TOLVANE_EXACT_MAD1), sd = side(TOLVANE_EXACT_MAD2);
  Forms f;
  f.mx = 0.5 * (sample.x[a] + sample.x[b]);
  f.my = 0.5 * (sample.y[a] + sample.y[b]);
  f.wx = 0.5 * (sc * (sample.x[c] - f.mx) + sd * (sample.x[d] - f.mx));
  f.wy = 0.5 * (sc * (sample.y[c] - f.my) + sd * (sample.y[d] - f.my));
  return f;
}

bool has_key(const TableView& table, std::ptrdiff_t row) {
  for (int t = 0; t < 4; ++t)
    if (table.at(TOLVANE_EXACT_KEY1 + t, row) != 0.0) return true;
  return false;
}

}  // namespace

namespace {

// Rows at one direction named by different keys round their angles apart
// by a few units: non-decreasing within that.
bool angles_in_order(const TableView& table) {
  if (table.rows < 1) return false;
  for (std::ptrdiff_t r = 0; r < table.rows; ++r) {
    const double angle = table.at(TOLVANE_EXACT_ANGLE, r);
    if (!within(angle, r > 0 ? table.at(TOLVANE_EXACT_ANGLE, r - 1) - kAngleSlack : 0.0, kPi))
      return false;
  }
  return true;
}

bool names_sample_points(const TableView& table, std::ptrdiff_t n) {
  const double count = static_cast<double>(n);
  for (int column = TOLVANE_EXACT_KEY1; column < TOLVANE_EXACT_COLUMNS; ++column) {
    const bool key = column <= TOLVANE_EXACT_KEY4;
    const bool median = column == TOLVANE_EXACT_MEDIAN1 || column == TOLVANE_EXACT_MEDIAN2;
    for (std::ptrdiff_t r = 0; r < table.rows; ++r)
      if (!point_number(table.at(column, r), count, !median, key)) return false;
  }
  return true;
}

}  // namespace

bool readable(const TableView& table, std::ptrdiff_t n) {
  return angles_in_order(table) && names_sample_points(table, n);
}

bool well_formed(const TableView& table, std::ptrdiff_t n) {
  const std::ptrdiff_t rows = table.rows;
  if (!angles_in_order(table)) return false;
  for (std::ptrdiff_t r = 0; r < rows; ++r) {
    const double c = table.at(TOLVANE_EXACT_COS, r), s = table.at(TOLVANE_EXACT_SIN, r);
    if (!within(s, 0.0, 1.0) || !within(c * c + s * s - 1.0, -kUnitSlack, kUnitSlack))
      return false;
  }
  for (std::ptrdiff_t r = 0; r < rows; ++r) {
    const double mad = table.at(TOLVANE_EXACT_MAD, r), scale = table.at(TOLVANE_EXACT_SCALE, r);
    if (!std::isfinite(table.at(TOLVANE_EXACT_MED, r)) || !std::isfinite(mad) ||
        !std::isfinite(scale) || !(mad >= 0.0) || (mad == 0.0) != (scale == 0.0))
      return false;
  }
  return names_sample_points(table, n);
}

bool is_table_of(const TableView& table, const sweep::Sample& sample) {
  if (!well_formed(table, sample.n) || table.rows < 2) return false;
  const std::ptrdiff_t last = table.rows - 1;
  auto cosine = [&](std::ptrdiff_t r) { return table.at(TOLVANE_EXACT_COS, r); };
  auto sine = [&](std::ptrdiff_t r) { return table.at(TOLVANE_EXACT_SIN, r); };
  // The ends of the half-turn, which no combination of points names.
  if (has_key(table, 0) || has_key(table, last) || cosine(0) != 1.0 || sine(0) != 0.0 ||
      cosine(last) != -1.0 || sine(last) != 0.0)
    return false;
  const double tolerance = kFormSlack * sample_magnitude(sample);
  for (std::ptrdiff_t r = 0; r <= last; ++r) {
    const RowVectors v = row_vectors(table, r, sample);
    const double kx = sweep::exact_x(v.key).estimate(), ky = sweep::exact_y(v.key).estimate();
    const double norm = std::sqrt(kx * kx + ky * ky);
    if (!within(std::atan2(sine(r), cosine(r)) - table.at(TOLVANE_EXACT_ANGLE, r),
                -kAngleSlack, kAngleSlack))
      return false;
    if (r > 0 && r < last &&
        (!has_key(table, r) || sweep::x_sign(v.key) <= 0 ||
         !within(cosine(r) + ky / norm, -kUnitSlack, kUnitSlack) ||
         !within(sine(r) - kx / norm, -kUnitSlack, kUnitSlack)))
      return false;
    const Forms f = forms_of(table, r, sample);
    if (!within(table.at(TOLVANE_EXACT_MED, r) - f.median_at(cosine(r), sine(r)), -tolerance,
                tolerance) ||
        !within(table.at(TOLVANE_EXACT_MAD, r) - f.mad_at(cosine(r), sine(r)), -tolerance,
                tolerance))
      return false;
    // Continuity: the arc of row r starts at the previous row's direction.
    if (r > 0 &&
        (!within(table.at(TOLVANE_EXACT_MED, r - 1) - f.median_at(cosine(r - 1), sine(r - 1)),
                 -tolerance, tolerance) ||
         !within(table.at(TOLVANE_EXACT_MAD, r - 1) - f.mad_at(cosine(r - 1), sine(r - 1)),
                 -tolerance, tolerance)))
      return false;
    // Where the MAD is within rounding of 0, whether it vanishes decides
    // between a finite and an infinite ratio: settled exactly.
    const double scale = table.at(TOLVANE_EXACT_SCALE, r), mad = table.at(TOLVANE_EXACT_MAD, r);
    if (!within(std::fabs(scale) - 4.0 * norm * mad, -kUnitSlack * std::fabs(scale),
                kUnitSlack * std::fabs(scale)))
      return false;
    if (mad <= tolerance &&
        (scale == 0.0) != sweep::exact_cross(v.key, v.four_mad).is_zero())
      return false;
  }
  return true;
}

bool is_exact_table_of(const TableView& table, const sweep::Sample& sample) {
  if (!well_formed(table, sample.n)) return false;
  // A sweep of another row count is no match: its rows are not written.
  std::vector<double> own;
  const std::ptrdiff_t rows = build_table(sample, 1, [&](std::ptrdiff_t count) -> double* {
    if (count != table.rows) return nullptr;
    own.resize(static_cast<std::size_t>(count) * TOLVANE_EXACT_COLUMNS);
    return own.data();
  });
  if (rows != table.rows) return false;
  for (int c = 0; c < TOLVANE_EXACT_COLUMNS; ++c)
    if (std::memcmp(own.data() + c * rows, table.column(c),
                    sizeof(double) * static_cast<std::size_t>(rows)) != 0)
      return false;
  return true;
}

}  // namespace tolvane::exact
