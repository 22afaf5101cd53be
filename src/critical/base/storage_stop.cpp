/*
 * Ends the process with one message, its exit status telling an impossible size from a refused
 * request.
 */
#include "critical/base/storage_stop.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tolvane {

void storage_failed(double /*bytes*/, bool too_large) {
  if (too_large) {
    std::fputs("Runtime error: Attempt to allocate a negative amount of memory.\n", stderr);
    std::exit(2);
  }
  // errno still holds malloc's error, as obtain_block calls this straight after the refusal.
  std::fprintf(stderr, "Operating system error: %s\n%s\n", std::strerror(errno),
               "Memory allocation failed");
  std::exit(1);
}

}  // namespace tolvane
