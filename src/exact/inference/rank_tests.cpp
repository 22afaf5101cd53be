#include "exact/inference/rank_tests.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "exact/inference/draws.h"
#include "exact/inference/resample_fit.h"
#include "exact/parallel.h"
#include "tolvane_exact.h"

namespace tolvane::inference {

namespace {

// Binomial coefficients, saturating: the split counts compared with a
// number of permutations (an int32) need no more.
constexpr std::uint64_t kSaturated = std::uint64_t{1} << 62;

std::uint64_t choose(std::int64_t a, std::int64_t b) {
  if (b < 0 || b > a) return 0;
  b = std::min(b, a - b);
  std::uint64_t value = 1;
  for (std::int64_t k = 1; k <= b; ++k) {
    // value * (a - b + k) / k is exact: it is C(a - b + k, k)
    const std::uint64_t factor = static_cast<std::uint64_t>(a - b + k);
    if (value > kSaturated / factor) return kSaturated;
    value = value * factor / static_cast<std::uint64_t>(k);
  }
  return value;
}

// Split `rank` (from 0) of the m-subsets of 1..n in lexicographic order.
void unrank_split(std::uint64_t rank, std::int32_t n, std::int32_t m, std::int32_t* out) {
  std::int32_t next = 1;
  for (std::int32_t k = 0; k < m; ++k) {
    for (;; ++next) {
      const std::uint64_t after = choose(n - next, m - 1 - k);
      if (rank < after) break;
      rank -= after;
    }
    out[k] = next++;
  }
}

// Mid-ranks of the values, doubled so that they are whole numbers.
std::vector<std::int64_t> doubled_midranks(const std::vector<double>& values) {
  const std::size_t n = values.size();
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
  std::vector<std::int64_t> ranks(n);
  for (std::size_t start = 0; start < n;) {
    std::size_t end = start + 1;
    while (end < n && values[order[end]] == values[order[start]]) ++end;
    // ranks start + 1 .. end share their mean (start + 1 + end) / 2
    for (std::size_t k = start; k < end; ++k)
      ranks[order[k]] = static_cast<std::int64_t>(start + 1 + end);
    start = end;
  }
  return ranks;
}

// The mean area of a sample's depth regions over the scale curve's grid.
std::int32_t mean_area(const ResampleFit& fit, double& mean) {
  std::vector<double> coverage(kScaleCurveSteps), area(kScaleCurveSteps);
  for (int k = 0; k < kScaleCurveSteps; ++k)
    coverage[k] = static_cast<double>(k + 1) / kScaleCurveSteps;
  const std::int32_t status = fit.coverage_areas(coverage, area.data());
  double total = 0.0;
  for (double a : area) total += a;
  mean = total / kScaleCurveSteps;
  return status;
}

// The statistic of one split: for Q, the count of pairs (i in the first
// sample, j in the second) with D(x_i) <= D(x_j), depths against the first
// sample's fit; for the rank sum, twice the sum of the second sample's
// mid-ranks (both whole numbers, exact in a double); for the scale curves,
// the log ratio of their mean areas.  `first` flags the first sample's
// points.
class SplitStatistic {
 public:
  SplitStatistic(const double* x, const double* y, std::int32_t n, RankStatistic statistic)
      : x_(x), y_(y), n_(n), statistic_(statistic) {
    if (statistic_ == RankStatistic::pooled_wilcoxon) {
      std::vector<std::int32_t> all(n);
      std::iota(all.begin(), all.end(), 1);
      const ResampleFit pooled(x, y, all.data(), n);
      status_ = pooled.status();
      if (status_ != TOLVANE_EXACT_OK) return;
      std::vector<double> depth(n);
      status_ = pooled.rate(x, y, n, depth.data());
      if (status_ != TOLVANE_EXACT_OK) return;
      ranks_ = doubled_midranks(depth);
    }
  }

  std::int32_t status() const { return status_; }

  // The statistic of the split whose first sample is `members` (m indices
  // from 1); false, with `status`, where its fit fails.
  bool of(const std::int32_t* members, std::int32_t m, double& value,
          std::int32_t& status) const {
    std::vector<char> first(n_, 0);
    for (std::int32_t k = 0; k < m; ++k) first[members[k] - 1] = 1;
    if (statistic_ == RankStatistic::pooled_wilcoxon) {
      std::int64_t sum = 0;
      for (std::int32_t i = 0; i < n_; ++i)
        if (!first[i]) sum += ranks_[i];
      value = static_cast<double>(sum);
      return true;
    }
    if (statistic_ == RankStatistic::scale_curve) return scale_ratio(first, value, status);
    const ResampleFit fit(x_, y_, members, m);
    status = fit.status();
    if (status != TOLVANE_EXACT_OK) return false;
    std::vector<double> depth(n_);
    status = fit.rate(x_, y_, n_, depth.data());
    if (status != TOLVANE_EXACT_OK) return false;
    std::vector<double> reference;
    for (std::int32_t i = 0; i < n_; ++i)
      if (first[i]) reference.push_back(depth[i]);
    std::sort(reference.begin(), reference.end());
    std::int64_t pairs = 0;
    for (std::int32_t j = 0; j < n_; ++j)
      if (!first[j])
        pairs += std::upper_bound(reference.begin(), reference.end(), depth[j]) -
                 reference.begin();
    value = static_cast<double>(pairs);
    return true;
  }

  // The statistic's value from what `of` gives.
  double scaled(double value, std::int32_t m) const {
    if (statistic_ == RankStatistic::pooled_wilcoxon) return 0.5 * value;
    if (statistic_ == RankStatistic::scale_curve) return value;
    return value / (static_cast<double>(m) * static_cast<double>(n_ - m));
  }

 private:
  bool scale_ratio(const std::vector<char>& first, double& value, std::int32_t& status) const {
    std::vector<std::int32_t> sides[2];
    for (std::int32_t i = 0; i < n_; ++i) sides[first[i] ? 0 : 1].push_back(i + 1);
    double mean[2];
    for (int s = 0; s < 2; ++s) {
      const ResampleFit fit(x_, y_, sides[s].data(), static_cast<std::ptrdiff_t>(sides[s].size()));
      status = fit.status();
      if (status == TOLVANE_EXACT_OK) status = mean_area(fit, mean[s]);
      if (status != TOLVANE_EXACT_OK) return false;
    }
    // Both curves 0 (both samples on a line) or both infinite: no
    // difference in scale to tell.
    value = mean[0] == mean[1] ? 0.0 : std::log(mean[0]) - std::log(mean[1]);
    return true;
  }

  const double* x_;
  const double* y_;
  std::int32_t n_;
  RankStatistic statistic_;
  std::int32_t status_ = TOLVANE_EXACT_OK;
  std::vector<std::int64_t> ranks_;
};

}  // namespace

RankTest rank_test(const double* x, const double* y, std::int32_t n, std::int32_t m,
                   RankStatistic statistic, std::int32_t permutations, std::uint64_t seed,
                   int threads) {
  RankTest test;
  const SplitStatistic split(x, y, n, statistic);
  test.status = split.status();
  if (test.status != TOLVANE_EXACT_OK) return test;
  std::vector<std::int32_t> observed(m);
  std::iota(observed.begin(), observed.end(), 1);
  double reference = 0.0;
  if (!split.of(observed.data(), m, reference, test.status)) return test;
  const std::uint64_t all = choose(n, m);
  test.exact = all <= static_cast<std::uint64_t>(permutations);
  const std::int64_t count = test.exact ? static_cast<std::int64_t>(all) : permutations;
  std::vector<std::int32_t> drawn;
  if (!test.exact) {
    drawn.resize(static_cast<std::size_t>(count) * m);
    draw_indices(seed, n, m, count, false, drawn.data());
  }
  std::vector<char> at_most(count, 0);
  std::vector<std::int32_t> verdicts(count, TOLVANE_EXACT_OK);
  run_parallel(count, threads, [&](std::ptrdiff_t s) {
    std::vector<std::int32_t> members(m);
    if (test.exact)
      unrank_split(static_cast<std::uint64_t>(s), n, m, members.data());
    else
      std::copy_n(drawn.begin() + s * m, m, members.begin());
    double value = 0.0;
    if (split.of(members.data(), m, value, verdicts[s])) at_most[s] = value <= reference;
  });
  for (std::int32_t verdict : verdicts)
    if (verdict != TOLVANE_EXACT_OK) {
      test.status = verdict;
      return test;
    }
  const std::int64_t below = std::count(at_most.begin(), at_most.end(), 1);
  test.statistic = split.scaled(reference, m);
  // A Monte Carlo p-value counts the observed split among the draws, so
  // that it is never 0 (Davison and Hinkley 1997, 4.2).
  test.pvalue = test.exact ? static_cast<double>(below) / static_cast<double>(count)
                           : static_cast<double>(below + 1) / static_cast<double>(count + 1);
  test.splits = test.exact ? count : count + 1;
  return test;
}

}  // namespace tolvane::inference
