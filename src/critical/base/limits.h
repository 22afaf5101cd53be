// What the four routines take, for the hosts to check before a call (the
// routines check nothing themselves); the exact library's limits entry says
// them to both hosts.
#ifndef TOLVANE_CRITICAL_BASE_LIMITS_H
#define TOLVANE_CRITICAL_BASE_LIMITS_H

#include <cstdint>

namespace tolvane {

// The largest sample: the routines' largest work array holds 2n^2 doubles,
// and its byte count, 16n^2, is formed in signed 32-bit arithmetic
// (16 * 11585^2 = 2147395600 fits, 16 * 11586^2 does not).
inline constexpr std::int32_t kLargestSample = 11585;

// Coordinates up to this magnitude keep every square and product the
// routines form finite.
inline constexpr double kLargestCoordinate = 1e150;

}  // namespace tolvane

#endif
