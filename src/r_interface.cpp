// What .C hands the routines: an R integer vector is an array of C int and an
// R numeric vector an array of C double.  The library's interface takes
// 32-bit two's complement integers and IEEE 754 doubles, so the package does
// not build where the two differ.  (This file is also the source that R's
// build expects at the top of src/; the library's own sources are in the
// subfolders.)
#include <cstdint>
#include <limits>
#include <type_traits>

#include "tolvane.h"

static_assert(std::is_same<std::int32_t, int>::value,
              "R integers must be the library's 32-bit integers");
static_assert(std::numeric_limits<double>::is_iec559 && sizeof(double) == 8,
              "R numerics must be the library's IEEE 754 doubles");
