/*
 * Classifies points by their depths, through a separator fitted for each pair of classes and a
 * vote among the pairs. Cross-validation handles a fold as one task: depths against the classes
 * without the fold, then the pairs' separators, then a vote on the held points for each degree.
 * Fitting and voting both walk the pairs with a in the outer loop and b in the inner, and the two
 * orders must stay the same. Depths lie class by class, so class c of point i is at c times the
 * number of points plus i.
 */
#include "exact/inference/dd_polynomial.h"

#include <algorithm>
#include <vector>

#include "exact/parallel.h"
#include "tolvane_exact.h"

namespace tolvane::inference {

namespace {

// The separators of every degree for classes a < b (from 0), from the
// member points of either.
void fit_pair(const LabelledSample& sample, const double* depth, const char* member,
              std::int32_t a, std::int32_t b, Separator* fitted) {
  const std::int32_t n = sample.n;
  std::vector<double> u, v;
  std::vector<char> second;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t c = sample.classes[i] - 1;
    if (!member[i] || (c != a && c != b)) continue;
    u.push_back(depth[static_cast<std::ptrdiff_t>(a) * n + i]);
    v.push_back(depth[static_cast<std::ptrdiff_t>(b) * n + i]);
    second.push_back(c == b);
  }
  fit_separators(u.data(), v.data(), second.data(), static_cast<std::int32_t>(u.size()),
                 fitted);
}

}  // namespace

std::int32_t pair_count(std::int32_t classes_count) {
  return classes_count * (classes_count - 1) / 2;
}

void fit_pair_separators(const LabelledSample& sample, const double* depth, const char* member,
                         int threads, Separator* fitted) {
  const std::int32_t pairs = pair_count(sample.classes_count);
  std::vector<std::int32_t> first, second;
  for (std::int32_t a = 0; a < sample.classes_count; ++a)
    for (std::int32_t b = a + 1; b < sample.classes_count; ++b) {
      first.push_back(a);
      second.push_back(b);
    }
  run_parallel(pairs, threads, [&](std::ptrdiff_t pair) {
    Separator degrees[kSeparatorDegrees];
    fit_pair(sample, depth, member, first[pair], second[pair], degrees);
    // Each pair writes only its own slots, so the tasks share no output. A degree's pairs lie
    // together, which lets vote take one degree as a plain array: with 3 classes, degree 2 of pair
    // (1, 3) goes to 1 * 3 + 1 = 4.
    for (std::int32_t d = 0; d < kSeparatorDegrees; ++d) fitted[d * pairs + pair] = degrees[d];
  });
}

void vote(const LabelledSample& sample, const Separator* separators, const double* depth,
          std::int32_t count, std::int32_t* predicted) {
  const std::int32_t classes = sample.classes_count;
  std::vector<std::int32_t> votes(classes);
  for (std::int32_t j = 0; j < count; ++j) {
    std::fill(votes.begin(), votes.end(), 0);
    const Separator* separator = separators;
    for (std::int32_t a = 0; a < classes; ++a)
      for (std::int32_t b = a + 1; b < classes; ++b, ++separator)
        ++votes[separator_second(*separator, depth[static_cast<std::ptrdiff_t>(a) * count + j],
                                 depth[static_cast<std::ptrdiff_t>(b) * count + j])
                    ? b
                    : a];
    std::int32_t best = 0;
    // Strict comparisons leave a full tie to the lower class. Where 3 classes beat each other in a
    // circle, each has 1 vote and the depth decides.
    for (std::int32_t c = 1; c < classes; ++c)
      if (votes[c] > votes[best] ||
          (votes[c] == votes[best] && depth[static_cast<std::ptrdiff_t>(c) * count + j] >
                                          depth[static_cast<std::ptrdiff_t>(best) * count + j]))
        best = c;
    predicted[j] = best + 1;
  }
}

std::int32_t polynomial_cross_validate(const LabelledSample& sample, const std::int32_t* folds,
                                       std::int32_t fold_count, int threads,
                                       std::int32_t* predicted) {
  const std::int32_t n = sample.n, classes = sample.classes_count;
  const std::int32_t pairs = pair_count(classes);
  std::vector<std::int32_t> verdicts(fold_count, TOLVANE_EXACT_OK);
  run_parallel(fold_count, threads, [&](std::ptrdiff_t f) {
    std::vector<char> held(n), member(n);
    std::vector<std::int32_t> index;
    for (std::int32_t i = 0; i < n; ++i) {
      held[i] = folds[i] == f + 1;
      member[i] = !held[i];
      if (held[i]) index.push_back(i);
    }
    // every point's depths against the classes without the fold
    std::vector<double> depth(static_cast<std::size_t>(classes) * n);
    verdicts[f] = class_depths(sample, held.data(), sample.x, sample.y, n, 1, depth.data());
    // Ends this fold's task alone, with its points' entries in predicted unwritten.
    if (verdicts[f] != TOLVANE_EXACT_OK) return;
    std::vector<Separator> fitted(static_cast<std::size_t>(kSeparatorDegrees) * pairs);
    // One thread here, as the folds themselves are already spread over the threads.
    fit_pair_separators(sample, depth.data(), member.data(), 1, fitted.data());
    // the held points' depths, class by class, for the vote
    const std::int32_t count = static_cast<std::int32_t>(index.size());
    // vote steps from class to class by the number of points it is given, so rows of n are packed
    // into rows of count.
    std::vector<double> at(static_cast<std::size_t>(classes) * count);
    for (std::int32_t c = 0; c < classes; ++c)
      for (std::int32_t j = 0; j < count; ++j)
        at[static_cast<std::size_t>(c) * count + j] =
            depth[static_cast<std::size_t>(c) * n + index[j]];
    std::vector<std::int32_t> classed(count);
    for (std::int32_t d = 0; d < kSeparatorDegrees; ++d) {
      vote(sample, fitted.data() + static_cast<std::size_t>(d) * pairs, at.data(), count,
           classed.data());
      for (std::int32_t j = 0; j < count; ++j)
        predicted[static_cast<std::ptrdiff_t>(d) * n + index[j]] = classed[j];
    }
  });
  // Read in fold order, so the status returned does not depend on which fold finished first.
  for (std::int32_t verdict : verdicts)
    if (verdict != TOLVANE_EXACT_OK) return verdict;
  return TOLVANE_EXACT_OK;
}

}  // namespace tolvane::inference
