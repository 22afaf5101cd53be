// The exact fit in arcs (tolvane_exact.h): the split of the half-turn, the
// rows of some arcs, and the join of all arcs' rows with the depth map, so
// that Python can sweep the arcs elsewhere (a cluster's workers) and still
// hold the one canonical table.
#ifndef TOLVANE_PYTHON_ARC_CALLS_H
#define TOLVANE_PYTHON_ARC_CALLS_H

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>

#include "buffers.h"
#include "exact_calls.h"

namespace tolvane_python {

// The 2 (arcs - 1) doubles of the split directions of `arcs` arcs of the
// fit with that MAD (TOLVANE_EXACT_MAD_...).
py::array_t<double> exact_splits(const Column& x, const Column& y, std::int32_t arcs,
                                 std::int32_t mad);

// The table rows of arcs first .. first + count - 1 (from 1) on `threads`
// threads, as a Fortran-ordered (rows, columns) array.
py::array_t<double> exact_arcs(const Column& x, const Column& y, const Column& splits,
                               std::int32_t arcs, std::int32_t first, std::int32_t count,
                               std::int32_t threads, bool waits, std::int32_t mad);

// The joined table's check and the sample's ratings (exponent, outlyingness,
// depth, argmax), and its depth map (map, map_index), as exact_sample gives
// them.
py::dict exact_join(const Column& x, const Column& y, const FortranTable& table,
                    std::int32_t threads, bool waits);

// The map piece of arcs first .. first + count - 1: the rows kept (a
// Fortran-ordered (rows, columns) array), their numbers among the arcs' rows
// (from 1) and the piece's summary.
py::tuple exact_arcs_map(const Column& x, const Column& y, const Column& splits,
                         std::int32_t arcs, std::int32_t first, std::int32_t count,
                         std::int32_t threads, bool waits, std::int32_t mad);

using Numbers = py::array_t<std::int32_t, py::array::c_style | py::array::forcecast>;

// The join of map pieces, their summaries one after the other, each one's
// kept rows counted in piece_rows, their rows stacked and their numbers
// concatenated: the ratings, the map (map, map_index) and the frame, and
// the whole table's row count (rows); None where the pieces cannot decide
// the map.
py::object exact_join_map(const Column& x, const Column& y, const Column& piece,
                          const Numbers& piece_rows, const FortranTable& table,
                          const Numbers& numbers, std::int32_t threads, bool waits);

}  // namespace tolvane_python

#endif
