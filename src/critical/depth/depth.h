// The two depth routines.
#ifndef TOLVANE_CRITICAL_DEPTH_DEPTH_H
#define TOLVANE_CRITICAL_DEPTH_DEPTH_H

#include <cstdint>

#include "critical/base/critical_table.h"

namespace tolvane {

// How the depth routines evaluate their directions: one by one, each
// afresh with selections (the reference), or in angular order with exact
// values only where error bounds leave a choice open.  Both give the same
// bits; the fast path takes the straightforward route itself for inputs
// where its bounds do not hold.
enum class Path { straightforward, fast };

// Depth of every sample point and the critical direction table.  x is
// shifted during the call and given back bit for bit; n <= 0 writes nothing.
void sample_depth(double* x, const double* y, std::int32_t n, double* dep,
                  const DirectionTable& table, Path path = Path::fast);

// Depth of the further point p against the sample and its table.  p[0] and x
// are shifted during the call and given back bit for bit.
void point_depth(double* p, double* x, const double* y, std::int32_t n, double& dep,
                 const DirectionTableView& table, Path path = Path::fast);

}  // namespace tolvane

#endif
