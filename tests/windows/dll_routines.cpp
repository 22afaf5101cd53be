// The four routines as tolvane.h declares them, each passing its call on to
// the routine of the same name in Tolvane.dll, loaded with LoadLibrary and
// resolved with GetProcAddress: the shared test fixtures, linked with this
// file, test the DLL itself.
#include <cstdio>
#include <cstdlib>

#include "library_loader.h"
#include "tolvane.h"

namespace {

struct Routines {
  decltype(&pdsample_) pdsample;
  decltype(&pdpoint_) pdpoint;
  decltype(&select_) select;
  decltype(&quicksort_) quicksort;
};

template <typename Function>
Function resolve(library_loader::Handle library, const char* name) {
  const auto routine = library_loader::find<Function>(library, name);
  if (routine == nullptr) {
    std::fprintf(stderr, "%s has no routine %s\n", TOLVANE_LIBRARY_PATH, name);
    std::abort();
  }
  return routine;
}

const Routines& routines() {
  static const Routines loaded = [] {
    const library_loader::Handle library = library_loader::load(TOLVANE_LIBRARY_PATH);
    if (library == nullptr) {
      std::fprintf(stderr, "cannot load %s: %s\n", TOLVANE_LIBRARY_PATH,
                   library_loader::last_error().c_str());
      std::abort();
    }
    return Routines{resolve<decltype(&pdsample_)>(library, "pdsample_"),
                    resolve<decltype(&pdpoint_)>(library, "pdpoint_"),
                    resolve<decltype(&select_)>(library, "select_"),
                    resolve<decltype(&quicksort_)>(library, "quicksort_")};
  }();
  return loaded;
}

}  // namespace

extern "C" {

void pdsample_(double* x, const double* y, const int32_t* n, double* dep, double* med,
               double* mad, double* angle) {
  routines().pdsample(x, y, n, dep, med, mad, angle);
}

void pdpoint_(double* p, double* x, const double* y, const int32_t* n, double* dep,
              const double* med, const double* mad, const double* angle) {
  routines().pdpoint(p, x, y, n, dep, med, mad, angle);
}

double select_(const int32_t* k, const int32_t* n, double* a, int32_t* idx) {
  return routines().select(k, n, a, idx);
}

void quicksort_(const int32_t* n, double* a, int32_t* idx) { routines().quicksort(n, a, idx); }

}  // extern "C"
