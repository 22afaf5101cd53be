// DD-classification (Li, Cuesta-Albertos and Liu 2012): a point is placed
// in the depth space by its exact depths with respect to each class's
// sample, and classified there by the class of largest depth (Ghosh and
// Chaudhuri 2005) or by the majority of its k nearest neighbours among the
// training points.  Cross-validation refits every class without the
// fold's points, so that a left-out point's depths are those of a fit
// without it.
#ifndef TOLVANE_EXACT_INFERENCE_DD_CLASSIFIER_H
#define TOLVANE_EXACT_INFERENCE_DD_CLASSIFIER_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tolvane::inference {

// A labelled sample: point i of class classes[i] in 1..K.
struct LabelledSample {
  const double* x;
  const double* y;
  std::int32_t n;
  const std::int32_t* classes;
  std::int32_t classes_count;
};

// Depths of `count` points against each class's sample without the points
// flagged in `left_out` (none where it is null): depth[c * count + j].  A
// class left without points gives every point depth 0.  Returns the first
// status that is not TOLVANE_EXACT_OK among the classes' fits, in class
// order.  Throws std::bad_alloc.
std::int32_t class_depths(const LabelledSample& sample, const char* left_out, const double* px,
                          const double* py, std::int32_t count, int threads, double* depth);

// The classes (from 1) of `count` points at the depths `depth` (as
// class_depths writes them): by the largest depth where k is 0 (the first
// such class on ties), otherwise by the majority of the k nearest of the
// training points at `training` (class_depths of the training points
// flagged in `member`, the others ignored; Euclidean distance in the
// depth space, ties in distance by the training point's number), ties in
// the vote by the class of the nearest point among the tied ones.
void dd_rule(const LabelledSample& sample, const double* training, const char* member,
             const double* depth, std::int32_t count, std::int32_t k, std::int32_t* predicted);

// The class of every point from the points outside its fold (`folds`,
// from 1 to fold_count), every class refitted without the fold: by the
// largest depth at predicted[i] and by k = 1..k_most nearest neighbours at
// predicted[k * n + i].  Returns the first status that is not
// TOLVANE_EXACT_OK, in fold order.  Throws std::bad_alloc.
std::int32_t cross_validate(const LabelledSample& sample, const std::int32_t* folds,
                            std::int32_t fold_count, std::int32_t k_most, int threads,
                            std::int32_t* predicted);

}  // namespace tolvane::inference

#endif
