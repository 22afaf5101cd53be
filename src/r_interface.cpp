// The four routines as the R package calls them.  What .C hands them: an R
// integer vector is an array of C int and an R numeric vector an array of C
// double.  The library's interface takes 32-bit two's complement integers
// and IEEE 754 doubles, so the package does not build where the two differ.
// (This file, only in the R package's build, is also the source that R's
// build expects at the top of src/; the library's own sources are in the
// subfolders.)
#include <R_ext/Rdynload.h>
#include <R_ext/Visibility.h>

#include <cstdint>
#include <limits>
#include <type_traits>

#include "critical/base/storage_stop.h"
#include "tolvane.h"

static_assert(std::is_same<std::int32_t, int>::value,
              "R integers must be the library's 32-bit integers");
static_assert(std::numeric_limits<double>::is_iec559 && sizeof(double) == 8,
              "R numerics must be the library's IEEE 754 doubles");

namespace {

// A work array that could not be had: the size asked for, in bytes.
struct StorageFailure {
  double bytes;
};

// Runs a routine's call; a work array it could not have ends the call, its
// arrays given back as the exception leaves their scopes, and its size
// comes back in `unobtained` (0 when the call ran) for R to raise the error.
template <typename Call>
void storage_guarded(double* unobtained, Call call) {
  *unobtained = 0;
  try {
    call();
  } catch (const StorageFailure& failure) {
    *unobtained = failure.bytes;
  }
}

void r_pdsample(double* x, const double* y, const int32_t* n, double* dep, double* med,
                double* mad, double* angle, double* unobtained) {
  storage_guarded(unobtained, [&] { pdsample_(x, y, n, dep, med, mad, angle); });
}

void r_pdpoint(double* p, double* x, const double* y, const int32_t* n, double* dep,
               const double* med, const double* mad, const double* angle, double* unobtained) {
  storage_guarded(unobtained, [&] { pdpoint_(p, x, y, n, dep, med, mad, angle); });
}

const R_CMethodDef routines[] = {
    {"pdsample", reinterpret_cast<DL_FUNC>(&r_pdsample), 8, nullptr},
    {"pdpoint", reinterpret_cast<DL_FUNC>(&r_pdpoint), 9, nullptr},
    {nullptr, nullptr, 0, nullptr}};

}  // namespace

// Inside R a failed allocation must not end the session.
void tolvane::storage_failed(double bytes, bool /*too_large*/) { throw StorageFailure{bytes}; }

// R calls the registered routines only, through the objects that useDynLib
// makes of them, never by a name looked up in the shared object.
extern "C" attribute_visible void R_init_Tolvane(DllInfo* dll) {
  R_registerRoutines(dll, routines, nullptr, nullptr, nullptr);
  R_useDynamicSymbols(dll, FALSE);
  R_forceSymbols(dll, TRUE);
}
