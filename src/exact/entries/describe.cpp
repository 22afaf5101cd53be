// The library's words, said once for every host: the text of every status,
// which follows the name of the argument at fault that the host adds, and
// the notes of the pictures of degenerate samples.
#include <cstdint>

#include "tolvane_exact.h"

namespace {

constexpr const char* kTexts[] = {
    // TOLVANE_EXACT_OK
    "was taken as it is",
    // TOLVANE_EXACT_TABLE_FULL
    "needs more room for its output than the caller gave",
    // TOLVANE_EXACT_NO_MEMORY
    "needs more working memory than the library could obtain",
    // TOLVANE_EXACT_BAD_SIZE
    "has a size, count, capacity or thread count out of range",
    // TOLVANE_EXACT_BAD_VALUE
    "has a NaN or infinite value, a level outside (0, 1] or split directions out of order "
    "or on an event",
    // TOLVANE_EXACT_BAD_RANGE
    "has nonzero coordinates that span more than about 2^698 (1.32e+210 times): no one "
    "power-of-two scale brings them into the range where the exact depth's arithmetic is "
    "exact",
    // TOLVANE_EXACT_BAD_TABLE
    "has an exact table that is not the table of its sample: the sample or the table's rows "
    "were changed, dropped or moved",
    // TOLVANE_EXACT_POINT_RANGE
    "has coordinates too close to 0 beside the sample's (below about 2^-960 times its "
    "smallest nonzero coordinate) or too far beyond them (above about 2^1000 times the "
    "largest) for the exact depth to rate them exactly; 0 itself is fine",
    // TOLVANE_EXACT_MAP_RANGE
    "has a depth map with a MAD so small beside the sample's coordinates (by more than "
    "2^300) that its regions and median leave the range of the exact predicates, or a "
    "region's vertex beyond the largest double",
    // TOLVANE_EXACT_FAULT
    "met a fault of the library itself (a state it holds impossible): please report it with "
    "the data",
};

constexpr std::int32_t kStatuses = sizeof kTexts / sizeof kTexts[0];
static_assert(kStatuses == TOLVANE_EXACT_FAULT + 1, "one text for every status");

}  // namespace

extern "C" void tolvane_exact_describe(const int32_t* status, const char** text) {
  *text = *status >= 0 && *status < kStatuses
              ? kTexts[*status]
              : "was refused with a status that is not the library's";
}

namespace {

// By picture, without and with the line; "\xc3\x97" is the multiplication
// sign in UTF-8.
constexpr const char* kNotes[2][2] = {
    {"%d of the %d points have depth 0 (marked \xc3\x97): more than half of the sample lies "
     "on a line, or at one point, along whose normal the MAD is 0",
     "%d of the %d points lie on one line (dashed), across which the MAD is 0: the %d points "
     "off it have depth 0 (marked \xc3\x97), and the regions of positive depth are segments "
     "of the line"},
    {"%d of the %d points have depth 0 (outside the fence): more than half of the sample lies "
     "on a line, or at one point, along whose normal the MAD is 0",
     "%d of the %d points lie on one line (dashed), across which the MAD is 0: the %d points "
     "off it have depth 0 (outside the fence), and the bag and the loop are segments of the "
     "line"},
};

}  // namespace

extern "C" void tolvane_exact_note(const int32_t* picture, const int32_t* line,
                                   const char** text) {
  *text = kNotes[*picture == TOLVANE_EXACT_PICTURE_BAGPLOT ? 1 : 0][*line == 1 ? 1 : 0];
}
