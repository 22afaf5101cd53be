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

// Throws StatusError for a status other than OK.
void raise_for(std::int32_t status, const char* entry);

// A table of `rows` rows in a block stored column by column, as a
// Fortran-ordered NumPy array that the library is handed back as it is.
py::array_t<double> release_table(Buffer<double>& block, std::int32_t rows);

// What the fit and the join write: the table and the map's index (in the
// room the fit asks for, or the join's own), the frame and the ratings of
// the sample's n points (obtained before the call).
struct Fitted {
  explicit Fitted(std::size_t points)
      : frame(TOLVANE_EXACT_FRAME_SIZE), outlyingness(points), depth(points), argmax(points),
        n(points) {}
  Room room;
  Buffer<double> frame, outlyingness, depth;
  Buffer<std::int32_t> argmax;
  std::int32_t rows = 0, map_rows = 0;
  std::size_t n;

  // The table, its map (the rows the index names, from 1), the index, the
  // frame and its table exponent, and the ratings, handed to Python.
  py::dict release();
};

// The exact table of the sample (x, y), its frame exponent, the
// outlyingness, depth and attaining row (from 1) of every sample point, the
// depth map with each map row's row in the table (from 1), and the frame;
// mad is the library's TOLVANE_EXACT_MAD_... value.
py::dict exact_sample(const Column& x, const Column& y, std::int32_t threads, bool waits,
                      std::int32_t mad);

// Whether the table is the exact table of the sample with that MAD
// (tolvane_exact_check): StatusError when it is not.
void exact_check(const Column& x, const Column& y, const FortranTable& table, std::int32_t mad);

// The depth map of the sample's table and each map row's row in the table
// (from 1), as exact_sample gives them.
py::tuple exact_map(const Column& x, const Column& y, const FortranTable& table);

// Outlyingness, depth and attaining row of the points (px, py) against the
// sample and its table (or map), through the fit's frame.
py::tuple exact_points(const py::array_t<double>& px, const py::array_t<double>& py_,
                       const Column& x, const Column& y, const Column& frame,
                       const FortranTable& table, std::int32_t threads);

// The depth regions of the levels, from the map: for each level an (k, 2)
// array of its vertices.
py::list exact_regions(const Column& x, const Column& y, const FortranTable& map,
                       const Column& levels);

// The frame of the sample (x, y), as a fit keeps it.
py::array_t<double> exact_frame(const Column& x, const Column& y);

// The room for the table of n points that nearly always suffices, and the
// largest n whose room is one array of at most 2^31 - 1 doubles.
py::tuple exact_room(std::int32_t n);

// The room for a map piece's kept rows (tolvane_exact_map_room).
std::int32_t exact_map_room(std::int32_t n);

// The limits both packages check (tolvane_exact_limits): the four
// routines' largest sample and coordinate, the largest exact sample and
// the default outlier cutoff.
py::tuple exact_limits();

// The library's own costs (tolvane_exact_costs): the fit's seconds and
// bytes, and those of rating `points` points against `rows` rows.
py::tuple exact_costs(std::int32_t n, std::int32_t distinct, std::int32_t rows, double points,
                      std::int32_t threads);

// The library's words for a status (tolvane_exact_describe).
std::string exact_describe(std::int32_t status);

// The lines that hold more than half of the sample (x, y): the points on
// each, for each sample point 1 where it is off one of them, and where
// there is one line its two points farthest apart, one a row (else None).
py::tuple exact_lines(const Column& x, const Column& y);

// The note of a picture of a degenerate sample (tolvane_exact_note), to be
// formatted with %.
std::string exact_note(std::int32_t picture, bool line);

// The projection median from the map: its coordinates, outlyingness, depth
// and the three signed map rows (from 1) of its certificate.
py::tuple exact_median(const Column& x, const Column& y, const FortranTable& map);

// Signed rows of a depth map (from 1, 0 for none) as the signed rows of its
// table that the map's index names (tolvane_exact_table_rows).
using Index = py::array_t<std::int32_t, py::array::c_style | py::array::forcecast>;
py::array_t<std::int32_t> exact_table_rows(const Index& index, const Index& rows);

// The depth level of each coverage and the share of the sample it holds.
py::tuple exact_coverage(const Column& depth, const Column& coverage);

// The depth-trimmed mean at the level: its two coordinates and the points
// averaged.
py::tuple exact_trimmed_mean(const Column& x, const Column& y, const Column& depth,
                             double level);

// The Stahel-Donoho estimate: center, cov, cutoff, weights, scaled
// outlyingness, robust and classical distances, positive, singular.
py::dict exact_stahel_donoho(const Column& x, const Column& y, const Column& outlyingness,
                             const Column& depth, std::int32_t weight, double tune, double k,
                             std::int32_t mad);

// The areas of the regions of the levels, the share of the sample at or
// above each, and their vertex counts.
py::tuple exact_region_areas(const Column& x, const Column& y, const FortranTable& map,
                             const Column& depth, const Column& levels);

// The bagplot: median, levels (inner, outer, lambda), bag, fence and loop as
// (k, 2) arrays, each point's place (1 bag, 2 loop, 3 outside) and the
// points in the bag.
py::dict exact_bagplot(const Column& x, const Column& y, const FortranTable& map,
                       const Column& depth, double factor, std::int32_t bag_form,
                       std::int32_t loop_form);

}  // namespace tolvane_python

#endif
