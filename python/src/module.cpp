// The compiled layer of the tolvane package: the library's C entries with
// NumPy arrays in and out.  Everything else (the checks of the arguments,
// the results' shapes and names) lives in the Python package.
#include <pybind11/pybind11.h>

#include <exception>

#include "arc_calls.h"
#include "critical_calls.h"
#include "exact_calls.h"
#include "inference_calls.h"
#include "tolvane_exact.h"

// The body runs once, at the first import, and an exception thrown in it makes that import fail.
// pybind11 matches the py::arg names to the C++ parameters by position and checks only their
// number at compile time, so two swapped names would still build but hand keyword callers' values
// to the wrong parameters.
PYBIND11_MODULE(_native, module) {
  namespace py = pybind11;
  using namespace tolvane_python;
  module.doc() = "The Tolvane libraries' C entries; use the tolvane package instead.";
  // Static storage lets the translator below name this without a capture, which it needs because
  // pybind11 takes the translator as a plain function pointer. The reference from
  // PyErr_NewException is never released, so the type outlives even a deletion of the module
  // attribute. RuntimeError as base lets a general handler catch it.
  static PyObject* status_error =
      PyErr_NewException("tolvane._native.StatusError", PyExc_RuntimeError, nullptr);
  module.attr("StatusError") = py::handle(status_error);
  // pybind11 runs this when a bound function throws. An exception of another type leaves through
  // the rethrow and goes on to the next translator, so a value_error from the shape checks still
  // reaches Python as ValueError.
  py::register_exception_translator([](std::exception_ptr raised) {
    try {
      if (raised) std::rethrow_exception(raised);
    } catch (const StatusError& error) {
      // Python unpacks a tuple value into the exception's arguments, so a handler reads the status
      // as args[0] and the entry as args[1].
      PyErr_SetObject(status_error, py::make_tuple(error.status, error.entry).ptr());
    }
  });
  // The assignment below builds a Python str from the characters, so the attribute doesn't depend
  // on the library's memory. Starting from null gives None if the entry leaves the pointer alone.
  const char* version = nullptr;
  tolvane_exact_version(&version);
  module.attr("library_version") = version;
  // The cast yields a plain Python int whatever type the C header gives the constant; an enum type
  // would have to be registered with pybind11 first.
  module.attr("exact_columns") = static_cast<int>(TOLVANE_EXACT_COLUMNS);
  // The default of mad becomes a Python object once, here at import, and serves every call that
  // omits the argument.
  module.def("exact_sample", &exact_sample, py::arg("x"), py::arg("y"), py::arg("threads"),
             py::arg("waits"), py::arg("mad") = static_cast<int>(TOLVANE_EXACT_MAD_MEDIAN),
             "tolvane_exact_fit: the exact table, the sample points' depths, the map and frame.");
  module.def("exact_check", &exact_check, py::arg("x"), py::arg("y"), py::arg("table"),
             py::arg("mad") = static_cast<int>(TOLVANE_EXACT_MAD_MEDIAN),
             "tolvane_exact_check: whether the table is the sample's exact table.");
  module.def("exact_map", &exact_map, py::arg("x"), py::arg("y"), py::arg("table"),
             "tolvane_exact_map: the depth map of the table and its rows in the table.");
  // The further points come before the sample here and in critical_points, but after it in
  // exact_resamples and the two predict entries, so positional callers must mind the order.
  module.def("exact_points", &exact_points, py::arg("px"), py::arg("py"), py::arg("x"),
             py::arg("y"), py::arg("frame"), py::arg("table"), py::arg("threads"),
             "tolvane_exact_rate: further points' outlyingness, depth and attaining row.");
  module.def("exact_regions", &exact_regions, py::arg("x"), py::arg("y"), py::arg("map"),
             py::arg("levels"), "tolvane_exact_regions: the depth regions' vertices.");
  module.def("exact_median", &exact_median, py::arg("x"), py::arg("y"), py::arg("map"),
             "tolvane_exact_median: the projection median and its certificate.");
  module.def("exact_table_rows", &exact_table_rows, py::arg("index"), py::arg("rows"),
             "tolvane_exact_table_rows: signed map rows numbered in the table.");
  module.def("exact_splits", &exact_splits, py::arg("x"), py::arg("y"), py::arg("arcs"),
             py::arg("mad") = static_cast<int>(TOLVANE_EXACT_MAD_MEDIAN),
             "tolvane_exact_splits: the split directions of the half-turn's arcs.");
  module.def("exact_arcs", &exact_arcs, py::arg("x"), py::arg("y"), py::arg("splits"),
             py::arg("arcs"), py::arg("first"), py::arg("count"), py::arg("threads"),
             py::arg("waits"), py::arg("mad") = static_cast<int>(TOLVANE_EXACT_MAD_MEDIAN),
             "tolvane_exact_arcs: the table rows of some arcs.");
  module.def("exact_join", &exact_join, py::arg("x"), py::arg("y"), py::arg("table"),
             py::arg("threads"), py::arg("waits"),
             "tolvane_exact_join: the joined table's ratings, depth map and frame.");
  // Unlike in exact_arcs, mad has no default here, and a call that leaves it out raises TypeError.
  module.def("exact_arcs_map", &exact_arcs_map, py::arg("x"), py::arg("y"), py::arg("splits"),
             py::arg("arcs"), py::arg("first"), py::arg("count"), py::arg("threads"),
             py::arg("waits"), py::arg("mad"),
             "tolvane_exact_arcs_map: the map piece of some arcs.");
  module.def("exact_join_map", &exact_join_map, py::arg("x"), py::arg("y"), py::arg("piece"),
             py::arg("piece_rows"), py::arg("table"), py::arg("numbers"), py::arg("threads"),
             py::arg("waits"),
             "tolvane_exact_join_map: the map, frame and ratings from map pieces, or None.");
  module.def("exact_frame", &exact_frame, py::arg("x"), py::arg("y"),
             "tolvane_exact_frame: the frame that a fit keeps for rating.");
  module.def("exact_map_room", &exact_map_room, py::arg("n"),
             "tolvane_exact_map_room: the room for a map piece's kept rows.");
  module.def("exact_room", &exact_room, py::arg("n"),
             "tolvane_exact_room: a table's first room and the largest sample's size.");
  module.def("exact_limits", &exact_limits,
             "tolvane_exact_limits: the largest samples and coordinate, the default cutoff.");
  module.def("exact_costs", &exact_costs, py::arg("n"), py::arg("distinct"), py::arg("rows"),
             py::arg("points"), py::arg("threads"),
             "tolvane_exact_costs: the fit's and a rating's seconds and working bytes.");
  module.def("exact_describe", &exact_describe, py::arg("status"),
             "tolvane_exact_describe: the library's words for a status.");
  module.def("exact_lines", &exact_lines, py::arg("x"), py::arg("y"),
             "tolvane_exact_lines: the lines that hold more than half of the sample.");
  module.def("exact_note", &exact_note, py::arg("picture"), py::arg("line"),
             "tolvane_exact_note: the note of a picture of a degenerate sample.");
  // The integers are 32-bit, and pybind11 refuses what doesn't fit instead of wrapping it: a seed
  // of 2147483647 passes, 2147483648 raises TypeError.
  module.def("exact_draws", &exact_draws, py::arg("n"), py::arg("size"), py::arg("replicates"),
             py::arg("replace"), py::arg("seed"),
             "tolvane_exact_draws: resamples' indices from the library's generator.");
  // The index arrays are converted to contiguous 32-bit integers before the call, so an int64
  // array is copied, and a fractional index is truncated, 2.7 to 2, without an error. The keyword
  // is "py" although the C++ parameter is py_, since py already names the namespace there.
  module.def("exact_resamples", &exact_resamples, py::arg("x"), py::arg("y"), py::arg("indices"),
             py::arg("sizes"), py::arg("px"), py::arg("py"), py::arg("medians"), py::arg("threads"),
             py::arg("mad") = static_cast<int>(TOLVANE_EXACT_MAD_MEDIAN),
             "tolvane_exact_resamples: many small exact fits by their indices.");
  // Here k is a real number, so 3 and 3.0 both pass; in exact_dd_predict it is an integer, and 3.0
  // raises TypeError.
  module.def("exact_sd_resamples", &exact_sd_resamples, py::arg("x"), py::arg("y"),
             py::arg("indices"), py::arg("weight"), py::arg("tune"), py::arg("k"), py::arg("level"),
             py::arg("threads"), py::arg("mad") = static_cast<int>(TOLVANE_EXACT_MAD_MEDIAN),
             "tolvane_exact_sd_resamples: the Stahel-Donoho estimates of resamples.");
  // The two samples arrive as one pair of columns split by m: with 50 points and m = 30, the first
  // 30 are the first sample and the other 20 the second.
  module.def("exact_rank_test", &exact_rank_test, py::arg("x"), py::arg("y"), py::arg("m"),
             py::arg("statistic"), py::arg("permutations"), py::arg("seed"),
             py::arg("threads"), "tolvane_exact_rank_test: a depth rank test.");
  // With k_most = 5 the class array has 6 rows, one for the largest-depth rule and five for the
  // neighbour counts.
  module.def("exact_dd_cv", &exact_dd_cv, py::arg("x"), py::arg("y"), py::arg("classes"),
             py::arg("classes_count"), py::arg("fold_count"), py::arg("seed"),
             py::arg("k_most"), py::arg("threads"),
             "tolvane_exact_dd_cv: the DD-classifier's cross-validated classes.");
  // The sample and its classes are passed again with the k chosen by the caller, as exact_dd_cv
  // returns no fitted object to hand over.
  module.def("exact_dd_predict", &exact_dd_predict, py::arg("x"), py::arg("y"),
             py::arg("classes"), py::arg("classes_count"), py::arg("px"), py::arg("py"),
             py::arg("k"), py::arg("threads"),
             "tolvane_exact_dd_predict: classes and depths of further points.");
  module.def("exact_dd_polynomial", &exact_dd_polynomial, py::arg("x"), py::arg("y"),
             py::arg("classes"), py::arg("classes_count"), py::arg("fold_count"),
             py::arg("seed"), py::arg("threads"),
             "tolvane_exact_dd_polynomial: the polynomial separators, cross-validated.");
  // This takes the separators of one degree, while exact_dd_polynomial returns those of three: the
  // caller passes one (pairs, 3) slice of the coefficients and the matching row of mirrored flags.
  module.def("exact_dd_polynomial_predict", &exact_dd_polynomial_predict, py::arg("x"),
             py::arg("y"), py::arg("classes"), py::arg("classes_count"),
             py::arg("coefficients"), py::arg("mirrored"), py::arg("px"), py::arg("py"),
             py::arg("threads"),
             "tolvane_exact_dd_polynomial_predict: classes and depths by the separators.");
  module.def("exact_coverage", &exact_coverage, py::arg("depth"), py::arg("coverage"),
             "tolvane_exact_coverage: the depth level of each coverage.");
  module.def("exact_trimmed_mean", &exact_trimmed_mean, py::arg("x"), py::arg("y"),
             py::arg("depth"), py::arg("level"),
             "tolvane_exact_trimmed_mean: the depth-trimmed mean.");
  module.def("exact_stahel_donoho", &exact_stahel_donoho, py::arg("x"), py::arg("y"),
             py::arg("outlyingness"), py::arg("depth"), py::arg("weight"), py::arg("tune"),
             py::arg("k"), py::arg("mad") = static_cast<int>(TOLVANE_EXACT_MAD_MEDIAN),
             "tolvane_exact_stahel_donoho: the Stahel-Donoho estimate.");
  module.def("exact_region_areas", &exact_region_areas, py::arg("x"), py::arg("y"),
             py::arg("map"), py::arg("depth"), py::arg("levels"),
             "tolvane_exact_region_areas: the depth regions' areas.");
  module.def("exact_bagplot", &exact_bagplot, py::arg("x"), py::arg("y"), py::arg("map"),
             py::arg("depth"), py::arg("factor"), py::arg("bag_form"), py::arg("loop_form"),
             "tolvane_exact_bagplot: the bag, the fence, the loop and each point's place.");
  // These values come from the library's header at compile time, so Python code that uses the
  // names needs no copy of the numbers and follows the header at the next build.
  module.attr("WEIGHT_SDE") = static_cast<int>(TOLVANE_EXACT_WEIGHT_SDE);
  module.attr("WEIGHT_DEPTH") = static_cast<int>(TOLVANE_EXACT_WEIGHT_DEPTH);
  module.attr("BAG_INTERPOLATED") = static_cast<int>(TOLVANE_EXACT_BAG_INTERPOLATED);
  module.attr("BAG_REGION") = static_cast<int>(TOLVANE_EXACT_BAG_REGION);
  module.attr("LOOP_POINTS") = static_cast<int>(TOLVANE_EXACT_LOOP_POINTS);
  module.attr("LOOP_WITH_BAG") = static_cast<int>(TOLVANE_EXACT_LOOP_WITH_BAG);
  // The table has 2n^2 rows: 20000 for 100 points, and 268424450 for the largest sample of 11585,
  // in each of three arrays of doubles.
  module.def("critical_sample", &critical_sample, py::arg("x"), py::arg("y"), py::arg("waits"),
             "pdsample_: the sample points' depths and the critical direction table.");
  // Here mad is the table's column of scales, not the integer choice that the exact entries take
  // under the same name. The three columns must come from the same sample as x and y.
  module.def("critical_points", &critical_points, py::arg("px"), py::arg("py"), py::arg("x"),
             py::arg("y"), py::arg("med"), py::arg("mad"), py::arg("angle"),
             "pdpoint_ for each further point: its depth.");
}
