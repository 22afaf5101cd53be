// The library's version: DESCRIPTION's Version, which every build passes as
// TOLVANE_VERSION (CMake, the R package's configure, the Python package's
// setup.py), so that the library, the R package and the Python package can be
// seen to be one release.
#include "tolvane_exact.h"

#ifndef TOLVANE_VERSION
#error "TOLVANE_VERSION, the Version of DESCRIPTION, must be defined by the build"
#endif
// Given unquoted and made a string here, so that no shell or make on the way
// has to keep quotes.
#define TOLVANE_TEXT(token) #token
#define TOLVANE_QUOTED(token) TOLVANE_TEXT(token)

extern "C" void tolvane_exact_version(const char** version) {
  if (version != nullptr) *version = TOLVANE_QUOTED(TOLVANE_VERSION);
}
