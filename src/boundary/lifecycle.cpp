// What loading and unloading the library do.
#include <cfenv>
#include <cstdio>

namespace {

// The depth routines divide by zero scales and take the tangent of zero on
// purpose: masking every floating-point exception of the loading thread makes
// those operations yield infinities and NaNs instead of traps.
__attribute__((constructor)) void mask_floating_point_exceptions() {
  std::fenv_t saved;
  std::feholdexcept(&saved);
}

__attribute__((destructor)) void flush_output_streams() { std::fflush(nullptr); }

}  // namespace
