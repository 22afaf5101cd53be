// The MAD an entry's caller names by the library's number, for the entries
// that sweep a sample or read its outlyingness.
#ifndef TOLVANE_EXACT_ENTRIES_MAD_OPTION_H
#define TOLVANE_EXACT_ENTRIES_MAD_OPTION_H

#include <cstddef>
#include <cstdint>

#include "exact/table/scaled_sample.h"
#include "kernel/combination.h"
#include "tolvane_exact.h"

namespace tolvane::exact_boundary {

// TOLVANE_EXACT_OK with the MAD, BAD_VALUE for a number that is none, and
// BAD_SIZE for a sample of n points too small for it: the high-breakdown
// MAD's rank needs n >= least (3 for the sweep).
inline std::int32_t read_mad(std::int32_t code, std::ptrdiff_t n, std::ptrdiff_t least,
                             sweep::Mad& mad) {
  if (code == TOLVANE_EXACT_MAD_MEDIAN) {
    mad = sweep::Mad::median;
    return TOLVANE_EXACT_OK;
  }
  if (code != TOLVANE_EXACT_MAD_HIGH_BREAKDOWN) return TOLVANE_EXACT_BAD_VALUE;
  mad = sweep::Mad::high_breakdown;
  return n < least ? TOLVANE_EXACT_BAD_SIZE : TOLVANE_EXACT_OK;
}

// The scaled sample to sweep with the MAD the caller asked for, or the
// status that refuses the sample (its scaling) or the MAD.
inline std::int32_t with_mad(const exact::ScaledSample& scaled, const std::int32_t* mad,
                             sweep::Sample& sample) {
  const std::int32_t scaling = exact::status_of(scaled.scaling());
  if (scaling != TOLVANE_EXACT_OK) return scaling;
  sample = scaled.sample();
  return read_mad(*mad, sample.n, 3, sample.mad);
}

}  // namespace tolvane::exact_boundary

#endif
