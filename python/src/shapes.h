// The sizes the library reads, checked before a call: it reads n values of
// each sample column, as many of each point column, and every row of a
// table, so arrays of other sizes (the parts of a Fit edited by hand) must
// not reach it.  The Python layer checks a Fit's parts first; these checks
// keep the binding itself from reading past an array.
#ifndef TOLVANE_PYTHON_SHAPES_H
#define TOLVANE_PYTHON_SHAPES_H

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <limits>

namespace tolvane_python {

namespace py = pybind11;

constexpr py::ssize_t kLargestCount = std::numeric_limits<std::int32_t>::max();

// The sample size of two coordinate columns of one length, from 1.
inline std::int32_t sample_size(const py::array& x, const py::array& y) {
  if (x.ndim() != 1 || y.ndim() != 1 || x.size() != y.size() || x.size() < 1 ||
      x.size() > kLargestCount)
    throw py::value_error("the sample's coordinates must be two columns of one length, from 1");
  return static_cast<std::int32_t>(x.size());
}

// Point columns of one length.
inline void require_points(const py::array& px, const py::array& py_) {
  if (px.ndim() != 1 || py_.ndim() != 1 || px.size() != py_.size())
    throw py::value_error("the points' coordinates must be two columns of one length");
}

}  // namespace tolvane_python

#endif
