// What every entry of the exact library checks before its work: the
// sample's scaling, then, for the entries that read a table or a map, its
// form.
#ifndef TOLVANE_EXACT_ENTRIES_ADMISSION_H
#define TOLVANE_EXACT_ENTRIES_ADMISSION_H

#include <cstdint>

#include "exact/table/exact_table.h"
#include "exact/table/scaled_sample.h"
#include "exact/table/table_check.h"
#include "tolvane_exact.h"

namespace tolvane::exact_boundary {

// TOLVANE_EXACT_OK when the sample scales into range and the table is well
// formed for it (its size and point numbers; not the full check).
inline std::int32_t admission(const exact::ScaledSample& scaled, const exact::TableView& table) {
  const std::int32_t status = exact::status_of(scaled.scaling());
  if (status != TOLVANE_EXACT_OK) return status;
  return exact::well_formed(table, scaled.sample().n) ? TOLVANE_EXACT_OK
                                                      : TOLVANE_EXACT_BAD_TABLE;
}

}  // namespace tolvane::exact_boundary

#endif
