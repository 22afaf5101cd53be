// The one way into the core from a C entry: the entry's body runs inside
// guarded(), which writes the status it returns, or the status of whatever
// it throws, so that no exception crosses extern "C" and ends the host's
// process.
#ifndef TOLVANE_EXACT_ENTRIES_GUARD_H
#define TOLVANE_EXACT_ENTRIES_GUARD_H

#include <cstdint>
#include <new>

#include "tolvane_exact.h"

namespace tolvane::exact_boundary {

// Runs body(), which returns a status, and writes that status; a
// std::bad_alloc is NO_MEMORY, anything else thrown a FAULT of the
// library's own.
template <class Body>
void guarded(std::int32_t* status, Body&& body) noexcept {
  try {
    *status = body();
  } catch (const std::bad_alloc&) {
    *status = TOLVANE_EXACT_NO_MEMORY;
  } catch (...) {
    *status = TOLVANE_EXACT_FAULT;
  }
}

}  // namespace tolvane::exact_boundary

#endif
