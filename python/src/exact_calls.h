// The exact depth's entries, as the module exposes them.
#ifndef TOLVANE_PYTHON_EXACT_CALLS_H
#define TOLVANE_PYTHON_EXACT_CALLS_H

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "buffers.h"

namespace tolvane_python {

namespace py = pybind11;

// An entry's status other than OK, with the entry's name; Python sees it as
// tolvane._native.StatusError(status, entry).
struct StatusError : std::runtime_error {
  StatusError(std::int32_t code, const char* name)
      : std::runtime_error(name), status(code), entry(name) {}
  std::int32_t status;
  std::string entry;
};

// The exact table as the library stores it, column by column.
using FortranTable = py::array_t<double, py::array::f_style | py::array::forcecast>;

// The exact table of the sample (x, y), its frame exponent, the
// outlyingness, depth and attaining row (from 1) of every sample point, and
// the depth map with each map row's row in the table (from 1).
py::dict exact_sample(const Column& x, const Column& y, std::int32_t threads, bool waits);

// Outlyingness, depth and attaining row of the points (px, py) against the
// sample and its table (or map).
py::tuple exact_points(const py::array_t<double>& px, const py::array_t<double>& py_,
                       const Column& x, const Column& y, const FortranTable& table,
                       std::int32_t threads);

// The depth regions of the levels, from the map: for each level an (k, 2)
// array of its vertices.
py::list exact_regions(const Column& x, const Column& y, const FortranTable& map,
                       const Column& levels);

// The library's words for a status (tolvane_exact_describe).
std::string exact_describe(std::int32_t status);

// The projection median from the map: its coordinates, outlyingness, depth
// and the three signed map rows (from 1) of its certificate.
py::tuple exact_median(const Column& x, const Column& y, const FortranTable& map);

}  // namespace tolvane_python

#endif
