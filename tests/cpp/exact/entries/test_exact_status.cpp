// The statuses as every host sees them: one text each, and no exception
// out of an entry, whatever the core throws.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <set>
#include <stdexcept>
#include <string>

#include "exact/entries/guard.h"
#include "tolvane_exact.h"

namespace {

std::string described(std::int32_t status) {
  const char* text = nullptr;
  tolvane_exact_describe(&status, &text);
  return text == nullptr ? std::string("(none)") : std::string(text);
}

// Each status its own text, a clause to follow an argument's name (no
// capital, no final stop); a value that is no status is said to be one.
TEST(ExactStatus, EveryStatusHasItsOwnText) {
  std::set<std::string> texts;
  for (std::int32_t s = TOLVANE_EXACT_OK; s <= TOLVANE_EXACT_FAULT; ++s) {
    const std::string text = described(s);
    SCOPED_TRACE(std::to_string(s) + ": " + text);
    ASSERT_GT(text.size(), 10u);
    EXPECT_TRUE(text[0] >= 'a' && text[0] <= 'z');
    EXPECT_NE(text.back(), '.');
    EXPECT_TRUE(texts.insert(text).second);
  }
  EXPECT_NE(described(TOLVANE_EXACT_BAD_RANGE).find("2^698 (1.32e+210 times)"),
            std::string::npos);
  EXPECT_NE(described(TOLVANE_EXACT_POINT_RANGE).find("2^-960"), std::string::npos);
  for (const std::int32_t other : {-1, TOLVANE_EXACT_FAULT + 1, INT32_MAX, INT32_MIN})
    EXPECT_NE(described(other).find("not the library's"), std::string::npos) << other;
}

// The notes of the pictures take the numbers their comment names, %d
// each and nothing else for printf, as R's sprintf and Python's % format
// them; another picture is the regions'.
TEST(ExactStatus, EveryPictureHasItsNotes) {
  const auto note = [](std::int32_t picture, std::int32_t line) {
    const char* text = nullptr;
    tolvane_exact_note(&picture, &line, &text);
    return std::string(text);
  };
  const auto formatted = [](const std::string& text, int a, int b, int c) {
    char out[512];
    std::snprintf(out, sizeof out, text.c_str(), a, b, c);
    return std::string(out);
  };
  for (const std::int32_t picture : {TOLVANE_EXACT_PICTURE_REGIONS, TOLVANE_EXACT_PICTURE_BAGPLOT})
    for (const std::int32_t line : {0, 1}) {
      const std::string text = note(picture, line);
      SCOPED_TRACE(text);
      std::size_t places = 0;
      for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1)) {
        EXPECT_EQ(text[at + 1], 'd');
        ++places;
      }
      EXPECT_EQ(places, line ? 3u : 2u);
    }
  EXPECT_EQ(formatted(note(TOLVANE_EXACT_PICTURE_REGIONS, 1), 29, 50, 21).substr(0, 86),
            "29 of the 50 points lie on one line (dashed), across which the MAD is 0: the 21 "
            "points");
  EXPECT_EQ(formatted(note(TOLVANE_EXACT_PICTURE_BAGPLOT, 0), 3, 3, 0).substr(0, 56),
            "3 of the 3 points have depth 0 (outside the fence): more");
  EXPECT_NE(note(TOLVANE_EXACT_PICTURE_REGIONS, 1).find("(marked \xc3\x97)"), std::string::npos);
  EXPECT_EQ(note(7, 1), note(TOLVANE_EXACT_PICTURE_REGIONS, 1));
}

// The guard writes the body's status, NO_MEMORY for std::bad_alloc and
// FAULT for anything else thrown (the sweep's std::logic_error, a value).
TEST(ExactStatus, TheGuardTurnsEveryExceptionIntoAStatus) {
  using tolvane::exact_boundary::guarded;
  std::int32_t status = -1;
  guarded(&status, [] { return std::int32_t{TOLVANE_EXACT_BAD_TABLE}; });
  EXPECT_EQ(status, TOLVANE_EXACT_BAD_TABLE);
  guarded(&status, []() -> std::int32_t { throw std::bad_alloc(); });
  EXPECT_EQ(status, TOLVANE_EXACT_NO_MEMORY);
  guarded(&status, []() -> std::int32_t { throw std::logic_error("a rank that is not watched"); });
  EXPECT_EQ(status, TOLVANE_EXACT_FAULT);
  guarded(&status, []() -> std::int32_t { throw 7; });
  EXPECT_EQ(status, TOLVANE_EXACT_FAULT);
}

// The first room of a table and the largest sample whose room one array
// of 2^31 - 1 doubles holds: the room of that one fits, of one more not.
TEST(ExactStatus, RoomOfATable) {
  std::int32_t rows = -1, largest = -1;
  for (const std::int32_t n : {0, 1, 1000}) {
    tolvane_exact_room(&n, &rows, &largest);
    EXPECT_EQ(rows, 8 * n + 16);
  }
  const double most = 2147483647.0;
  EXPECT_LE((8.0 * largest + 16) * TOLVANE_EXACT_COLUMNS, most);
  EXPECT_GT((8.0 * (largest + 1) + 16) * TOLVANE_EXACT_COLUMNS, most);
  const std::int32_t huge = INT32_MAX;
  tolvane_exact_room(&huge, &rows, &largest);
  EXPECT_EQ(rows, INT32_MAX);
}

// The costs grow with what they count and divide by the threads; a call
// for few points keeps no exact vectors.
TEST(ExactStatus, CostsFollowTheirModel) {
  struct Costs {
    double fit_seconds, fit_bytes, rating_seconds, rating_bytes;
  };
  auto costs = [](std::int32_t n, std::int32_t distinct, std::int32_t rows, double points,
                  std::int32_t threads) {
    Costs c{};
    tolvane_exact_costs(&n, &distinct, &rows, &points, &threads, &c.fit_seconds, &c.fit_bytes,
                        &c.rating_seconds, &c.rating_bytes);
    return c;
  };
  const Costs one = costs(100000, 100000, 1000, 1e6, 1);
  const Costs eight = costs(100000, 100000, 1000, 1e6, 8);
  EXPECT_DOUBLE_EQ(one.fit_seconds, 8 * eight.fit_seconds);
  EXPECT_DOUBLE_EQ(one.rating_seconds, 8 * eight.rating_seconds);
  EXPECT_GT(eight.fit_bytes, one.fit_bytes);
  EXPECT_LT(costs(100000, 100, 0, 0, 1).fit_seconds, one.fit_seconds / 10);
  EXPECT_NEAR(one.rating_seconds, 1e6 * (1e-6 + 3e-9 * 1000), 1e-9);
  EXPECT_GT(costs(1, 1, 1000, 1000, 1).rating_bytes - costs(1, 1, 1000, 1, 1).rating_bytes,
            300.0 * 1000);
}

}  // namespace
