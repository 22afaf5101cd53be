// Resamples of a sample by their indices, drawn from the library's own
// generator: the bootstrap's (with replacement) and the permutation tests'
// and subsamples' (without).
#ifndef TOLVANE_EXACT_INFERENCE_DRAWS_H
#define TOLVANE_EXACT_INFERENCE_DRAWS_H

#include <cstddef>
#include <cstdint>

namespace tolvane::inference {

// `replicates` resamples of `size` indices from 1 to n each, replicate by
// replicate into `indices`, replicate r from stream r of `seed`.  With
// `replace` each index is drawn uniformly; without, a resample is the
// first `size` (at most n) of a uniform permutation of 1..n, a shuffle of
// Fisher and Yates.  Throws std::bad_alloc.
void draw_indices(std::uint64_t seed, std::int32_t n, std::int32_t size,
                  std::ptrdiff_t replicates, bool replace, std::int32_t* indices);

// Each of n points' fold from 1 to fold_count for cross-validation: the
// points of a uniform permutation (stream 0 of `seed`, as draw_indices
// draws it) dealt out to the folds in turn, so that their sizes differ by
// at most one; fold_count 0 gives each point its own fold (leave-one-out).
// Throws std::bad_alloc.
void deal_folds(std::int32_t n, std::int32_t fold_count, std::uint64_t seed,
                std::int32_t* folds);

}  // namespace tolvane::inference

#endif
