// Two-sample tests on the exact depth, with their permutation
// distribution: Liu and Singh's (1993) quality index Q, the Wilcoxon rank
// sum of the depths in the pooled sample, and the comparison of the two
// samples' scale curves (Liu, Parelius and Singh 1999).  All are small
// when the second sample is the more outlying one (shifted, or of larger
// scale).
#ifndef TOLVANE_EXACT_INFERENCE_RANK_TESTS_H
#define TOLVANE_EXACT_INFERENCE_RANK_TESTS_H

#include <cstddef>
#include <cstdint>

namespace tolvane::inference {

enum class RankStatistic { quality_index = 1, pooled_wilcoxon = 2, scale_curve = 3 };

// The coverages of the scale curve's grid, k / 20 for k = 1..20: the
// scale-curve statistic is log(A1 / A2), with Ai the mean over the grid of
// the areas of sample i's depth regions that hold those shares of it (the
// area under its scale curve; +infinity where a share needs points of
// depth 0); 0 where both are 0 or both infinite.
inline constexpr int kScaleCurveSteps = 20;

struct RankTest {
  std::int32_t status = 0;  // TOLVANE_EXACT_OK or a fit's status
  double statistic = 0.0;
  double pvalue = 0.0;
  std::int64_t splits = 0;  // the splits of the pooled sample counted
  bool exact = false;       // every split, not a Monte Carlo draw of them
};

// The test of the pooled sample (x[i], y[i]), i < n, whose first m points
// are the first sample.  Over all C(n, m) splits where they number at most
// `permutations`, otherwise over the observed split and `permutations`
// splits drawn from stream 0 of `seed` (without replacement).  The
// p-value is the share of splits whose statistic is at most the observed
// one, compared exactly (Q and the rank sum as whole numbers of counts or
// half-ranks).  The splits' fits run one a task on up to `threads`
// threads, which change no bit.  Throws std::bad_alloc.
RankTest rank_test(const double* x, const double* y, std::int32_t n, std::int32_t m,
                   RankStatistic statistic, std::int32_t permutations, std::uint64_t seed,
                   int threads);

}  // namespace tolvane::inference

#endif
