// The batch entries (tolvane_exact.h) for Python: NumPy arrays in and out,
// the GIL released while the library works; a status other than OK raises
// StatusError.
#include "inference_calls.h"

#include <algorithm>

#include "exact_calls.h"
#include "shapes.h"
#include "tolvane_exact.h"

namespace tolvane_python {
namespace {

// Narrows without a test of its own, so the array's size must have been bounded before.
std::int32_t size_of(const py::array& values) { return static_cast<std::int32_t>(values.size()); }

// Hands a block stored row by row to Python and leaves it without its memory. With 2 rows of 3
// columns, element (1, 2) is at byte 24 + 16 = 40, the sixth double. release_table in
// exact_calls.cpp is the counterpart for blocks stored by columns.
py::array_t<double> matrix(Buffer<double>& block, std::int32_t rows, std::int32_t columns) {
  const py::ssize_t step = sizeof(double);
  return block.release_as({rows, columns}, {columns * step, step});
}

// The classes' column checked for one a point, and their count from 1.
void require_classes(const Indices& classes, std::int32_t n, std::int32_t classes_count) {
  // The library reads one class for each of the n points through a bare pointer, so the length
  // must match. Only the shape and the number of classes are tested here, not the values in the
  // column.
  if (classes.ndim() != 1 || classes.size() != n)
    throw py::value_error("the classes must be one column of one class a point");
  if (classes_count < 1) throw py::value_error("the classes must number from 1");
}

// The pairs of K classes, their column checked.
std::int32_t pairs_of(const Indices& classes, std::int32_t n, std::int32_t classes_count) {
  require_classes(classes, n, classes_count);
  // The bound keeps 9 values a pair within 32 bits: 21845 classes make 238591090 pairs and
  // 2147319810 values, just below 2^31, while 21846 classes would make 2147516415.
  if (classes_count > 21845)
    throw py::value_error("the classes must number from 1 to 21845 (9 values a pair)");
  // The product is formed before it is halved, and under the bound above it fits in 32 bits too.
  // Three classes give 3 pairs; a single class gives none, and so empty arrays.
  return classes_count * (classes_count - 1) / 2;
}

}  // namespace

// The library writes straight into the NumPy array that is returned, one row a replicate, with no
// Buffer in between.
py::array_t<std::int32_t> exact_draws(std::int32_t n, std::int32_t size,
                                      std::int32_t replicates, bool replace, std::int32_t seed) {
  py::array_t<std::int32_t> indices({static_cast<py::ssize_t>(replicates),
                                     static_cast<py::ssize_t>(size)});
  const std::int32_t with = replace ? 1 : 0;
  std::int32_t status = TOLVANE_EXACT_OK;
  // Taken while the GIL is still held, because asking the array for its data uses the Python
  // object. No other code has the array yet, so writing to it without the GIL disturbs nobody.
  std::int32_t* out = indices.mutable_data();
  {
    py::gil_scoped_release unlocked;
    tolvane_exact_draws(&n, &size, &replicates, &with, &seed, out, &status);
  }
  raise_for(status, "tolvane_exact_draws");
  return indices;
}

// The resamples may differ in size, so their indices come one after another in a single column
// that `sizes` divides up. The depths come back with one row a resample and one column a point.
py::tuple exact_resamples(const Column& x, const Column& y, const Indices& indices,
                          const Indices& sizes, const Column& px, const Column& py_, bool medians,
                          std::int32_t threads, std::int32_t mad) {
  const std::int32_t n = sample_size(x, y);
  require_points(px, py_);
  // the library reads sizes[0] + ... + sizes[resamples - 1] indices (sizes from 1)
  if (sizes.ndim() != 1 || sizes.size() > kLargestCount || indices.ndim() != 1)
    throw py::value_error("the resamples' sizes and indices must be columns");
  // Summed in 64 bits, as many sizes that each fit in 32 bits can add up to more.
  std::int64_t drawn = 0;
  // A negative size counts as 0, so that it cannot cancel part of another: sizes {5, -2} call for
  // 5 indices, not 3.
  for (py::ssize_t r = 0; r < sizes.size(); ++r) drawn += std::max(sizes.data()[r], 0);
  if (indices.size() != drawn)
    throw py::value_error("the resamples' indices must be as many as their sizes add up to");
  const std::int32_t resamples = size_of(sizes), count = size_of(px);
  // Tells the library whether to write medians; when it is 0, the median buffer below has no room
  // for any.
  const std::int32_t asked = medians ? 1 : 0;
  // Converted before multiplying, so that the product of two 32-bit counts is formed in
  // std::size_t.
  Buffer<double> depth(static_cast<std::size_t>(count) * resamples);
  Buffer<double> median(medians ? 2 * static_cast<std::size_t>(resamples) : 0);
  std::int32_t status = TOLVANE_EXACT_OK;
  {
    py::gil_scoped_release unlocked;
    tolvane_exact_resamples(x.data(), y.data(), &n, &mad, indices.data(), sizes.data(), &resamples,
                            px.data(), py_.data(), &count, &asked, &threads, depth.data(),
                            median.data(), &status);
  }
  raise_for(status, "tolvane_exact_resamples");
  // The medians are cast to py::object so that both branches of the conditional have a common type
  // with None.
  return py::make_tuple(matrix(depth, resamples, count),
                        medians ? py::object(matrix(median, resamples, 2)) : py::none());
}

// Here the resamples all have one size, so the indices form a matrix, one resample a row, and its
// shape supplies both counts.
py::tuple exact_sd_resamples(const Column& x, const Column& y, const Indices& indices,
                             std::int32_t weight, double tune, double k, double level,
                             std::int32_t threads, std::int32_t mad) {
  const std::int32_t n = sample_size(x, y);
  if (indices.ndim() != 2 || indices.size() > kLargestCount)
    throw py::value_error("the resamples' indices must be a (resamples, size) array");
  const std::int32_t resamples = static_cast<std::int32_t>(indices.shape(0));
  const std::int32_t size = static_cast<std::int32_t>(indices.shape(1));
  Buffer<double> center(2 * static_cast<std::size_t>(resamples));
  // Three values a resample, against two for the center; the intervals below are 3 rows of 2
  // whatever the number of resamples.
  Buffer<double> scatter(3 * static_cast<std::size_t>(resamples));
  Buffer<double> intervals(6);
  std::int32_t status = TOLVANE_EXACT_OK;
  {
    py::gil_scoped_release unlocked;
    tolvane_exact_sd_resamples(x.data(), y.data(), &n, &mad, indices.data(), &size, &resamples,
                               &weight, &tune, &k, &level, &threads, center.data(), scatter.data(),
                               intervals.data(), &status);
  }
  raise_for(status, "tolvane_exact_sd_resamples");
  return py::make_tuple(matrix(center, resamples, 2), matrix(scatter, resamples, 3),
                        matrix(intervals, 3, 2));
}

// Every result is a single number, so there are no buffers to size. m, the statistic and the
// permutations go to the library as given, and what it objects to comes back in the status.
py::tuple exact_rank_test(const Column& x, const Column& y, std::int32_t m,
                          std::int32_t statistic, std::int32_t permutations, std::int32_t seed,
                          std::int32_t threads) {
  const std::int32_t n = sample_size(x, y);
  double observed = 0, pvalue = 0;
  std::int32_t splits = 0, exact = 0, status = TOLVANE_EXACT_OK;
  {
    py::gil_scoped_release unlocked;
    tolvane_exact_rank_test(x.data(), y.data(), &n, &m, &statistic, &permutations, &seed,
                            &threads, &observed, &pvalue, &splits, &exact, &status);
  }
  raise_for(status, "tolvane_exact_rank_test");
  // The library's flag becomes a Python bool, true for the value 1 alone.
  return py::make_tuple(observed, pvalue, splits, exact == 1);
}

py::tuple exact_dd_cv(const Column& x, const Column& y, const Indices& classes,
                      std::int32_t classes_count, std::int32_t fold_count, std::int32_t seed,
                      std::int32_t k_most, std::int32_t threads) {
  const std::int32_t n = sample_size(x, y);
  require_classes(classes, n, classes_count);
  // sizes the classes' buffer: from 0 to n - 1, n (k_most + 1) within int32 as the library asks
  if (k_most < 0 || k_most >= n || static_cast<std::int64_t>(n) * (k_most + 1) > kLargestCount)
    throw py::value_error("k_most must be from 0 to n - 1, n (k_most + 1) at most 2^31 - 1");
  // The test above compares k_most with n before it adds 1, so the sum cannot overflow, and it
  // multiplies in 64 bits. With n = 100 and k_most = 9 there is room for 1000 predictions,
  // returned as 10 rows of 100.
  Buffer<std::int32_t> folds(static_cast<std::size_t>(n));
  Buffer<std::int32_t> predicted(static_cast<std::size_t>(n) * (k_most + 1));
  std::int32_t status = TOLVANE_EXACT_OK;
  {
    py::gil_scoped_release unlocked;
    tolvane_exact_dd_cv(x.data(), y.data(), &n, classes.data(), &classes_count, &fold_count,
                        &seed, &k_most, &threads, folds.data(), predicted.data(), &status);
  }
  raise_for(status, "tolvane_exact_dd_cv");
  const py::ssize_t step = sizeof(std::int32_t);
  // Each of the k_most + 1 rows holds one prediction for every sample point, in the sample's
  // order.
  return py::make_tuple(folds.release_as_vector(static_cast<std::size_t>(n)),
                        predicted.release_as({k_most + 1, n}, {n * step, step}));
}

// Both the sample with its classes and the new points are checked before anything is allocated,
// since their sizes determine the buffers.
py::tuple exact_dd_predict(const Column& x, const Column& y, const Indices& classes,
                           std::int32_t classes_count, const Column& px, const Column& py_,
                           std::int32_t k, std::int32_t threads) {
  const std::int32_t n = sample_size(x, y);
  require_classes(classes, n, classes_count);
  require_points(px, py_);
  const std::int32_t count = size_of(px);
  Buffer<double> depth(static_cast<std::size_t>(count) * classes_count);
  Buffer<std::int32_t> predicted(static_cast<std::size_t>(count));
  std::int32_t status = TOLVANE_EXACT_OK;
  {
    py::gil_scoped_release unlocked;
    tolvane_exact_dd_predict(x.data(), y.data(), &n, classes.data(), &classes_count, px.data(),
                             py_.data(), &count, &k, &threads, depth.data(), predicted.data(),
                             &status);
  }
  raise_for(status, "tolvane_exact_dd_predict");
  const py::ssize_t step = sizeof(double);
  // class by class in the library: a (count, classes) array in Fortran order
  return py::make_tuple(predicted.release_as_vector(static_cast<std::size_t>(count)),
                        depth.release_as({count, classes_count}, {step, count * step}));
}

// Each result but the folds has a leading dimension of 3. Its three layers lie one after another
// in the buffer, so indexing the first axis in Python picks out one layer whole.
py::tuple exact_dd_polynomial(const Column& x, const Column& y, const Indices& classes,
                              std::int32_t classes_count, std::int32_t fold_count,
                              std::int32_t seed, std::int32_t threads) {
  const std::int32_t n = sample_size(x, y);
  const std::int32_t pairs = pairs_of(classes, n, classes_count);
  Buffer<std::int32_t> folds(static_cast<std::size_t>(n));
  Buffer<std::int32_t> predicted(static_cast<std::size_t>(n) * 3);
  // Three layers of three coefficients a pair. Four classes make 6 pairs and 54 values, and
  // element (2, 1, 0) is value 2 * 18 + 1 * 3 = 39.
  Buffer<double> coefficients(static_cast<std::size_t>(pairs) * 9);
  Buffer<std::int32_t> mirrored(static_cast<std::size_t>(pairs) * 3);
  std::int32_t status = TOLVANE_EXACT_OK;
  {
    py::gil_scoped_release unlocked;
    tolvane_exact_dd_polynomial(x.data(), y.data(), &n, classes.data(), &classes_count,
                                &fold_count, &seed, &threads, folds.data(), predicted.data(),
                                coefficients.data(), mirrored.data(), &status);
  }
  raise_for(status, "tolvane_exact_dd_polynomial");
  // Two item sizes, because the labels and flags are 32-bit integers and the coefficients doubles;
  // strides are in bytes and must match their own array.
  const py::ssize_t step = sizeof(std::int32_t), wide = sizeof(double);
  return py::make_tuple(folds.release_as_vector(static_cast<std::size_t>(n)),
                        predicted.release_as({3, n}, {n * step, step}),
                        coefficients.release_as({3, pairs, 3},
                                                {pairs * 3 * wide, 3 * wide, wide}),
                        mirrored.release_as({3, pairs}, {pairs * step, step}));
}

// Takes one layer of what exact_dd_polynomial returns: coefficients[i] and mirrored[i] for the
// same i, with the same classes.
py::tuple exact_dd_polynomial_predict(const Column& x, const Column& y, const Indices& classes,
                                      std::int32_t classes_count, const Column& coefficients,
                                      const Indices& mirrored, const Column& px,
                                      const Column& py_, std::int32_t threads) {
  const std::int32_t n = sample_size(x, y);
  // The number of pairs is worked out again from classes_count, so the separators must come from a
  // fit with as many classes. Their total size is compared, not their shape, which lets a (pairs,
  // 3) layer through as it is.
  const std::int32_t pairs = pairs_of(classes, n, classes_count);
  require_points(px, py_);
  if (coefficients.size() != static_cast<py::ssize_t>(pairs) * 3 || mirrored.size() != pairs)
    throw py::value_error("the separators must be three coefficients and a flag a pair");
  const std::int32_t count = size_of(px);
  // One depth for each point in each class, stored class after class; the strides at the end
  // present it with one row a point.
  Buffer<double> depth(static_cast<std::size_t>(count) * classes_count);
  Buffer<std::int32_t> predicted(static_cast<std::size_t>(count));
  std::int32_t status = TOLVANE_EXACT_OK;
  {
    py::gil_scoped_release unlocked;
    tolvane_exact_dd_polynomial_predict(x.data(), y.data(), &n, classes.data(), &classes_count,
                                        coefficients.data(), mirrored.data(), px.data(),
                                        py_.data(), &count, &threads, depth.data(),
                                        predicted.data(), &status);
  }
  raise_for(status, "tolvane_exact_dd_polynomial_predict");
  const py::ssize_t step = sizeof(double);
  return py::make_tuple(predicted.release_as_vector(static_cast<std::size_t>(count)),
                        depth.release_as({count, classes_count}, {step, count * step}));
}

}  // namespace tolvane_python
