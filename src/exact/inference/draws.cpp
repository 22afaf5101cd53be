/*
 * Draws index sets with or without replacement, and builds cross-validation folds by dealing out
 * one full shuffle.
 */
#include "exact/inference/draws.h"

#include <numeric>
#include <utility>
#include <vector>

#include "exact/inference/random_stream.h"

namespace tolvane::inference {

void draw_indices(std::uint64_t seed, std::int32_t n, std::int32_t size,
                  std::ptrdiff_t replicates, bool replace, std::int32_t* indices) {
  std::vector<std::int32_t> order(replace ? 0 : n);
  for (std::ptrdiff_t r = 0; r < replicates; ++r) {
    RandomStream stream(seed, static_cast<std::uint64_t>(r));
    std::int32_t* out = indices + r * size;
    if (replace) {
      for (std::int32_t k = 0; k < size; ++k)
        out[k] = static_cast<std::int32_t>(stream.below(static_cast<std::uint64_t>(n))) + 1;
      continue;
    }
    // Starts again from 1..n, so a replicate depends on its own stream and not on the swaps of the
    // one before.
    std::iota(order.begin(), order.end(), 1);
    for (std::int32_t k = 0; k < size; ++k) {
      const std::int32_t pick =
          k + static_cast<std::int32_t>(stream.below(static_cast<std::uint64_t>(n - k)));
      // Places below k are settled and pick is at least k, so no index comes twice.
      std::swap(order[k], order[pick]);
      out[k] = order[k];
    }
  }
}

void deal_folds(std::int32_t n, std::int32_t fold_count, std::uint64_t seed,
                std::int32_t* folds) {
  if (fold_count == 0) {
    std::iota(folds, folds + n, 1);
    return;
  }
  std::vector<std::int32_t> order(n);
  draw_indices(seed, n, n, 1, false, order.data());
  // With n = 5 and 2 folds, places 0, 2 and 4 go to fold 1, places 1 and 3 to fold 2.
  for (std::int32_t k = 0; k < n; ++k) folds[order[k] - 1] = k % fold_count + 1;
}

}  // namespace tolvane::inference
