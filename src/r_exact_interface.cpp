// The exact library's entries registered with R, in the R package's build
// only: every name of its export list (written into
// exact/entries/routines.inc by configure), with its count of arguments.
#include <R_ext/Rdynload.h>
#include <R_ext/Visibility.h>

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

}  // namespace

extern "C" attribute_visible void R_init_TolvaneExact(DllInfo* dll) {
  R_registerRoutines(dll, routines, nullptr, nullptr, nullptr);
  R_useDynamicSymbols(dll, FALSE);
  R_forceSymbols(dll, TRUE);
}
