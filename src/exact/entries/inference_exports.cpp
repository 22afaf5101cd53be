// The C entry points of the work that fits many small samples: the
// library's own draws of resamples, the fits of resamples by their
// indices, the bootstrap of the Stahel-Donoho estimate, the depth rank
// tests and DD-classification.  They check the
// arguments and call the core, inside the guard.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "exact/entries/guard.h"
#include "exact/entries/mad_option.h"
#include "exact/inference/dd_classifier.h"
#include "exact/inference/dd_polynomial.h"
#include "exact/inference/draws.h"
#include "exact/inference/rank_tests.h"
#include "exact/inference/resample_fit.h"
#include "exact/inference/stahel_donoho_bootstrap.h"
#include "exact/parallel.h"
#include "tolvane_exact.h"

namespace {

using tolvane::exact_boundary::guarded;

// Whether every class from 1 to K has a point and no point another class.
bool classes_valid(const int32_t* classes, int32_t n, int32_t k) {
  // One flag a class. The range test in the loop comes before the write, so a label of 0 or k + 1
  // returns false and does not index outside `seen`.
  std::vector<char> seen(k, 0);
  for (int32_t i = 0; i < n; ++i) {
    if (classes[i] < 1 || classes[i] > k) return false;
    seen[classes[i] - 1] = 1;
  }
  // Counts the classes seen, not the points: with k = 3 and labels 1, 3, 3 the count is 2, so the
  // empty class 2 makes the result false.
  return std::count(seen.begin(), seen.end(), 1) == k;
}

// The first status of `verdicts` that is not OK, in their order, so that
// the call's status does not depend on the threads.
std::int32_t first_failure(const std::vector<std::int32_t>& verdicts) {
  // Goes by position, not by time: if resamples 2 and 5 both fail, the status of 2 is returned
  // even where 5 finished first.
  for (std::int32_t verdict : verdicts)
    if (verdict != TOLVANE_EXACT_OK) return verdict;
  return TOLVANE_EXACT_OK;
}

// The separators of a call's arrays: `pairs` of them, coefficients three
// a separator; false where a coefficient is not finite or a mirror flag
// not 0 or 1.
bool separators_of(const double* coefficients, const int32_t* mirrored, int32_t pairs,
                   std::vector<tolvane::inference::Separator>& separators) {
  using tolvane::inference::kSeparatorDegrees;
  // Sized up front, so after a false return the vector holds separators that are partly filled and
  // must not be used.
  separators.resize(pairs);
  for (int32_t p = 0; p < pairs; ++p) {
    // The flag is held to 0 or 1 so that a stray value is reported and not read as true.
    if (mirrored[p] != 0 && mirrored[p] != 1) return false;
    separators[p].mirrored = mirrored[p] == 1;
    for (int32_t k = 0; k < kSeparatorDegrees; ++k) {
      // The coefficients of a separator lie together: separator p starts at p * kSeparatorDegrees.
      // The caller's pairs_fit test keeps this product within int32.
      const double a = coefficients[p * kSeparatorDegrees + k];
      if (!std::isfinite(a)) return false;
      separators[p].coefficients[k] = a;
    }
  }
  return true;
}

// Whether K classes' pairs, `per_pair` values each, fit in int32 arrays.
bool pairs_fit(int32_t k, int32_t per_pair) {
  // k is widened before the product, since k * (k - 1) passes int32 from k = 46342 on. The
  // division by 2 is exact because one of two neighbouring numbers is even: 4 classes give 4 * 3 /
  // 2 = 6 pairs, and at 3 values each 18.
  return static_cast<int64_t>(k) * (k - 1) / 2 * per_pair <= std::numeric_limits<int32_t>::max();
}

// The seed's 32 bits, as the hosts give them, widened without a sign.
std::uint64_t seed_bits(std::int32_t seed) { return static_cast<std::uint32_t>(seed); }

}  // namespace

extern "C" {

void tolvane_exact_draws(const int32_t* n, const int32_t* size, const int32_t* replicates,
                         const int32_t* replace, const int32_t* seed, int32_t* indices,
                         int32_t* status) {
  guarded(status, [&]() -> std::int32_t {
    // Drawing without replacement cannot give more than n different indices, so size > n is
    // refused there and allowed with replacement. The product is taken in 64 bits because
    // `indices` holds size * replicates values; 50000 * 50000 would already overflow int32.
    if (*n < 1 || *size < 0 || *replicates < 0 || (*replace == 0 && *size > *n) ||
        static_cast<int64_t>(*size) * *replicates > std::numeric_limits<int32_t>::max())
      return TOLVANE_EXACT_BAD_SIZE;
    tolvane::inference::draw_indices(seed_bits(*seed), *n, *size, *replicates, *replace != 0,
                                     indices);
    return TOLVANE_EXACT_OK;
  });
}

// Fits many resamples that may differ in size, given as one run of indices from 1 into x and y.
// The points px, py are rated against each, and the medians are added on request.
void tolvane_exact_resamples(const double* x, const double* y, const int32_t* n, const int32_t* mad,
                             const int32_t* indices, const int32_t* sizes, const int32_t* resamples,
                             const double* px, const double* py, const int32_t* count,
                             const int32_t* medians, const int32_t* threads, double* depth,
                             double* median, int32_t* status) {
  guarded(status, [&]() -> std::int32_t {
    if (*n < 1 || *resamples < 0 || *count < 0 || *threads < 1) return TOLVANE_EXACT_BAD_SIZE;
    tolvane::sweep::Mad rule = tolvane::sweep::Mad::median;
    // The rule is read once, before the parallel part, and shared by the resamples.
    const std::int32_t named = tolvane::exact_boundary::read_mad(*mad, *n, 1, rule);
    if (named != TOLVANE_EXACT_OK) return named;
    // Running sums of the sizes, with one entry more than there are resamples: sizes 3, 5, 2 give
    // starts 0, 3, 8, 10. The last entry is the total number of indices, and with no resamples the
    // single 0 makes the next check empty.
    std::vector<std::ptrdiff_t> starts(*resamples + 1, 0);
    for (int32_t r = 0; r < *resamples; ++r) {
      if (sizes[r] < 1) return TOLVANE_EXACT_BAD_SIZE;
      starts[r + 1] = starts[r] + sizes[r];
    }
    // The indices are checked here, before any thread starts, as the fits use them to reach into x
    // and y.
    for (std::ptrdiff_t k = 0; k < starts[*resamples]; ++k)
      if (indices[k] < 1 || indices[k] > *n) return TOLVANE_EXACT_BAD_SIZE;
    // A slot for each resample lets the threads record their results without sharing a variable.
    std::vector<int32_t> verdicts(*resamples, TOLVANE_EXACT_OK);
    // The threads write to separate places, set by r alone: with 100 points, resample 3 fills
    // depth[300] to depth[399] and median[6] and median[7]. A failed step skips the later steps of
    // its own resample while the others go on, so a failed call may leave some results written.
    tolvane::run_parallel(*resamples, *threads, [&](std::ptrdiff_t r) {
      const tolvane::inference::ResampleFit fit(x, y, indices + starts[r], sizes[r], rule);
      verdicts[r] = fit.status();
      if (verdicts[r] == TOLVANE_EXACT_OK)
        verdicts[r] = fit.rate(px, py, *count, depth + r * *count);
      if (verdicts[r] == TOLVANE_EXACT_OK && *medians != 0)
        verdicts[r] = fit.median(median + 2 * r);
    });
    return first_failure(verdicts);
  });
}

// Estimates centre and scatter for resamples of one common size, then turns the spread of the
// scatter's entries into percentile intervals. Unlike tolvane_exact_resamples it needs at least
// one resample, as an interval of no values means nothing.
void tolvane_exact_sd_resamples(const double* x, const double* y, const int32_t* n,
                                const int32_t* mad, const int32_t* indices, const int32_t* size,
                                const int32_t* resamples, const int32_t* weight, const double* tune,
                                const double* k, const double* level, const int32_t* threads,
                                double* center, double* scatter, double* intervals,
                                int32_t* status) {
  guarded(status, [&]() -> std::int32_t {
    // The product is limited to int32 because it is the length of `indices`.
    if (*n < 1 || *size < 1 || *resamples < 1 || *threads < 1 ||
        static_cast<int64_t>(*size) * *resamples > std::numeric_limits<int32_t>::max())
      return TOLVANE_EXACT_BAD_SIZE;
    for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(*size) * *resamples; ++i)
      if (indices[i] < 1 || indices[i] > *n) return TOLVANE_EXACT_BAD_SIZE;
    const bool sde = *weight == TOLVANE_EXACT_WEIGHT_SDE;
    // The ranges are written as negated conditions so that NaN is refused too: NaN > 0.0 is false
    // and its negation true, whereas a test of *tune <= 0.0 would let it through. The bounds 0 and
    // 1 themselves are excluded.
    if ((!sde && *weight != TOLVANE_EXACT_WEIGHT_DEPTH) || !(*tune > 0.0 && *tune < 1.0) ||
        !(*k > 0.0 && std::isfinite(*k)) || !(*level > 0.0 && *level < 1.0))
      return TOLVANE_EXACT_BAD_VALUE;
    tolvane::sweep::Mad rule = tolvane::sweep::Mad::median;
    // Read with the resample's size and not with *n, since it is samples of *size points that the
    // rule is applied to.
    const std::int32_t named = tolvane::exact_boundary::read_mad(*mad, *size, 4, rule);
    if (named != TOLVANE_EXACT_OK) return named;
    const tolvane::inference::WeightChoice choice{
        sde ? tolvane::estimators::Weight::sde : tolvane::estimators::Weight::depth, *tune, *k,
        rule};
    // Must succeed before the intervals are formed, since they are read from the scatter it
    // writes.
    const std::int32_t fitted = tolvane::inference::stahel_donoho_resamples(
        x, y, indices, *size, *resamples, choice, *threads, center, scatter);
    if (fitted != TOLVANE_EXACT_OK) return fitted;
    std::vector<double> entry(*resamples);
    // The scatter lies with three entries a resample, so one entry is gathered over the resamples
    // with a stride of 3. For e = 1 that is scatter[1], scatter[4], scatter[7] and so on, and its
    // interval goes to intervals[2] and intervals[3].
    for (int e = 0; e < 3; ++e) {
      for (int32_t r = 0; r < *resamples; ++r) entry[r] = scatter[3 * r + e];
      tolvane::inference::percentile_interval(entry, *level, intervals + 2 * e,
                                              intervals + 2 * e + 1);
    }
    return TOLVANE_EXACT_OK;
  });
}

void tolvane_exact_rank_test(const double* x, const double* y, const int32_t* n,
                             const int32_t* m, const int32_t* statistic,
                             const int32_t* permutations, const int32_t* seed,
                             const int32_t* threads, double* observed, double* pvalue,
                             int32_t* splits, int32_t* exact, int32_t* status) {
  guarded(status, [&]() -> std::int32_t {
    // m must leave at least one point on either side of the split of the n points. The largest
    // int32 is refused as a number of permutations, which keeps permutations + 1 within int32.
    if (*m < 1 || *m >= *n || *permutations < 1 ||
        *permutations == std::numeric_limits<int32_t>::max() || *threads < 1)
      return TOLVANE_EXACT_BAD_SIZE;
    // The number is cast straight to the enumeration below, so its range has to be settled here.
    if (*statistic < 1 || *statistic > 3) return TOLVANE_EXACT_BAD_VALUE;
    const tolvane::inference::RankTest test = tolvane::inference::rank_test(
        x, y, *n, *m, static_cast<tolvane::inference::RankStatistic>(*statistic),
        *permutations, seed_bits(*seed), *threads);
    // The outputs are written only after this test; a test that failed leaves them as they were.
    if (test.status != TOLVANE_EXACT_OK) return test.status;
    *observed = test.statistic;
    *pvalue = test.pvalue;
    *splits = static_cast<int32_t>(test.splits);
    *exact = test.exact ? 1 : 0;
    return TOLVANE_EXACT_OK;
  });
}

void tolvane_exact_dd_cv(const double* x, const double* y, const int32_t* n,
                         const int32_t* classes, const int32_t* classes_count,
                         const int32_t* fold_count, const int32_t* seed, const int32_t* k_most,
                         const int32_t* threads, int32_t* folds, int32_t* predicted,
                         int32_t* status) {
  guarded(status, [&]() -> std::int32_t {
    // A single fold would leave no points to train on, while 0 asks for one fold a point. *k_most
    // < *n is settled before *k_most + 1 is formed, so the sum cannot overflow, and the product is
    // taken in 64 bits.
    if (*n < 1 || *classes_count < 1 || *fold_count < 0 || *fold_count == 1 ||
        *fold_count > *n || *k_most < 0 || *k_most >= *n ||
        static_cast<int64_t>(*n) * (*k_most + 1) > std::numeric_limits<int32_t>::max() ||
        *threads < 1)
      return TOLVANE_EXACT_BAD_SIZE;
    if (!classes_valid(classes, *n, *classes_count)) return TOLVANE_EXACT_BAD_VALUE;
    // Writes the fold of each point into the caller's array, which the validation then reads, so
    // this call must come first. The same seed is used whatever the number of threads.
    tolvane::inference::deal_folds(*n, *fold_count, seed_bits(*seed), folds);
    const tolvane::inference::LabelledSample sample{x, y, *n, classes, *classes_count};
    // The 0 that asks for a fold a point is turned into *n here: 40 points with a fold count of 0
    // are validated in 40 folds.
    return tolvane::inference::cross_validate(
        sample, folds, *fold_count == 0 ? *n : *fold_count, *k_most, *threads, predicted);
  });
}

// Classifies new points from their depths in the classes. The depths are written to `depth` and
// then read back by the rule, so the array is both a result and an input.
void tolvane_exact_dd_predict(const double* x, const double* y, const int32_t* n,
                              const int32_t* classes, const int32_t* classes_count,
                              const double* px, const double* py, const int32_t* count,
                              const int32_t* k, const int32_t* threads, double* depth,
                              int32_t* predicted, int32_t* status) {
  guarded(status, [&]() -> std::int32_t {
    if (*n < 1 || *classes_count < 1 || *count < 0 || *k < 0 || *threads < 1)
      return TOLVANE_EXACT_BAD_SIZE;
    if (!classes_valid(classes, *n, *classes_count)) return TOLVANE_EXACT_BAD_VALUE;
    const tolvane::inference::LabelledSample sample{x, y, *n, classes, *classes_count};
    std::vector<double> training;
    const std::vector<char> member(*n, 1);
    // The training points' own depths are needed only for k above 0, so k = 0 saves that work and
    // leaves `training` empty. Otherwise it holds a value for each class and point, 3 * 200 = 600
    // for 3 classes of 200 points in all.
    if (*k > 0) {
      training.resize(static_cast<std::size_t>(*classes_count) * *n);
      const std::int32_t rated =
          tolvane::inference::class_depths(sample, nullptr, x, y, *n, *threads, training.data());
      if (rated != TOLVANE_EXACT_OK) return rated;
    }
    const std::int32_t rated =
        tolvane::inference::class_depths(sample, nullptr, px, py, *count, *threads, depth);
    if (rated != TOLVANE_EXACT_OK) return rated;
    // The flags in `member` are all 1, so the whole sample counts as training here.
    tolvane::inference::dd_rule(sample, training.data(), member.data(), depth, *count, *k,
                                predicted);
    return TOLVANE_EXACT_OK;
  });
}

void tolvane_exact_dd_polynomial(const double* x, const double* y, const int32_t* n,
                                 const int32_t* classes, const int32_t* classes_count,
                                 const int32_t* fold_count, const int32_t* seed,
                                 const int32_t* threads, int32_t* folds, int32_t* predicted,
                                 double* coefficients, int32_t* mirrored, int32_t* status) {
  using tolvane::inference::kSeparatorDegrees;
  guarded(status, [&]() -> std::int32_t {
    // The pairs are tested with kSeparatorDegrees squared because a pair gets kSeparatorDegrees
    // separators with as many coefficients each, and all of them are written to `coefficients`.
    if (*n < 1 || *classes_count < 1 || *fold_count < 0 || *fold_count == 1 ||
        *fold_count > *n || *threads < 1 ||
        static_cast<int64_t>(*n) * kSeparatorDegrees > std::numeric_limits<int32_t>::max() ||
        !pairs_fit(*classes_count, kSeparatorDegrees * kSeparatorDegrees))
      return TOLVANE_EXACT_BAD_SIZE;
    if (!classes_valid(classes, *n, *classes_count)) return TOLVANE_EXACT_BAD_VALUE;
    tolvane::inference::deal_folds(*n, *fold_count, seed_bits(*seed), folds);
    const tolvane::inference::LabelledSample sample{x, y, *n, classes, *classes_count};
    // Runs on the folds just dealt. The separators returned further down are fitted afterwards on
    // all points and do not depend on the folds.
    const std::int32_t validated = tolvane::inference::polynomial_cross_validate(
        sample, folds, *fold_count == 0 ? *n : *fold_count, *threads, predicted);
    if (validated != TOLVANE_EXACT_OK) return validated;
    // the separators of the whole sample, at the training points' own depths
    std::vector<double> depth(static_cast<std::size_t>(*classes_count) * *n);
    const std::int32_t rated =
        tolvane::inference::class_depths(sample, nullptr, x, y, *n, *threads, depth.data());
    if (rated != TOLVANE_EXACT_OK) return rated;
    const std::int32_t pairs = tolvane::inference::pair_count(*classes_count);
    // The size matches the caller's arrays: `mirrored` needs one place a separator, `coefficients`
    // kSeparatorDegrees places.
    std::vector<tolvane::inference::Separator> fitted(
        static_cast<std::size_t>(kSeparatorDegrees) * pairs);
    const std::vector<char> member(*n, 1);
    tolvane::inference::fit_pair_separators(sample, depth.data(), member.data(), *threads,
                                            fitted.data());
    // Separator s takes the block that starts at s * kSeparatorDegrees. This is the layout
    // separators_of reads, though the prediction takes one separator a pair, so the caller has to
    // pick one for each pair from these.
    for (std::size_t s = 0; s < fitted.size(); ++s) {
      std::copy(fitted[s].coefficients, fitted[s].coefficients + kSeparatorDegrees,
                coefficients + s * kSeparatorDegrees);
      mirrored[s] = fitted[s].mirrored ? 1 : 0;
    }
    return TOLVANE_EXACT_OK;
  });
}

// Classifies new points with separators chosen beforehand, so nothing is fitted: the sample serves
// to compute the points' depths, and the separators then vote on them.
void tolvane_exact_dd_polynomial_predict(const double* x, const double* y, const int32_t* n,
                                         const int32_t* classes, const int32_t* classes_count,
                                         const double* coefficients, const int32_t* mirrored,
                                         const double* px, const double* py,
                                         const int32_t* count, const int32_t* threads,
                                         double* depth, int32_t* predicted, int32_t* status) {
  guarded(status, [&]() -> std::int32_t {
    // With one separator a pair the limit is kSeparatorDegrees values a pair, not the square used
    // when fitting. It has to hold before separators_of computes its int32 positions.
    if (*n < 1 || *classes_count < 1 || *count < 0 || *threads < 1 ||
        !pairs_fit(*classes_count, tolvane::inference::kSeparatorDegrees))
      return TOLVANE_EXACT_BAD_SIZE;
    if (!classes_valid(classes, *n, *classes_count)) return TOLVANE_EXACT_BAD_VALUE;
    std::vector<tolvane::inference::Separator> separators;
    // Done before the depths, so a coefficient that is not finite or a bad mirror flag is reported
    // without that work.
    if (!separators_of(coefficients, mirrored, tolvane::inference::pair_count(*classes_count),
                       separators))
      return TOLVANE_EXACT_BAD_VALUE;
    const tolvane::inference::LabelledSample sample{x, y, *n, classes, *classes_count};
    const std::int32_t rated =
        tolvane::inference::class_depths(sample, nullptr, px, py, *count, *threads, depth);
    if (rated != TOLVANE_EXACT_OK) return rated;
    // Reads the depths just written to the caller's array, so it must follow a successful
    // class_depths.
    tolvane::inference::vote(sample, separators.data(), depth, *count, predicted);
    return TOLVANE_EXACT_OK;
  });
}

}  // extern "C"
