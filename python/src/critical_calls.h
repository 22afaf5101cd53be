// The four routines' depth over the critical directions (tolvane.h), as the
// module exposes it.
#ifndef TOLVANE_PYTHON_CRITICAL_CALLS_H
#define TOLVANE_PYTHON_CRITICAL_CALLS_H

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "buffers.h"

namespace tolvane_python {

namespace py = pybind11;

// pdsample_: the depth of every sample point and the critical direction
// table's columns med, mad and angle (2n^2 rows each).
py::tuple critical_sample(const Column& x, const Column& y, bool waits);

// pdpoint_ for each point (px, py): its depth against the sample and table.
py::array_t<double> critical_points(const py::array_t<double>& px, const py::array_t<double>& py_,
                                    const Column& x, const Column& y, const Column& med,
                                    const Column& mad, const Column& angle);

}  // namespace tolvane_python

#endif
