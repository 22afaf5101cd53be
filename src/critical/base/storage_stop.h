// What a depth routine's call does when a work array cannot be had.
#ifndef TOLVANE_CRITICAL_BASE_STORAGE_STOP_H
#define TOLVANE_CRITICAL_BASE_STORAGE_STOP_H

namespace tolvane {

// Never returns.  `bytes` is the size of the block asked for, `too_large`
// when no object can have that many bytes.  The standalone library ends the
// process after one message on standard error, status 2 for a size no
// object can have and 1 for a refused request (storage_stop.cpp); the R
// package's build defines it anew, so that R's session goes on.
[[noreturn]] void storage_failed(double bytes, bool too_large);

}  // namespace tolvane

#endif
