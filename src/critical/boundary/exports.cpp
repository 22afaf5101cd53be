// The four entry points: arguments by address in, one call into the core.
#include "tolvane.h"

#include "critical/depth/depth.h"
#include "critical/order/quicksort.h"
#include "critical/order/select.h"

// On Windows the module-definition file alone makes the export table.
#ifdef _WIN32
#define TOLVANE_EXPORT
#else
#define TOLVANE_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

TOLVANE_EXPORT void pdsample_(double* x, const double* y, const int32_t* n, double* dep,
                              double* med, double* mad, double* angle) {
  tolvane::sample_depth(x, y, *n, dep, tolvane::DirectionTable{angle, med, mad});
}

TOLVANE_EXPORT void pdpoint_(double* p, double* x, const double* y, const int32_t* n,
                             double* dep, const double* med, const double* mad,
                             const double* angle) {
  tolvane::point_depth(p, x, y, *n, *dep, tolvane::DirectionTableView{angle, med, mad});
}

TOLVANE_EXPORT double select_(const int32_t* k, const int32_t* n, double* a, int32_t* idx) {
  return tolvane::select_kth(*k, *n, a, idx);
}

TOLVANE_EXPORT void quicksort_(const int32_t* n, double* a, int32_t* idx) {
  tolvane::quicksort(*n, a, idx);
}

}  // extern "C"
