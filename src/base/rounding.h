// The unit roundoff of double arithmetic, 2^-53: the relative error of one
// correctly rounded operation, the unit of every error bound in both
// libraries.  A header alone, so that the libraries share the constant and
// no code.
#ifndef TOLVANE_BASE_ROUNDING_H
#define TOLVANE_BASE_ROUNDING_H

namespace tolvane {

inline constexpr double kUnitRoundoff = 0x1.0p-53;

}  // namespace tolvane

#endif
