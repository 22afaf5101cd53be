// What loading and unloading the library do.
#include <cfenv>
#include <cstdio>

#ifdef _WIN32
#include <float.h>
#endif

namespace {

// The depth routines divide by zero scales and take the tangent of zero on
// purpose: masking every floating-point exception of the loading thread makes
// those operations yield infinities and NaNs instead of traps.  In a Windows
// DLL, as in a shared object, the constructor runs when the library is
// loaded, on the loading thread, and the destructor when it is unloaded.
__attribute__((constructor)) void mask_floating_point_exceptions() {
  std::fenv_t saved;
  std::feholdexcept(&saved);
#ifdef _WIN32
  // mingw-w64's feholdexcept masks the x87 unit only; the C runtime masks SSE.
  _control87(_MCW_EM, _MCW_EM);
#endif
}

__attribute__((destructor)) void flush_output_streams() { std::fflush(nullptr); }

}  // namespace
