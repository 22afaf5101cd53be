// The critical direction table: 2n^2 rows of direction, median and scale in
// three arrays held by the caller, written by pdsample_ and read by pdpoint_.
#ifndef TOLVANE_CRITICAL_BASE_CRITICAL_TABLE_H
#define TOLVANE_CRITICAL_BASE_CRITICAL_TABLE_H

namespace tolvane {

template <typename Value>
struct CriticalTable {
  Value* angle;
  Value* med;
  Value* mad;
};

using DirectionTable = CriticalTable<double>;
using DirectionTableView = CriticalTable<const double>;

}  // namespace tolvane

#endif
