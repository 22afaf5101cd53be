/*
 * Points are classified by their depths against each class, in tables with one row of points per
 * class. class_depths fills such a table, one parallel task per class, and dd_rule turns finished
 * tables into predictions, by largest depth or by a vote of neighbours. cross_validate runs both
 * rules itself, one parallel task per fold, on a table of depths refitted without that fold. Tasks
 * write to separate slots and rows, so they need no lock, and a status other than TOLVANE_EXACT_OK
 * has to be checked before the results are read.
 */
#include "exact/inference/dd_classifier.h"

#include <algorithm>
#include <numeric>

#include "exact/inference/resample_fit.h"
#include "exact/parallel.h"
#include "tolvane_exact.h"

namespace tolvane::inference {

namespace {

// The class of largest depth among the K at depth[c * count + j], the
// first on ties.
std::int32_t deepest_class(const double* depth, std::int32_t count, std::int32_t j,
                           std::int32_t classes_count) {
  std::int32_t best = 0;
  // The strict comparison keeps the earlier class on a tie: depths 0.2, 0.4, 0.4 leave best at 1,
  // which is returned as class 2.
  for (std::int32_t c = 1; c < classes_count; ++c)
    if (depth[c * count + j] > depth[best * count + j]) best = c;
  return best + 1;
}

// The training points (flagged in `member`) nearest to point j in the
// depth space, nearest first, ties by number.
std::vector<std::int32_t> neighbours(const LabelledSample& sample, const double* training,
                                     const char* member, const double* depth,
                                     std::int32_t count, std::int32_t j) {
  const std::int32_t n = sample.n;
  std::vector<double> distance(n, 0.0);
  std::vector<std::int32_t> order;
  for (std::int32_t i = 0; i < n; ++i) {
    if (!member[i]) continue;
    double sum = 0.0;
    for (std::int32_t c = 0; c < sample.classes_count; ++c) {
      const double d = training[c * n + i] - depth[c * count + j];
      // The sum stays squared, as a root would not change the order: (0.5, 0.2) against (0.4, 0.4)
      // gives 0.01 + 0.04 = 0.05.
      sum += d * d;
    }
    distance[i] = sum;
    order.push_back(i);
  }
  std::sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
    return distance[a] < distance[b] || (distance[a] == distance[b] && a < b);
  });
  return order;
}

// The majority class of the first k of `nearest` (all of them where there
// are fewer), ties by the class of the nearest among the tied; `votes`
// holds the first k's counts.
std::int32_t majority(const LabelledSample& sample, const std::vector<std::int32_t>& nearest,
                      std::int32_t k, const std::vector<std::int32_t>& votes) {
  const std::int32_t most = *std::max_element(votes.begin(), votes.end());
  const std::int32_t reach = std::min<std::int32_t>(k, static_cast<std::int32_t>(nearest.size()));
  // Walking outward from the nearest settles ties: classes 2, 1, 1, 2 with k = 4 give votes 2 and
  // 2, and the first point met makes it class 2. With k = 3 the votes are 2 for class 1 and 1 for
  // class 2, so the first point is passed over and class 1 returned.
  for (std::int32_t r = 0; r < reach; ++r) {
    const std::int32_t c = sample.classes[nearest[r]];
    if (votes[c - 1] == most) return c;
  }
  return 0;  // no training point at all
}

}  // namespace

std::int32_t class_depths(const LabelledSample& sample, const char* left_out, const double* px,
                          const double* py, std::int32_t count, int threads, double* depth) {
  std::vector<std::int32_t> verdicts(sample.classes_count, TOLVANE_EXACT_OK);
  run_parallel(sample.classes_count, threads, [&](std::ptrdiff_t c) {
    std::vector<std::int32_t> members;
    // c counts from 0 but labels from 1, and the members are passed on as point numbers from 1.
    for (std::int32_t i = 0; i < sample.n; ++i)
      if (sample.classes[i] == c + 1 && !(left_out && left_out[i])) members.push_back(i + 1);
    double* out = depth + c * count;
    if (members.empty()) {
      std::fill(out, out + count, 0.0);
      return;
    }
    const ResampleFit fit(sample.x, sample.y, members.data(),
                          static_cast<std::ptrdiff_t>(members.size()));
    // After a failed fit the class's row of depths is not written here.
    verdicts[c] = fit.status();
    if (verdicts[c] == TOLVANE_EXACT_OK) verdicts[c] = fit.rate(px, py, count, out);
  });
  for (std::int32_t verdict : verdicts)
    if (verdict != TOLVANE_EXACT_OK) return verdict;
  return TOLVANE_EXACT_OK;
}

void dd_rule(const LabelledSample& sample, const double* training, const char* member,
             const double* depth, std::int32_t count, std::int32_t k, std::int32_t* predicted) {
  for (std::int32_t j = 0; j < count; ++j) {
    if (k == 0) {
      predicted[j] = deepest_class(depth, count, j, sample.classes_count);
      continue;
    }
    const std::vector<std::int32_t> nearest =
        neighbours(sample, training, member, depth, count, j);
    std::vector<std::int32_t> votes(sample.classes_count, 0);
    // With fewer than k training points all of them vote; votes must count the same first k that
    // majority scans.
    const std::int32_t reach = std::min<std::int32_t>(k, static_cast<std::int32_t>(nearest.size()));
    for (std::int32_t r = 0; r < reach; ++r) ++votes[sample.classes[nearest[r]] - 1];
    predicted[j] = majority(sample, nearest, k, votes);
  }
}

std::int32_t cross_validate(const LabelledSample& sample, const std::int32_t* folds,
                            std::int32_t fold_count, std::int32_t k_most, int threads,
                            std::int32_t* predicted) {
  const std::int32_t n = sample.n, classes = sample.classes_count;
  std::vector<std::int32_t> verdicts(fold_count, TOLVANE_EXACT_OK);
  run_parallel(fold_count, threads, [&](std::ptrdiff_t f) {
    std::vector<char> held(n), member(n);
    for (std::int32_t i = 0; i < n; ++i) {
      held[i] = folds[i] == f + 1;
      member[i] = !held[i];
    }
    // every point's depths against the classes without the fold
    std::vector<double> depth(static_cast<std::size_t>(classes) * n);
    // One thread here, since the folds already run in parallel.
    verdicts[f] = class_depths(sample, held.data(), sample.x, sample.y, n, 1, depth.data());
    if (verdicts[f] != TOLVANE_EXACT_OK) return;
    for (std::int32_t j = 0; j < n; ++j) {
      if (!held[j]) continue;
      predicted[j] = deepest_class(depth.data(), n, j, classes);
      if (k_most == 0) continue;
      // The same table serves as training and query depths; point j is held out, so it is never
      // its own neighbour.
      const std::vector<std::int32_t> nearest =
          neighbours(sample, depth.data(), member.data(), depth.data(), n, j);
      std::vector<std::int32_t> votes(classes, 0);
      // One sort serves every k: each step adds the vote of the k-th neighbour, and past the last
      // neighbour the votes, and so the prediction, stay as they were.
      for (std::int32_t k = 1; k <= k_most; ++k) {
        if (k <= static_cast<std::int32_t>(nearest.size()))
          ++votes[sample.classes[nearest[k - 1]] - 1];
        // Row 0 holds the largest-depth rule, so predicted needs (k_most + 1) * n entries: with n
        // = 5, point j = 3 at k = 2 goes to 13.
        predicted[static_cast<std::ptrdiff_t>(k) * n + j] = majority(sample, nearest, k, votes);
      }
    }
  });
  for (std::int32_t verdict : verdicts)
    if (verdict != TOLVANE_EXACT_OK) return verdict;
  return TOLVANE_EXACT_OK;
}

}  // namespace tolvane::inference
