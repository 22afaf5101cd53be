// The exact library's entries registered with R, in the R package's build
// only: every name of its export list (written into
// exact/entries/routines.inc by configure), with its count of arguments,
// for .C; and, for .Call, the entries that ask for their room, given R's
// own vectors of the exact size as that room, so that R holds one table and
// no copy of it.
#include <R.h>
#include <R_ext/Rdynload.h>
#include <R_ext/Visibility.h>
#include <Rinternals.h>

#include <cstdint>
#include <initializer_list>

#include "tolvane_exact.h"

namespace {

template <typename... Arguments>
constexpr int arguments(void (*)(Arguments...)) {
  return static_cast<int>(sizeof...(Arguments));
}

#define TOLVANE_ROUTINE(name) {#name, reinterpret_cast<DL_FUNC>(&name), arguments(&name), nullptr},
const R_CMethodDef routines[] = {
#include "exact/entries/routines.inc"
    {nullptr, nullptr, 0, nullptr}};
#undef TOLVANE_ROUTINE

// The room of an entry as R vectors: the table a matrix of the library's
// columns, named by `columns`, and the index an integer vector.  Each is
// kept from the collector until the call ends; an allocation R refuses
// gives no room (the entry says NO_MEMORY) instead of a jump through it.
// The vertices are a matrix of two columns, x and y; the lines' sizes and
// the index integer vectors.
struct Room {
  SEXP columns = R_NilValue;
  SEXP block[4] = {R_NilValue, R_NilValue, R_NilValue, R_NilValue};  // by output
  std::int32_t output = 0, count = 0;

  ~Room() {
    for (SEXP b : block)
      if (b != R_NilValue) R_ReleaseObject(b);
  }
  SEXP operator[](std::int32_t output_asked) const { return block[output_asked]; }

  static SEXP allocate(void* data) {
    const Room& room = *static_cast<Room*>(data);
    switch (room.output) {
      case TOLVANE_EXACT_ROOM_TABLE: {
        SEXP table = PROTECT(Rf_allocMatrix(REALSXP, room.count, TOLVANE_EXACT_COLUMNS));
        SEXP names = PROTECT(Rf_allocVector(VECSXP, 2));
        SET_VECTOR_ELT(names, 1, room.columns);
        Rf_setAttrib(table, R_DimNamesSymbol, names);
        UNPROTECT(2);
        return table;
      }
      case TOLVANE_EXACT_ROOM_VERTICES:
        return Rf_allocMatrix(REALSXP, room.count, 2);
      default:
        return Rf_allocVector(INTSXP, room.count);
    }
  }
  static SEXP refused(SEXP, void*) { return R_NilValue; }

  static void* give(void* context, std::int32_t output, std::int32_t count) {
    Room& room = *static_cast<Room*>(context);
    if (output < 0 || output > TOLVANE_EXACT_ROOM_LINES) return nullptr;
    room.output = output;
    room.count = count;
    SEXP made = R_tryCatchError(&allocate, &room, &refused, nullptr);
    if (made == R_NilValue) return nullptr;
    R_PreserveObject(made);
    room.block[output] = made;
    const bool doubles = output == TOLVANE_EXACT_ROOM_TABLE || output == TOLVANE_EXACT_ROOM_VERTICES;
    return doubles ? static_cast<void*>(REAL(made)) : static_cast<void*>(INTEGER(made));
  }
};

// A list with these names, its values set later: every R allocation of a
// call is made before the library's work, so that none can jump through
// it.
SEXP named_list(std::initializer_list<const char*> names) {
  SEXP out = PROTECT(Rf_allocVector(VECSXP, static_cast<R_xlen_t>(names.size())));
  SEXP labels = PROTECT(Rf_allocVector(STRSXP, static_cast<R_xlen_t>(names.size())));
  R_xlen_t k = 0;
  for (const char* name : names) SET_STRING_ELT(labels, k++, Rf_mkChar(name));
  Rf_setAttrib(out, R_NamesSymbol, labels);
  UNPROTECT(2);
  return out;
}

// tolvane_exact_fit_into of the sample (x, y) with the MAD `mad` on
// `threads` threads: the status, the table (a matrix named by `columns`),
// the map's index, the frame and the sample's ratings.  The arguments are
// R's checked vectors: x and y doubles of one length, mad and threads one
// integer each.
SEXP exact_fit(SEXP x, SEXP y, SEXP mad, SEXP threads, SEXP columns) {
  const std::int32_t n = Rf_length(x);
  SEXP out = PROTECT(named_list(
      {"status", "table", "map_index", "frame", "outlyingness", "dep", "argmax"}));
  SEXP status = Rf_allocVector(INTSXP, 1);
  SET_VECTOR_ELT(out, 0, status);
  SEXP frame = Rf_allocVector(REALSXP, TOLVANE_EXACT_FRAME_SIZE);
  SET_VECTOR_ELT(out, 3, frame);
  SEXP outlyingness = Rf_allocVector(REALSXP, n);
  SET_VECTOR_ELT(out, 4, outlyingness);
  SEXP depth = Rf_allocVector(REALSXP, n);
  SET_VECTOR_ELT(out, 5, depth);
  SEXP argmax = Rf_allocVector(INTSXP, n);
  SET_VECTOR_ELT(out, 6, argmax);
  std::int32_t rows = 0, map_rows = 0;
  {
    Room room;
    room.columns = columns;
    tolvane_exact_fit_into(REAL(x), REAL(y), &n, INTEGER(mad), INTEGER(threads), &Room::give,
                           &room, &rows,
                           &map_rows, REAL(frame), REAL(outlyingness), REAL(depth),
                           INTEGER(argmax), INTEGER(status));
    if (INTEGER(status)[0] == TOLVANE_EXACT_OK) {
      SET_VECTOR_ELT(out, 1, room[TOLVANE_EXACT_ROOM_TABLE]);
      SET_VECTOR_ELT(out, 2, room[TOLVANE_EXACT_ROOM_INDEX]);
    }
  }
  UNPROTECT(1);
  return out;
}

// tolvane_exact_arcs_into: the status and the rows of arcs first .. first +
// count - 1 of the split.
SEXP exact_arcs(SEXP x, SEXP y, SEXP mad, SEXP splits, SEXP arcs, SEXP first, SEXP count,
                SEXP threads, SEXP columns) {
  const std::int32_t n = Rf_length(x);
  SEXP out = PROTECT(named_list({"status", "table"}));
  SEXP status = Rf_allocVector(INTSXP, 1);
  SET_VECTOR_ELT(out, 0, status);
  std::int32_t rows = 0;
  {
    Room room;
    room.columns = columns;
    tolvane_exact_arcs_into(REAL(x), REAL(y), &n, INTEGER(mad), REAL(splits), INTEGER(arcs),
                            INTEGER(first),
                            INTEGER(count), INTEGER(threads), &Room::give, &room, &rows,
                            INTEGER(status));
    if (INTEGER(status)[0] == TOLVANE_EXACT_OK) SET_VECTOR_ELT(out, 1, room[TOLVANE_EXACT_ROOM_TABLE]);
  }
  UNPROTECT(1);
  return out;
}

// tolvane_exact_arcs_map_into: the status, the rows that the map piece of
// arcs first .. first + count - 1 keeps, their numbers among the arcs' rows
// and the piece's summary.
SEXP exact_arcs_map(SEXP x, SEXP y, SEXP mad, SEXP splits, SEXP arcs, SEXP first, SEXP count,
                    SEXP threads, SEXP columns) {
  const std::int32_t n = Rf_length(x);
  SEXP out = PROTECT(named_list({"status", "table", "numbers", "piece"}));
  SEXP status = Rf_allocVector(INTSXP, 1);
  SET_VECTOR_ELT(out, 0, status);
  SEXP piece = Rf_allocVector(REALSXP, TOLVANE_EXACT_PIECE_SIZE);
  SET_VECTOR_ELT(out, 3, piece);
  std::int32_t rows = 0;
  {
    Room room;
    room.columns = columns;
    tolvane_exact_arcs_map_into(REAL(x), REAL(y), &n, INTEGER(mad), REAL(splits), INTEGER(arcs),
                                INTEGER(first), INTEGER(count), INTEGER(threads), &Room::give,
                                &room, &rows, REAL(piece), INTEGER(status));
    if (INTEGER(status)[0] == TOLVANE_EXACT_OK) {
      SET_VECTOR_ELT(out, 1, room[TOLVANE_EXACT_ROOM_TABLE]);
      SET_VECTOR_ELT(out, 2, room[TOLVANE_EXACT_ROOM_INDEX]);
    }
  }
  UNPROTECT(1);
  return out;
}

// tolvane_exact_join of the table joined from arcs, read where R holds it
// (a double matrix of the library's columns): the status, the map's rows
// and room for its index of the table's rows, the frame and the sample's
// ratings.
SEXP exact_join(SEXP x, SEXP y, SEXP table, SEXP threads) {
  const std::int32_t n = Rf_length(x), rows = Rf_nrows(table);
  SEXP out = PROTECT(named_list({"status", "map_rows", "index", "frame", "outlyingness", "dep",
                                 "argmax"}));
  SEXP values[7];
  const SEXPTYPE types[7] = {INTSXP, INTSXP, INTSXP, REALSXP, REALSXP, REALSXP, INTSXP};
  const R_xlen_t lengths[7] = {1, 1, rows, TOLVANE_EXACT_FRAME_SIZE, n, n, n};
  for (int k = 0; k < 7; ++k) {
    values[k] = Rf_allocVector(types[k], lengths[k]);
    SET_VECTOR_ELT(out, k, values[k]);
  }
  std::int32_t exponent = 0;
  tolvane_exact_join(REAL(x), REAL(y), &n, REAL(table), &rows, INTEGER(threads), &exponent,
                     INTEGER(values[1]), INTEGER(values[2]), REAL(values[3]), REAL(values[4]),
                     REAL(values[5]), INTEGER(values[6]), INTEGER(values[0]));
  UNPROTECT(1);
  return out;
}

// tolvane_exact_regions_into of the levels against the map (a double
// matrix of the library's columns): the status, each level's vertex count
// and the vertices, a matrix of x and y.
SEXP exact_regions(SEXP x, SEXP y, SEXP map, SEXP levels) {
  const std::int32_t n = Rf_length(x), rows = Rf_nrows(map), count = Rf_length(levels);
  SEXP out = PROTECT(named_list({"status", "vertices", "points"}));
  SEXP status = Rf_allocVector(INTSXP, 1);
  SET_VECTOR_ELT(out, 0, status);
  SEXP vertices = Rf_allocVector(INTSXP, count);
  SET_VECTOR_ELT(out, 1, vertices);
  std::int32_t total = 0;
  {
    Room room;
    tolvane_exact_regions_into(REAL(x), REAL(y), &n, REAL(map), &rows, REAL(levels), &count,
                               &Room::give, &room, INTEGER(vertices), &total, INTEGER(status));
    if (INTEGER(status)[0] == TOLVANE_EXACT_OK)
      SET_VECTOR_ELT(out, 2, room[TOLVANE_EXACT_ROOM_VERTICES]);
  }
  UNPROTECT(1);
  return out;
}

// tolvane_exact_lines_into: the status, the sizes of the lines that hold
// more than half of the sample, which points are off one of them, and the
// two ends of the one line (NaN where none or several).
SEXP exact_lines(SEXP x, SEXP y) {
  const std::int32_t n = Rf_length(x);
  SEXP out = PROTECT(named_list({"status", "sizes", "off", "ends"}));
  SEXP status = Rf_allocVector(INTSXP, 1);
  SET_VECTOR_ELT(out, 0, status);
  SEXP off = Rf_allocVector(INTSXP, n);
  SET_VECTOR_ELT(out, 2, off);
  SEXP ends = Rf_allocVector(REALSXP, 4);
  SET_VECTOR_ELT(out, 3, ends);
  std::int32_t count = 0;
  {
    Room room;
    tolvane_exact_lines_into(REAL(x), REAL(y), &n, &Room::give, &room, &count, INTEGER(off),
                             REAL(ends), INTEGER(status));
    if (INTEGER(status)[0] == TOLVANE_EXACT_OK)
      SET_VECTOR_ELT(out, 1, room[TOLVANE_EXACT_ROOM_LINES]);
  }
  UNPROTECT(1);
  return out;
}

const R_CallMethodDef calls[] = {
    {"tolvane_r_exact_fit", reinterpret_cast<DL_FUNC>(&exact_fit), 5},
    {"tolvane_r_exact_arcs", reinterpret_cast<DL_FUNC>(&exact_arcs), 9},
    {"tolvane_r_exact_arcs_map", reinterpret_cast<DL_FUNC>(&exact_arcs_map), 9},
    {"tolvane_r_exact_join", reinterpret_cast<DL_FUNC>(&exact_join), 4},
    {"tolvane_r_exact_regions", reinterpret_cast<DL_FUNC>(&exact_regions), 4},
    {"tolvane_r_exact_lines", reinterpret_cast<DL_FUNC>(&exact_lines), 2},
    {nullptr, nullptr, 0}};

}  // namespace

extern "C" attribute_visible void R_init_TolvaneExact(DllInfo* dll) {
  R_registerRoutines(dll, routines, calls, nullptr, nullptr);
  R_useDynamicSymbols(dll, FALSE);
  R_forceSymbols(dll, TRUE);
}
