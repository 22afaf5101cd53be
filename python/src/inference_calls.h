// The entries that fit many small samples in one call, as the module
// exposes them: the library's draws of resamples, the fits of resamples by
// their indices, the bootstrap of the Stahel-Donoho estimate, the depth
// rank tests and DD-classification.
#ifndef TOLVANE_PYTHON_INFERENCE_CALLS_H
#define TOLVANE_PYTHON_INFERENCE_CALLS_H

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>

#include "buffers.h"

namespace tolvane_python {

namespace py = pybind11;

using Indices = py::array_t<std::int32_t, py::array::c_style | py::array::forcecast>;

// (replicates, size) indices from 1 to n, with or without replacement.
py::array_t<std::int32_t> exact_draws(std::int32_t n, std::int32_t size,
                                      std::int32_t replicates, bool replace, std::int32_t seed);

// The depths of (px, py) against every resample, a (resamples, count)
// array, and with `medians` the resamples' medians, a (resamples, 2) array
// (None without).
py::tuple exact_resamples(const Column& x, const Column& y, const Indices& indices,
                          const Indices& sizes, const Column& px, const Column& py_, bool medians,
                          std::int32_t threads, std::int32_t mad);

// The Stahel-Donoho estimate of every resample (a (resamples, size) array
// of indices): the locations, a (resamples, 2) array, the scatters' var x,
// cov and var y, a (resamples, 3) array, and their percentile intervals of
// `level`, a (3, 2) array.
py::tuple exact_sd_resamples(const Column& x, const Column& y, const Indices& indices,
                             std::int32_t weight, double tune, double k, double level,
                             std::int32_t threads, std::int32_t mad);

// The rank test of the pooled sample whose first m points are the first
// sample: (statistic, p-value, splits counted, every split or not).
py::tuple exact_rank_test(const Column& x, const Column& y, std::int32_t m,
                          std::int32_t statistic, std::int32_t permutations, std::int32_t seed,
                          std::int32_t threads);

// DD-classification's cross-validation: each point's fold (from 1) and its
// cross-validated class by the largest depth and by k = 1..k_most
// neighbours, a (k_most + 1, n) array.
py::tuple exact_dd_cv(const Column& x, const Column& y, const Indices& classes,
                      std::int32_t classes_count, std::int32_t fold_count, std::int32_t seed,
                      std::int32_t k_most, std::int32_t threads);

// The classes of (px, py) by the rule of k, and their depths against each
// class, a (count, classes_count) array.
py::tuple exact_dd_predict(const Column& x, const Column& y, const Indices& classes,
                           std::int32_t classes_count, const Column& px, const Column& py_,
                           std::int32_t k, std::int32_t threads);

// The classifier of polynomial separators: each point's fold (from 1), its
// cross-validated class by the separators of each degree, a (3, n) array,
// the whole sample's separators' coefficients, a (3, pairs, 3) array (degree,
// pair, coefficient), and whether each is mirrored, a (3, pairs) array.
py::tuple exact_dd_polynomial(const Column& x, const Column& y, const Indices& classes,
                              std::int32_t classes_count, std::int32_t fold_count,
                              std::int32_t seed, std::int32_t threads);

// The classes of (px, py) by the pairs' separators (coefficients a (pairs,
// 3) array, mirrored one flag a pair), and their depths against each
// class, a (count, classes_count) array.
py::tuple exact_dd_polynomial_predict(const Column& x, const Column& y, const Indices& classes,
                                      std::int32_t classes_count, const Column& coefficients,
                                      const Indices& mirrored, const Column& px,
                                      const Column& py_, std::int32_t threads);

}  // namespace tolvane_python

#endif
