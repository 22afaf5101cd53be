// The DD-classifier of polynomial separators: for two classes the
// separator of their DD-plot, for more one separator for every pair of
// classes and the majority of the pairs' votes.  Cross-validation refits
// every class and every separator without the fold's points.
#ifndef TOLVANE_EXACT_INFERENCE_DD_POLYNOMIAL_H
#define TOLVANE_EXACT_INFERENCE_DD_POLYNOMIAL_H

#include <cstdint>

#include "exact/inference/dd_classifier.h"
#include "exact/inference/dd_separator.h"

namespace tolvane::inference {

// The pairs of K classes: (1, 2), (1, 3), ..., (1, K), (2, 3), ..., (K - 1, K).
std::int32_t pair_count(std::int32_t classes_count);

// The separators of every degree for every pair, at fitted[(degree - 1) *
// pairs + pair], from the training points flagged in `member` at the
// depths `depth` (as class_depths writes them for all n points): pair
// (a, b) from the points of classes a and b at their depths with respect
// to a and b, b the second class.  The pairs are spread over `threads`.
// Throws std::bad_alloc.
void fit_pair_separators(const LabelledSample& sample, const double* depth, const char* member,
                         int threads, Separator* fitted);

// The classes (from 1) of `count` points at the depths `depth` (as
// class_depths writes them) by the pairs' separators `separators` (one a
// pair): the class of the most votes; among classes of as many, the one of
// largest depth, then the first.
void vote(const LabelledSample& sample, const Separator* separators, const double* depth,
          std::int32_t count, std::int32_t* predicted);

// The class of every point from the points outside its fold (`folds`,
// from 1 to fold_count), every class and separator refitted without the
// fold: by the separators of degree d at predicted[(d - 1) * n + i].
// Returns the first status that is not TOLVANE_EXACT_OK, in fold order.
// Throws std::bad_alloc.
std::int32_t polynomial_cross_validate(const LabelledSample& sample, const std::int32_t* folds,
                                       std::int32_t fold_count, int threads,
                                       std::int32_t* predicted);

}  // namespace tolvane::inference

#endif
