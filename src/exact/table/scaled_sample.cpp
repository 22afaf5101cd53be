#include "exact/table/scaled_sample.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "tolvane_exact.h"

namespace tolvane::exact {
namespace {

// A point coordinate p of the scaled frame times a sum of sample
// coordinates: its last bit, at least 2^(ilogb(p) - 52), times the sample's,
// at least 2^(F - 52), is a double when ilogb(p) >= -970 - F; the product
// stays below 2^(ilogb(p) + E + 8), far from overflow while
// ilogb(p) + E <= 1014.  Both with margin.
constexpr int kPointBottom = -960;
constexpr int kPointTop = 1000;

}  // namespace

std::int32_t status_of(Scaling scaling) {
  switch (scaling) {
    case Scaling::in_range: return TOLVANE_EXACT_OK;
    case Scaling::not_finite: return TOLVANE_EXACT_BAD_VALUE;
    case Scaling::out_of_range: return TOLVANE_EXACT_BAD_RANGE;
  }
  return TOLVANE_EXACT_BAD_VALUE;
}

sweep::SplitDirection split_in_range(const sweep::SplitDirection& u) {
  const double large = std::max(std::fabs(u.x), u.y), small = std::min(std::fabs(u.x), u.y);
  const int high = std::ilogb(large);
  if (small == 0.0) return {u.x, std::ldexp(u.y, -high)};  // u.x = +-0 stays
  const int low = std::ilogb(small);
  const int shift = std::max(-high, kBottomExponent - low);
  if (high + shift <= kTopExponent) return {std::ldexp(u.x, shift), std::ldexp(u.y, shift)};
  const double top = std::ldexp(1.0, kTopExponent), bottom = std::ldexp(1.0, kBottomExponent);
  if (std::fabs(u.x) < u.y) return {std::copysign(bottom, u.x), top};
  return {std::copysign(top, u.x), bottom};
}

ScaledSample::ScaledSample(const double* x, const double* y, std::ptrdiff_t n, Frame frame)
    : sample_{x, y, n} {
  // ilogb grows with |v|: the exponents of the largest and the smallest
  // nonzero magnitude are the extremes.
  constexpr double kLargest = std::numeric_limits<double>::max();
  double top = 0.0, bottom = std::numeric_limits<double>::infinity();
  bool finite = true;
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    for (const double v : {x[i], y[i]}) {
      const double size = std::fabs(v);
      finite = finite & (size <= kLargest);
      top = std::max(top, size);
      if (size != 0.0) bottom = std::min(bottom, size);
    }
  }
  if (!finite) {
    scaling_ = Scaling::not_finite;
    return;
  }
  const bool any = top != 0.0;
  const int largest = any ? std::ilogb(top) : 0, smallest = any ? std::ilogb(bottom) : 0;
  // The exponents e that bring the sample into range form an interval.
  const int low = std::max(kBottomExponent - smallest, kMadExponent - 2 * smallest + largest);
  const int high = kTopExponent - largest;
  if (low > high) {
    scaling_ = Scaling::out_of_range;
    return;
  }
  const bool as_given = frame == Frame::table && low <= 0 && 0 <= high;
  exponent_ = as_given ? 0 : std::clamp(-largest, low, high);
  largest_ = largest + exponent_;
  smallest_ = smallest + exponent_;
  if (exponent_ == 0) return;
  x_.resize(n);
  y_.resize(n);
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    x_[i] = std::ldexp(x[i], exponent_);
    y_[i] = std::ldexp(y[i], exponent_);
  }
  sample_ = sweep::Sample{x_.data(), y_.data(), n};
}

ScaledSample::Point ScaledSample::Range::scale_point(double px, double py, double& sx,
                                                     double& sy) const {
  if (std::isnan(px) || std::isnan(py)) return Point::not_a_number;
  if (std::isinf(px) || std::isinf(py)) return Point::infinite;
  sx = std::ldexp(px, exponent);
  sy = std::ldexp(py, exponent);
  const int bottom = std::max(-1022, kPointBottom - smallest);
  const int top = kPointTop - largest;
  for (const auto& [given, v] : {std::pair{px, sx}, std::pair{py, sy}}) {
    if (given == 0.0) continue;
    if (v == 0.0 || !std::isfinite(v)) return Point::out_of_range;
    const int e = std::ilogb(v);
    if (e < bottom || e > top) return Point::out_of_range;
  }
  return Point::in_range;
}

}  // namespace tolvane::exact
