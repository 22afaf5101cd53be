// The library's draws of resamples and its batch of small fits: the draws
// pinned to the generator's own values, and every resample's depths,
// median and Stahel-Donoho estimate the bits of a fit of its points through
// the single entries, on any number of threads; the rank tests and the
// classifiers' folds, classes and separators the same on one thread and on
// eight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "exact_fit.h"
#include "exact_samples.h"
#include "tolvane_exact.h"

namespace {

using exact_oracle::Points;
using exact_samples::Family;

// Wraps the library's C entries in small functions that size the output arrays and return them
// with the status, then compares the results with independent calculations or with the same call
// on eight threads. Indices from draws count from 1 and lie end to end, so the batch tests can
// pass them on unchanged and also cut them up again to rebuild each resample as its own Points.
// Those rebuilt points go through fit first, whose map or depths the single entries need, and the
// answers are matched to the batch's block for that resample. For the polynomial separators,
// polynomial fits them and polynomial_predict reads one degree's block of its output. Bad input is
// judged by the returned status code.
std::vector<std::int32_t> draws(std::int32_t n, std::int32_t size, std::int32_t replicates,
                                std::int32_t replace, std::int32_t seed) {
  // The cast makes the product a size_t instead of a 32-bit one. Indices start at 1, so a cell
  // still at -1 was never written.
  std::vector<std::int32_t> out(static_cast<std::size_t>(size) * replicates, -1);
  std::int32_t status = -1;
  tolvane_exact_draws(&n, &size, &replicates, &replace, &seed, out.data(), &status);
  // EXPECT rather than ASSERT: ASSERT_EQ returns without a value, which does not compile in a
  // function that has a result.
  EXPECT_EQ(status, TOLVANE_EXACT_OK);
  return out;
}

// Stricter than == on zeros, since 0.0 and -0.0 differ here, and able to match where == cannot,
// since two NaNs of the same bits are equal. The sizes are compared first so that memcmp does not
// read past the shorter vector.
bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST(Draws, AreTheGeneratorsOwnOnEveryPlatform) {
  // The values for seed 1, computed apart from the library (Python's
  // integers, the same definition): a change of the generator or of its
  // bounded draws moves them.
  EXPECT_EQ(draws(10, 8, 1, 1, 1), (std::vector<std::int32_t>{10, 1, 4, 10, 3, 3, 1, 7}));
  // Two replicates of four, end to end: {10, 5, 6, 8} and {10, 2, 3, 8}. Without replacement a
  // value is unique within its replicate only; 10 and 8 come back in the second.
  EXPECT_EQ(draws(10, 4, 2, 0, 1), (std::vector<std::int32_t>{10, 5, 6, 8, 10, 2, 3, 8}));
  // a replicate is its own stream: the first of many is the one alone
  const std::vector<std::int32_t> many = draws(50, 50, 40, 1, -7);
  // A negative seed is as valid as a positive one.
  const std::vector<std::int32_t> one = draws(50, 50, 1, 1, -7);
  // Walks the 50 values of one against the first 50 of the 2000 in many, so the number of
  // replicates asked for must not influence the first.
  EXPECT_TRUE(std::equal(one.begin(), one.end(), many.begin()));
  EXPECT_NE(draws(50, 50, 1, 1, 8), one);
  for (std::int32_t i : many) EXPECT_TRUE(i >= 1 && i <= 50);
  // without replacement a whole resample is a permutation
  std::vector<std::int32_t> permutation = draws(30, 30, 1, 0, 3);
  // Once sorted, 30 values equal 1 to 30 only if none is repeated or left out.
  std::sort(permutation.begin(), permutation.end());
  for (std::int32_t k = 0; k < 30; ++k) EXPECT_EQ(permutation[k], k + 1);
}

TEST(Draws, RefuseSizesOutOfRange) {
  struct Case {
    std::int32_t n, size, replicates, replace;
  };
  // In order: no points to draw from, six of five without replacement, a negative size, a negative
  // number of replicates, and 65536 * 65536 = 2^32 indices, which is 0 when wrapped to 32 bits.
  for (const Case& c : {Case{0, 1, 1, 1}, Case{5, 6, 1, 0}, Case{5, -1, 1, 1},
                        Case{5, 1, -1, 1}, Case{5, 65536, 65536, 1}}) {
    // A single cell is enough for the output only because a refused call must not write any index;
    // the check that it is still -1 holds the library to that.
    std::int32_t status = -1, seed = 1, cell = -1;
    tolvane_exact_draws(&c.n, &c.size, &c.replicates, &c.replace, &seed, &cell, &status);
    EXPECT_EQ(status, TOLVANE_EXACT_BAD_SIZE) << c.n << " " << c.size << " " << c.replicates;
    EXPECT_EQ(cell, -1);
  }
}

// depth holds one block per resample, with a value for each rated point in it; median holds an x,
// y pair per resample.
struct Batch {
  std::vector<double> depth, median;
  std::int32_t status = -1;
};

// The resamples lie end to end in indices and sizes says where each one stops. The total number of
// indices is not passed to the library, so the sizes must not add up to more than indices holds.
Batch resamples(const Points& s, const std::vector<std::int32_t>& indices,
                const std::vector<std::int32_t>& sizes, const Points& p, std::int32_t threads,
                std::int32_t mad = TOLVANE_EXACT_MAD_MEDIAN) {
  const std::int32_t n = static_cast<std::int32_t>(s.size());
  const std::int32_t count = static_cast<std::int32_t>(p.size());
  const std::int32_t r = static_cast<std::int32_t>(sizes.size()), medians = 1;
  Batch b;
  b.depth.assign(static_cast<std::size_t>(count) * r, -1.0);
  b.median.assign(2 * static_cast<std::size_t>(r), -1.0);
  tolvane_exact_resamples(s.x.data(), s.y.data(), &n, &mad, indices.data(), sizes.data(), &r,
                          p.x.data(), p.y.data(), &count, &medians, &threads, b.depth.data(),
                          b.median.data(), &b.status);
  return b;
}

// With either MAD; the high-breakdown one leaves out the resample of one
// point, which it cannot fit.
TEST(Resamples, GiveTheBitsOfFittingEachResample) {
  for (const std::int32_t mad : {TOLVANE_EXACT_MAD_MEDIAN, TOLVANE_EXACT_MAD_HIGH_BREAKDOWN})
    for (Family family : {Family::gaussian, Family::duplicates, Family::integer_grid,
                          Family::line_majority, Family::heavy_tailed}) {
      SCOPED_TRACE(exact_samples::name(family) + " mad=" + std::to_string(mad));
      // One sample per family, shared by every resample below, which are only lists of indices
      // into it.
      const Points s = exact_samples::make(family, 40, 11);
      // bootstrap resamples and leave-one-out samples, of unequal sizes
      std::vector<std::int32_t> indices = draws(40, 40, 6, 1, 5), sizes(6, 40);
      // Leaves out the first point, one from the middle and the last. With the six bootstrap
      // resamples that makes 6 * 40 + 3 * 39 = 357 indices in nine resamples.
      for (std::int32_t out : {1, 17, 40}) {
        for (std::int32_t i = 1; i <= 40; ++i)
          if (i != out) indices.push_back(i);
        sizes.push_back(39);
      }
      // A tenth resample, of the third point alone, placed last so that the offsets of the other
      // nine are the same for both MADs.
      if (mad == TOLVANE_EXACT_MAD_MEDIAN) {
        indices.push_back(3);
        sizes.push_back(1);
      }
      Points p = exact_samples::make(Family::gaussian, 7, 2);
      // The eighth rated point is the sample's own first point: resamples that drew index 1 rate
      // one of their own points, while the one that leaves it out rates it from outside.
      p.x.push_back(s.x[0]);
      p.y.push_back(s.y[0]);
      const Batch one = resamples(s, indices, sizes, p, 1, mad);
      // Asserted before the comparison, because two failed calls could both leave the -1 fill and
      // pass for equal.
      ASSERT_EQ(one.status, TOLVANE_EXACT_OK);
      const Batch eight = resamples(s, indices, sizes, p, 8, mad);
      EXPECT_TRUE(same_bits(one.depth, eight.depth));
      EXPECT_TRUE(same_bits(one.median, eight.median));
      // Running offset of resample r in indices. It has to be summed up, since the sizes differ
      // and r * size would not find the start.
      std::size_t start = 0;
      for (std::size_t r = 0; r < sizes.size(); ++r) {
        Points part;
        for (std::int32_t k = 0; k < sizes[r]; ++k) {
          // Indices count from 1 and the vectors from 0, hence the - 1. A point drawn twice is
          // stored twice, as duplicates count in the fit.
          part.x.push_back(s.x[indices[start + k] - 1]);
          part.y.push_back(s.y[indices[start + k] - 1]);
        }
        start += sizes[r];
        const exact_fit::Fit f = exact_fit::fit(part, mad);
        // Rated against the map of this resample's own fit, not of the whole sample. With eight
        // points in p, the block compared for r = 2 is depth[16] to depth[23].
        const std::vector<double> depth = exact_fit::rate(part, f.map, p).depth;
        EXPECT_TRUE(same_bits(
            depth, {one.depth.begin() + r * p.size(), one.depth.begin() + (r + 1) * p.size()}))
            << r;
        const exact_fit::Median m = exact_fit::median(part, f.map);
        EXPECT_TRUE(same_bits({m.x, m.y}, {one.median[2 * r], one.median[2 * r + 1]})) << r;
      }
    }
}

TEST(Resamples, RefuseIndicesOutsideTheSample) {
  const Points s = exact_samples::make(Family::gaussian, 10, 1);
  const Points p = exact_samples::make(Family::gaussian, 2, 2);
  // One step past either end of the valid range 1 to 10: 11 and 0.
  for (const auto& c : {std::vector<std::int32_t>{1, 2, 11}, std::vector<std::int32_t>{0, 2, 3}}) {
    EXPECT_EQ(resamples(s, c, {3}, p, 1).status, TOLVANE_EXACT_BAD_SIZE);
  }
  // The sizes add up to the two indices given, so the empty second resample is the one thing to
  // refuse. One bad resample refuses the whole batch.
  EXPECT_EQ(resamples(s, {1, 2}, {2, 0}, p, 1).status, TOLVANE_EXACT_BAD_SIZE);
  // the high-breakdown MAD of two points, and a MAD that is none
  EXPECT_EQ(resamples(s, {1, 2, 3, 4, 5}, {3, 2}, p, 1, TOLVANE_EXACT_MAD_HIGH_BREAKDOWN).status,
            TOLVANE_EXACT_BAD_SIZE);
  EXPECT_EQ(resamples(s, {1, 2, 3}, {3}, p, 1, 2).status, TOLVANE_EXACT_BAD_VALUE);
}

// Per resample, center has x and y, and scatter the three distinct entries of the symmetric 2 x 2
// matrix. intervals belongs to the whole batch: a lower and an upper end for each of those three
// entries.
struct SdBatch {
  std::vector<double> center, scatter, intervals;
  std::int32_t status = -1;
};

SdBatch sd_resamples(const Points& s, const std::vector<std::int32_t>& indices, std::int32_t size,
                     std::int32_t weight, double level, std::int32_t threads,
                     std::int32_t mad = TOLVANE_EXACT_MAD_MEDIAN) {
  const std::int32_t n = static_cast<std::int32_t>(s.size());
  // All resamples share one size here, so their number follows by division: size must not be 0,
  // and has to divide the number of indices or the remainder is dropped.
  const std::int32_t r = static_cast<std::int32_t>(indices.size()) / size;
  // The test hands the same two values to the single estimate. Change them in both places, or the
  // bits no longer agree.
  const double tune = 0.95, k = 3;
  SdBatch b;
  b.center.assign(2 * static_cast<std::size_t>(r), -1.0);
  b.scatter.assign(3 * static_cast<std::size_t>(r), -1.0);
  b.intervals.assign(6, -1.0);
  tolvane_exact_sd_resamples(s.x.data(), s.y.data(), &n, &mad, indices.data(), &size, &r, &weight,
                             &tune, &k, &level, &threads, b.center.data(), b.scatter.data(),
                             b.intervals.data(), &b.status);
  return b;
}

// R's quantile() of type 7, written apart: 1 + (n - 1) p, between the
// order statistics below and above it.
double type7(std::vector<double> v, double p) {
  // NaNs must go before the sort, as they break the ordering std::sort relies on. At least one
  // number has to remain: with none, v.size() - 1 wraps around.
  v.erase(std::remove_if(v.begin(), v.end(), [](double e) { return std::isnan(e); }), v.end());
  std::sort(v.begin(), v.end());
  // Counted from 0, so the leading 1 of the formula is gone. For 25 values and p = 0.05 the index
  // is 24 * 0.05 = 1.2, which gives 0.8 * v[1] + 0.2 * v[2].
  const double index = static_cast<double>(v.size() - 1) * p;
  const std::size_t lo = static_cast<std::size_t>(std::floor(index));
  // At a whole index ceil equals floor and h is 0, so p = 1 reads the last element and not one
  // beyond it.
  const std::size_t hi = static_cast<std::size_t>(std::ceil(index));
  const double h = index - static_cast<double>(lo);
  return (1 - h) * v[lo] + h * v[hi];
}

TEST(StahelDonohoResamples, GiveTheBitsOfEstimatingEachResample) {
  // duplicates and line_majority: resamples whose points of positive weight
  // lie on a line, with a singular scatter, some or all
  // (either MAD: each resample fitted and scaled with it)
  for (const std::int32_t mad : {TOLVANE_EXACT_MAD_MEDIAN, TOLVANE_EXACT_MAD_HIGH_BREAKDOWN})
    for (Family family : {Family::gaussian, Family::duplicates, Family::integer_grid,
                          Family::line_majority, Family::heavy_tailed}) {
      for (std::int32_t weight : {TOLVANE_EXACT_WEIGHT_SDE, TOLVANE_EXACT_WEIGHT_DEPTH}) {
        SCOPED_TRACE(exact_samples::name(family) + " weight " + std::to_string(weight) + " mad " +
                     std::to_string(mad));
        const std::int32_t n = 30, resamples = 25;
        const Points s = exact_samples::make(family, n, 4);
        const std::vector<std::int32_t> indices = draws(n, n, resamples, 1, 8);
        const SdBatch one = sd_resamples(s, indices, n, weight, 0.9, 1, mad);
        ASSERT_EQ(one.status, TOLVANE_EXACT_OK);
        const SdBatch eight = sd_resamples(s, indices, n, weight, 0.9, 8, mad);
        EXPECT_TRUE(same_bits(one.center, eight.center));
        EXPECT_TRUE(same_bits(one.scatter, eight.scatter));
        EXPECT_TRUE(same_bits(one.intervals, eight.intervals));
        for (std::int32_t r = 0; r < resamples; ++r) {
          Points part;
          for (std::int32_t k = 0; k < n; ++k) {
            part.x.push_back(s.x[indices[r * n + k] - 1]);
            part.y.push_back(s.y[indices[r * n + k] - 1]);
          }
          // Has to precede the estimate, which takes this fit's outlyingness and depth as inputs,
          // and must use the same MAD.
          const exact_fit::Fit f = exact_fit::fit(part, mad);
          const double tune = 0.95, k = 3;
          double center[2], cov[4], cutoff;
          std::vector<double> w(n), scaled(n), d(n), m(n);
          std::int32_t positive = 0, singular = 0, status = -1;
          tolvane_exact_stahel_donoho(part.x.data(), part.y.data(), &n, &mad, f.outlyingness.data(),
                                      f.depth.data(), &weight, &tune, &k, center, cov, &cutoff,
                                      w.data(), scaled.data(), d.data(), m.data(), &positive,
                                      &singular, &status);
          ASSERT_EQ(status, TOLVANE_EXACT_OK);
          const double nan = std::nan("");
          // A center needs only some positive weight, but a scatter also needs those points not to
          // be singular. A resample on a line can thus have a center and no scatter.
          const bool scaled_ok = positive > 0 && singular == 0;
          // The comparison is by bits even for a missing center, so the batch must store this same
          // NaN; a missing scatter below may be any NaN.
          EXPECT_TRUE(same_bits({one.center[2 * r], one.center[2 * r + 1]},
                                positive > 0 ? std::vector<double>{center[0], center[1]}
                                             : std::vector<double>{nan, nan}))
              << r;
          // Matched with cov[0], cov[1] and cov[3]: cov[2] is the mirror of cov[1], so the batch
          // stores the off-diagonal entry once.
          const std::vector<double> entries{one.scatter[3 * r], one.scatter[3 * r + 1],
                                            one.scatter[3 * r + 2]};
          if (scaled_ok)
            EXPECT_TRUE(same_bits(entries, {cov[0], cov[1], cov[3]})) << r;
          else
            for (double e : entries) EXPECT_TRUE(std::isnan(e)) << r;
        }
        // Each of the three scatter entries has its own interval, taken over the resamples that
        // have a scatter; the others are skipped rather than making the interval NaN.
        for (int e = 0; e < 3; ++e) {
          std::vector<double> entry;
          for (std::int32_t r = 0; r < resamples; ++r)
            if (!std::isnan(one.scatter[3 * r + e])) entry.push_back(one.scatter[3 * r + e]);
          // No resample had a scatter: both ends must be NaN, and type7 must not be called with an
          // empty list.
          if (entry.empty()) {
            EXPECT_TRUE(std::isnan(one.intervals[2 * e]) && std::isnan(one.intervals[2 * e + 1]));
            continue;
          }
          for (int end = 0; end < 2; ++end) {
            // Level 0.9 leaves 0.05 on either side, hence the quantiles 0.05 and 0.95.
            const double expected = type7(entry, end == 0 ? 0.05 : 0.95);
            // Within a relative tolerance and not by bits, as type7 may round its interpolation
            // differently. For an expected 0 the tolerance is 0 too, and the match must be exact.
            EXPECT_NEAR(one.intervals[2 * e + end], expected, 1e-12 * std::fabs(expected));
          }
        }
      }
    }
}

TEST(StahelDonohoResamples, RefuseWhatTheEstimateRefuses) {
  const Points s = exact_samples::make(Family::gaussian, 10, 1);
  const std::vector<std::int32_t> good = draws(10, 10, 2, 1, 1);
  std::vector<std::int32_t> outside = good;
  // Index 5 falls in the first of the two resamples of ten; 11 is one more than the sample has
  // points.
  outside[5] = 11;
  EXPECT_EQ(sd_resamples(s, outside, 10, TOLVANE_EXACT_WEIGHT_SDE, 0.9, 1).status,
            TOLVANE_EXACT_BAD_SIZE);
  EXPECT_EQ(sd_resamples(s, good, 10, 3, 0.9, 1).status, TOLVANE_EXACT_BAD_VALUE);
  // The level must lie strictly between 0 and 1. NaN is listed because it fails every comparison,
  // so a check written as level <= 0 || level >= 1 would let it through.
  for (double level : {0.0, 1.0, std::nan("")})
    EXPECT_EQ(sd_resamples(s, good, 10, TOLVANE_EXACT_WEIGHT_SDE, level, 1).status,
              TOLVANE_EXACT_BAD_VALUE) << level;
  // the high-breakdown estimate of three points, and a MAD that is none
  EXPECT_EQ(sd_resamples(s, {1, 2, 3, 4, 5, 6}, 3, TOLVANE_EXACT_WEIGHT_SDE, 0.9, 1,
                         TOLVANE_EXACT_MAD_HIGH_BREAKDOWN)
                .status,
            TOLVANE_EXACT_BAD_SIZE);
  EXPECT_EQ(sd_resamples(s, good, 10, TOLVANE_EXACT_WEIGHT_SDE, 0.9, 1, 2).status,
            TOLVANE_EXACT_BAD_VALUE);
}

TEST(RankTestsAndClassifier, GiveTheSameOnOneAndEightThreads) {
  // The order of the pooled points carries the grouping: the first m = 12 are one group, the next
  // 12 the other.
  Points pooled = exact_samples::make(Family::gaussian, 12, 6);
  const Points shifted = exact_samples::make(Family::duplicates, 12, 7);
  pooled.x.insert(pooled.x.end(), shifted.x.begin(), shifted.x.end());
  pooled.y.insert(pooled.y.end(), shifted.y.begin(), shifted.y.end());
  const std::int32_t n = 24, m = 12, seed = 3;
  for (std::int32_t statistic : {1, 2, 3}) {
    {
      // fewer permutations than the C(24, 12) splits: a Monte Carlo draw
      const std::int32_t permutations = 300;
      double value[2], p[2];
      std::int32_t splits[2], exact[2], status[2];
      for (int t = 0; t < 2; ++t) {
        const std::int32_t threads = t == 0 ? 1 : 8;
        tolvane_exact_rank_test(pooled.x.data(), pooled.y.data(), &n, &m, &statistic,
                                &permutations, &seed, &threads, &value[t], &p[t], &splits[t],
                                &exact[t], &status[t]);
        ASSERT_EQ(status[t], TOLVANE_EXACT_OK);
      }
      // The statistic must agree to the bit, so the order in which threads finish must not change
      // any sum.
      EXPECT_EQ(std::memcmp(value, value + 1, sizeof(double)), 0);
      EXPECT_EQ(p[0], p[1]);
      // The count is one more than the 300 permutations asked for. C(24, 12) is 2704156, far above
      // 300, so exact is 0.
      EXPECT_EQ(splits[0], 301);
      EXPECT_EQ(exact[0], 0);
    }
  }
  std::vector<std::int32_t> classes(n);
  for (std::int32_t i = 0; i < n; ++i) classes[i] = i < m ? 1 : 2;
  const std::int32_t two = 2, folds_asked = 4, most = 10;
  std::vector<std::int32_t> folds[2], predicted[2];
  for (int t = 0; t < 2; ++t) {
    const std::int32_t threads = t == 0 ? 1 : 8;
    folds[t].assign(n, -1);
    // Each point has most + 1 = 11 cells, 24 * 11 = 264 in all.
    predicted[t].assign(n * (most + 1), -1);
    std::int32_t status = -1;
    tolvane_exact_dd_cv(pooled.x.data(), pooled.y.data(), &n, classes.data(), &two,
                        &folds_asked, &seed, &most, &threads, folds[t].data(),
                        predicted[t].data(), &status);
    ASSERT_EQ(status, TOLVANE_EXACT_OK);
  }
  EXPECT_EQ(folds[0], folds[1]);
  EXPECT_EQ(predicted[0], predicted[1]);
  // the folds are dealt out evenly
  for (std::int32_t f = 1; f <= folds_asked; ++f)
    EXPECT_EQ(std::count(folds[0].begin(), folds[0].end(), f), n / folds_asked);
}

}  // namespace

namespace {

// coefficients runs by degree 1 to 3, then by pair of classes, then by the three coefficients of a
// separator; mirrored has one flag per degree and pair in the same order. predicted has three
// entries per point.
struct PolynomialClassifier {
  std::vector<std::int32_t> folds, predicted, mirrored;
  std::vector<double> coefficients;
  std::int32_t status = -1;
};

PolynomialClassifier polynomial(const Points& s, const std::vector<std::int32_t>& classes,
                                std::int32_t classes_count, std::int32_t fold_count,
                                std::int32_t threads) {
  const std::int32_t n = static_cast<std::int32_t>(s.x.size()), seed = 5;
  // Three classes make 3 * 2 / 2 = 3 pairs, hence 27 coefficients and 9 flags.
  const std::int32_t pairs = classes_count * (classes_count - 1) / 2;
  PolynomialClassifier out;
  out.folds.assign(n, -1);
  out.predicted.assign(3 * n, -1);
  out.coefficients.assign(9 * pairs, -1.0);
  out.mirrored.assign(3 * pairs, -1);
  tolvane_exact_dd_polynomial(s.x.data(), s.y.data(), &n, classes.data(), &classes_count,
                              &fold_count, &seed, &threads, out.folds.data(),
                              out.predicted.data(), out.coefficients.data(), out.mirrored.data(),
                              &out.status);
  return out;
}

// Takes the separators of a single degree, three coefficients and one flag per pair. Raw pointers
// let a caller point into the middle of a fit's arrays without copying.
std::int32_t polynomial_predict(const Points& s, const std::vector<std::int32_t>& classes,
                                std::int32_t classes_count, const double* coefficients,
                                const std::int32_t* mirrored, const Points& p,
                                std::int32_t threads, std::vector<std::int32_t>& predicted) {
  const std::int32_t n = static_cast<std::int32_t>(s.x.size());
  const std::int32_t count = static_cast<std::int32_t>(p.x.size());
  // The library needs room for the depth of each point in each class; the tests use only the
  // predicted classes, so this is dropped on return.
  std::vector<double> depth(static_cast<std::size_t>(count) * classes_count);
  predicted.assign(count, -1);
  std::int32_t status = -1;
  tolvane_exact_dd_polynomial_predict(s.x.data(), s.y.data(), &n, classes.data(),
                                      &classes_count, coefficients, mirrored, p.x.data(),
                                      p.y.data(), &count, &threads, depth.data(),
                                      predicted.data(), &status);
  return status;
}

}  // namespace

TEST(PolynomialClassifier, GivesTheSameOnOneAndEightThreadsAndRefusesBadSeparators) {
  // three classes, one of them with duplicated points
  Points s = exact_samples::make(Family::gaussian, 10, 8);
  double shift = 0.0;
  for (Family family : {Family::duplicates, Family::gaussian}) {
    const Points more = exact_samples::make(family, 10, 9);
    // Added before the points are copied, so the second class sits 0.7 to the right and the third
    // 1.4, close enough for the classes to overlap or not as the draws fall.
    shift += 0.7;
    for (std::size_t i = 0; i < more.x.size(); ++i) {
      s.x.push_back(more.x[i] + shift);
      s.y.push_back(more.y[i]);
    }
  }
  std::vector<std::int32_t> classes(30);
  // Integer division: points 0 to 9 get class 1, 10 to 19 class 2, 20 to 29 class 3, matching the
  // order they were appended in.
  for (std::int32_t i = 0; i < 30; ++i) classes[i] = 1 + i / 10;
  // Four folds cannot split 30 points evenly, and 0 is an accepted fold count, unlike the 1
  // refused at the end.
  for (std::int32_t fold_count : {4, 0}) {
    const PolynomialClassifier one = polynomial(s, classes, 3, fold_count, 1);
    const PolynomialClassifier eight = polynomial(s, classes, 3, fold_count, 8);
    ASSERT_EQ(one.status, TOLVANE_EXACT_OK);
    ASSERT_EQ(eight.status, TOLVANE_EXACT_OK);
    EXPECT_EQ(one.folds, eight.folds);
    EXPECT_EQ(one.predicted, eight.predicted);
    EXPECT_TRUE(same_bits(one.coefficients, eight.coefficients));
    EXPECT_EQ(one.mirrored, eight.mirrored);
    // Also shows that every cell was filled, since the initial -1 is no class.
    for (std::int32_t c : one.predicted) EXPECT_TRUE(c >= 1 && c <= 3);
    // a separator's coefficients above its degree are 0
    for (std::int32_t d = 1; d <= 3; ++d)
      for (std::int32_t pair = 0; pair < 3; ++pair)
        for (std::int32_t k = d; k < 3; ++k)
          EXPECT_EQ(one.coefficients[3 * ((d - 1) * 3 + pair) + k], 0.0);
  }
  const PolynomialClassifier fit = polynomial(s, classes, 3, 3, 1);
  std::vector<std::int32_t> predicted[2];
  // Skips 3 pairs * 3 coefficients and 3 flags, which selects the separators of degree 2. Both
  // offsets must move together.
  for (int t = 0; t < 2; ++t)
    ASSERT_EQ(polynomial_predict(s, classes, 3, fit.coefficients.data() + 9, fit.mirrored.data() + 3,
                                 s, t == 0 ? 1 : 8, predicted[t]),
              TOLVANE_EXACT_OK);
  EXPECT_EQ(predicted[0], predicted[1]);
  // Copies of the degree 1 block, to be spoiled one value at a time.
  std::vector<double> coefficients(fit.coefficients.begin(), fit.coefficients.begin() + 9);
  std::vector<std::int32_t> mirrored(fit.mirrored.begin(), fit.mirrored.begin() + 3);
  std::vector<std::int32_t> ignored;
  mirrored[1] = 2;
  EXPECT_EQ(polynomial_predict(s, classes, 3, coefficients.data(), mirrored.data(), s, 1, ignored),
            TOLVANE_EXACT_BAD_VALUE);
  // Set back to a valid flag, so that the NaN is all that is left to refuse.
  mirrored[1] = 0;
  // 4 = 3 * 1 + 1: the second coefficient of the second pair, so checking only the first separator
  // would miss it.
  coefficients[4] = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(polynomial_predict(s, classes, 3, coefficients.data(), mirrored.data(), s, 1, ignored),
            TOLVANE_EXACT_BAD_VALUE);
  EXPECT_EQ(polynomial(s, classes, 3, 1, 1).status, TOLVANE_EXACT_BAD_SIZE);
  // Done last because it changes classes itself: label 4 lies outside the 1 to 3 that three
  // classes allow.
  classes[29] = 4;
  EXPECT_EQ(polynomial(s, classes, 3, 3, 1).status, TOLVANE_EXACT_BAD_VALUE);
}
