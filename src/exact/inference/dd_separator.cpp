#include "exact/inference/dd_separator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

namespace tolvane::inference {

namespace {

using Coefficients = std::array<double, kSeparatorDegrees>;

// Subsets of training points tried as candidates, at most, for a degree.
constexpr std::int64_t kMostCandidates = 20000;
// How far a candidate's defining points are put on their own side.
constexpr double kNudge = 0x1p-30;
// The logistic loss's scales, in units of the heights' spread: each
// refines the last one's minimum, the final one close to counting errors.
constexpr double kScales[] = {10.0, 40.0, 160.0};
// Simplex steps at each scale, for each coefficient.
constexpr int kSimplexSteps = 60;

// The training points in an orientation's frame: abscissa t and height h,
// and whether the point's class is the one above the curve.
struct Frame {
  const double* t;
  const double* h;
  std::vector<char> above;
  std::int32_t m;
  double spread;  // the largest height, 1 where all are 0
};

// 1/i for the Taylor series of e^r, so that its terms take no division.
constexpr double kReciprocals[] = {1.0,       1.0 / 2,  1.0 / 3,  1.0 / 4,
                                   1.0 / 5,   1.0 / 6,  1.0 / 7,  1.0 / 8,
                                   1.0 / 9,   1.0 / 10, 1.0 / 11};

// Where the logistic function is taken as 0 or 1 (e^-36 is below 2^-51).
constexpr double kSaturation = 36.0;

// e^z for -kSaturation <= z <= 0 from IEEE operations alone (no libm, whose
// last bits differ between platforms): z = k ln 2 + r, |r| <= ln 2 / 2,
// with ln 2 in Cody and Waite's two parts, e^r by its Taylor series to
// r^11 (within a relative 2^-47, ample for a loss).
double exp_nonpositive(double z) {
  const double k = std::floor(z * 1.4426950408889634 + 0.5);
  const double r = (z - k * 6.93147180369123816490e-01) - k * 1.90821492927058770002e-10;
  double sum = 1.0;
  for (int i = 10; i >= 0; --i) sum = 1.0 + sum * (r * kReciprocals[i]);
  return std::ldexp(sum, static_cast<int>(k));
}

double logistic(double z) {
  if (z >= kSaturation) return 1.0;
  if (z <= -kSaturation) return 0.0;
  if (z >= 0.0) return 1.0 / (1.0 + exp_nonpositive(-z));
  const double e = exp_nonpositive(z);
  return e / (1.0 + e);
}

// The training errors of r, counted up to `limit`.
std::int32_t errors(const Frame& frame, const Coefficients& a, std::int32_t limit) {
  std::int32_t count = 0;
  for (std::int32_t i = 0; i < frame.m && count < limit; ++i)
    if ((frame.h[i] > separator_height(a.data(), frame.t[i])) != (frame.above[i] != 0)) ++count;
  return count;
}

// The smoothed errors: each point's logistic of its signed height over
// the curve, positive on the wrong side.
double loss(const Frame& frame, const Coefficients& a, double scale) {
  double sum = 0.0;
  for (std::int32_t i = 0; i < frame.m; ++i) {
    const double over = frame.h[i] - separator_height(a.data(), frame.t[i]);
    sum += logistic((frame.above[i] ? -scale : scale) * over);
  }
  return sum;
}

// The polynomial of degree p through the points `at`, each nudged to its
// own side; false where their abscissae are not distinct and nonzero or
// the coefficients are not finite.
bool through(const Frame& frame, const std::int32_t* at, int p, Coefficients& a) {
  double rows[kSeparatorDegrees][kSeparatorDegrees + 1];
  for (int r = 0; r < p; ++r) {
    const double t = frame.t[at[r]];
    if (t == 0.0) return false;
    for (int s = 0; s < r; ++s)
      if (frame.t[at[s]] == t) return false;
    double power = 1.0;
    for (int c = 0; c < p; ++c) rows[r][c] = power *= t;
    rows[r][p] = frame.h[at[r]] + (frame.above[at[r]] ? -kNudge : kNudge);
  }
  // Gaussian elimination, the largest pivot (the first on ties)
  for (int c = 0; c < p; ++c) {
    int pivot = c;
    for (int r = c + 1; r < p; ++r)
      if (std::fabs(rows[r][c]) > std::fabs(rows[pivot][c])) pivot = r;
    if (rows[pivot][c] == 0.0) return false;
    if (pivot != c)
      for (int k = 0; k <= p; ++k) std::swap(rows[c][k], rows[pivot][k]);
    for (int r = c + 1; r < p; ++r) {
      const double factor = rows[r][c] / rows[c][c];
      for (int k = c; k <= p; ++k) rows[r][k] -= factor * rows[c][k];
    }
  }
  a.fill(0.0);
  for (int c = p - 1; c >= 0; --c) {
    double sum = rows[c][p];
    for (int k = c + 1; k < p; ++k) sum -= rows[c][k] * a[k];
    a[c] = sum / rows[c][c];
    if (!std::isfinite(a[c])) return false;
  }
  return true;
}

std::int64_t subsets(std::int64_t q, int p) {
  std::int64_t count = 1;
  for (int k = 0; k < p; ++k) count = count * (q - k) / (k + 1);
  return q < p ? 0 : count;
}

// The training points whose subsets are tried: all where they are few
// enough, otherwise the most that are, nearest the guide; in their order.
std::vector<std::int32_t> pool(const Frame& frame, int p, const Coefficients& guide) {
  std::vector<std::int32_t> points(frame.m);
  std::iota(points.begin(), points.end(), 0);
  if (subsets(frame.m, p) <= kMostCandidates) return points;
  std::vector<double> distance(frame.m);
  for (std::int32_t i = 0; i < frame.m; ++i)
    distance[i] = std::fabs(frame.h[i] - separator_height(guide.data(), frame.t[i]));
  std::sort(points.begin(), points.end(), [&](std::int32_t a, std::int32_t b) {
    return distance[a] < distance[b] || (distance[a] == distance[b] && a < b);
  });
  std::int32_t q = p;
  while (subsets(q + 1, p) <= kMostCandidates) ++q;
  points.resize(q);
  std::sort(points.begin(), points.end());
  return points;
}

// Nelder and Mead's simplex on the first p coefficients, from `start`
// with steps `step[k]`: reflection 1, expansion 2, contractions and the
// shrink 1/2, the vertices ordered by their loss (by their place on ties).
Coefficients simplex(const Frame& frame, int p, const Coefficients& start,
                     const Coefficients& step, double scale) {
  std::array<Coefficients, kSeparatorDegrees + 1> x;
  std::array<double, kSeparatorDegrees + 1> f;
  for (int v = 0; v <= p; ++v) {
    x[v] = start;
    if (v > 0) x[v][v - 1] += step[v - 1];
    f[v] = loss(frame, x[v], scale);
  }
  auto along = [&](const Coefficients& from, const Coefficients& to, double by) {
    Coefficients out = from;
    for (int k = 0; k < p; ++k) out[k] = from[k] + by * (to[k] - from[k]);
    return out;
  };
  for (int iteration = 0; iteration < kSimplexSteps * p; ++iteration) {
    std::array<int, kSeparatorDegrees + 1> order;
    std::iota(order.begin(), order.begin() + p + 1, 0);
    std::stable_sort(order.begin(), order.begin() + p + 1,
                     [&](int a, int b) { return f[a] < f[b]; });
    const int best = order[0], worst = order[p], next = order[p - 1];
    Coefficients centre{};
    for (int v = 0; v < p; ++v)
      for (int k = 0; k < p; ++k) centre[k] += x[order[v]][k];
    for (int k = 0; k < p; ++k) centre[k] /= p;
    const Coefficients reflected = along(centre, x[worst], -1.0);
    const double fr = loss(frame, reflected, scale);
    if (fr < f[best]) {
      const Coefficients expanded = along(centre, x[worst], -2.0);
      const double fe = loss(frame, expanded, scale);
      x[worst] = fe < fr ? expanded : reflected;
      f[worst] = fe < fr ? fe : fr;
      continue;
    }
    if (fr < f[next]) {
      x[worst] = reflected;
      f[worst] = fr;
      continue;
    }
    const bool outside = fr < f[worst];
    const Coefficients contracted = along(centre, outside ? reflected : x[worst], 0.5);
    const double fc = loss(frame, contracted, scale);
    if (outside ? fc <= fr : fc < f[worst]) {
      x[worst] = contracted;
      f[worst] = fc;
      continue;
    }
    for (int v = 0; v <= p; ++v) {
      if (v == best) continue;
      x[v] = along(x[best], x[v], 0.5);
      f[v] = loss(frame, x[v], scale);
    }
  }
  int best = 0;
  for (int v = 1; v <= p; ++v)
    if (f[v] < f[best]) best = v;
  return x[best];
}

// The candidate refined by the logistic loss at the growing scales.
Coefficients refine(const Frame& frame, int p, Coefficients a) {
  Coefficients step{};
  double power = 1.0;
  for (int k = 0; k < p; ++k) {
    // a change of a tenth of the spread in height at t = spread
    step[k] = 0.1 / power;
    power *= frame.spread;
  }
  for (double scale : kScales) a = simplex(frame, p, a, step, scale / frame.spread);
  return a;
}

// The separators of every degree in one orientation, and their errors.
void fit_frame(const Frame& frame, Coefficients* fitted, std::int32_t* counted) {
  Coefficients guide{1.0, 0.0, 0.0};  // the diagonal
  for (int p = 1; p <= kSeparatorDegrees; ++p) {
    Coefficients best = guide;
    std::int32_t fewest = errors(frame, best, frame.m + 1);
    const std::vector<std::int32_t> points = pool(frame, p, guide);
    const std::int32_t q = static_cast<std::int32_t>(points.size());
    std::array<std::int32_t, kSeparatorDegrees> pick{}, at{};
    for (int k = 0; k < p; ++k) pick[k] = k;
    while (q >= p && fewest > 0) {
      for (int k = 0; k < p; ++k) at[k] = points[pick[k]];
      Coefficients a;
      if (through(frame, at.data(), p, a)) {
        const std::int32_t count = errors(frame, a, fewest);
        if (count < fewest) {
          best = a;
          fewest = count;
        }
      }
      int k = p - 1;
      while (k >= 0 && pick[k] == q - p + k) --k;
      if (k < 0) break;
      ++pick[k];
      for (int j = k + 1; j < p; ++j) pick[j] = pick[j - 1] + 1;
    }
    const Coefficients refined = refine(frame, p, best);
    const std::int32_t count = errors(frame, refined, frame.m + 1);
    if (count <= fewest) {
      best = refined;
      fewest = count;
    }
    fitted[p - 1] = best;
    counted[p - 1] = fewest;
    guide = best;
  }
}

Frame frame_of(const double* t, const double* h, const char* second, bool mirrored,
               std::int32_t m) {
  Frame frame{t, h, std::vector<char>(m), m, 0.0};
  for (std::int32_t i = 0; i < m; ++i) {
    frame.above[i] = mirrored ? !second[i] : second[i] != 0;
    frame.spread = std::max(frame.spread, h[i]);
  }
  if (!(frame.spread > 0.0)) frame.spread = 1.0;
  return frame;
}

}  // namespace

double separator_height(const double* coefficients, double t) {
  return t * (coefficients[0] + t * (coefficients[1] + t * coefficients[2]));
}

bool separator_second(const Separator& separator, double u, double v) {
  if (separator.mirrored) return !(u > separator_height(separator.coefficients, v));
  return v > separator_height(separator.coefficients, u);
}

void fit_separators(const double* u, const double* v, const char* second, std::int32_t m,
                    Separator* fitted) {
  Coefficients plain[kSeparatorDegrees], mirrored[kSeparatorDegrees];
  std::int32_t plain_errors[kSeparatorDegrees], mirrored_errors[kSeparatorDegrees];
  fit_frame(frame_of(u, v, second, false, m), plain, plain_errors);
  fit_frame(frame_of(v, u, second, true, m), mirrored, mirrored_errors);
  for (int d = 0; d < kSeparatorDegrees; ++d) {
    const bool mirror = mirrored_errors[d] < plain_errors[d];
    const Coefficients& a = mirror ? mirrored[d] : plain[d];
    std::copy(a.begin(), a.end(), fitted[d].coefficients);
    fitted[d].mirrored = mirror;
  }
}

}  // namespace tolvane::inference
