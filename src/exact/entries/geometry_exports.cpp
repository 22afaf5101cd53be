// The C entry points of the depth geometry: the depth map, the depth
// regions, the projection median and the lines that hold most of a
// sample.  They check the arguments, convert them and call the core, inside
// the guard.
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "exact/entries/admission.h"
#include "exact/entries/guard.h"
#include "exact/entries/region_call.h"
#include "exact/geometry/depth_map.h"
#include "exact/geometry/dominant_lines.h"
#include "exact/table/exact_table.h"
#include "exact/table/geometry_frame.h"
#include "exact/table/scaled_sample.h"
#include "exact/table/table_check.h"
#include "tolvane_exact.h"

namespace {

using tolvane::exact::GeometryFrame;
using tolvane::exact::ScaledSample;
using tolvane::exact::TableView;
using tolvane::exact_boundary::admission;
using tolvane::exact_boundary::guarded;

// The regions of the levels, written where `room(total, vx, vy)` says (the
// x and the y of every vertex), or the status that stops them (`refusal`
// where the room returns false).
template <class Room>
std::int32_t write_regions(const double* x, const double* y, const int32_t* n,
                           const double* map, const int32_t* map_rows, const double* levels,
                           const int32_t* level_count, int32_t* vertices, int32_t* total,
                           const Room& room, std::int32_t refusal) {
  // No levels at all is a valid request and gives a total of 0, but a map without rows is refused.
  if (*n < 1 || *map_rows < 1 || *level_count < 0) return TOLVANE_EXACT_BAD_SIZE;
  std::vector<std::vector<tolvane::geometry::Vertex>> regions;
  // The levels are copied into a vector of their own; `regions` then holds one list of vertices
  // for each level, in the order of the levels, which the loops below rely on.
  const std::int32_t found = tolvane::exact_boundary::caller_regions(
      x, y, *n, {map, *map_rows}, std::vector<double>(levels, levels + *level_count), regions);
  if (found != TOLVANE_EXACT_OK) return found;
  std::size_t sum = 0;
  for (const auto& region : regions) sum += region.size();
  // Summed in size_t and tested before the cast, as many regions that are small on their own could
  // together pass int32.
  if (sum > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
    return TOLVANE_EXACT_BAD_SIZE;
  *total = static_cast<int32_t>(sum);
  double *vx = nullptr, *vy = nullptr;
  // *total is already set at this point, so a caller refused for lack of room knows how many
  // vertices to provide for.
  if (!room(*total, vx, vy)) return refusal;
  std::size_t k = 0;
  // The regions are laid end to end and `k` runs on across them, while vertices[l] keeps each
  // length. Regions of 4, 0 and 3 vertices fill positions 0 to 3 and 4 to 6; an empty region takes
  // no space but still gets its 0.
  for (int32_t l = 0; l < *level_count; ++l) {
    vertices[l] = static_cast<int32_t>(regions[l].size());
    for (const tolvane::geometry::Vertex& v : regions[l]) {
      vx[k] = v.x;
      vy[k] = v.y;
      ++k;
    }
  }
  return TOLVANE_EXACT_OK;
}

// The lines that hold most of the sample, their sizes written where
// `room(count, sizes)` says, or the status that stops them (`refusal` where
// it returns false).
template <class Room>
std::int32_t write_lines(const double* x, const double* y, const int32_t* n, int32_t* count,
                         int32_t* off, double* ends, const Room& room, std::int32_t refusal) {
  if (*n < 1) return TOLVANE_EXACT_BAD_SIZE;
  // All coordinates are tested before the search, so a NaN or an infinity ends the call with
  // BAD_VALUE and leaves the outputs unwritten.
  for (int32_t i = 0; i < *n; ++i)
    if (!std::isfinite(x[i]) || !std::isfinite(y[i])) return TOLVANE_EXACT_BAD_VALUE;
  const tolvane::geometry::DominantLines lines = tolvane::geometry::dominant_lines(x, y, *n);
  *count = static_cast<int32_t>(lines.sizes.size());
  int32_t* sizes = nullptr;
  // The count is written first, so it is there for the caller even when the room is refused;
  // `sizes`, `off` and `ends` are then left alone.
  if (!room(*count, sizes)) return refusal;
  // `sizes` has one entry a line, whereas `off` below has one a point and needs *n places.
  for (int32_t k = 0; k < *count; ++k) sizes[k] = static_cast<int32_t>(lines.sizes[k]);
  for (int32_t i = 0; i < *n; ++i) off[i] = lines.off[i];
  // `ends` has four places whatever the result; NaN in all of them marks a sample without ends.
  for (int k = 0; k < 4; ++k)
    ends[k] = lines.has_ends ? lines.ends[k] : std::numeric_limits<double>::quiet_NaN();
  return TOLVANE_EXACT_OK;
}

}  // namespace

extern "C" {

// Finds which rows of a table make up the depth map and returns both the rows and their numbers.
// The search uses the geometry's frame on a single thread.
void tolvane_exact_map(const double* x, const double* y, const int32_t* n, const double* table,
                       const int32_t* rows, const int32_t* capacity, double* map,
                       int32_t* map_rows, int32_t* index, int32_t* status) {
  guarded(status, [&]() -> std::int32_t {
    if (*n < 1 || *rows < 1 || *capacity < 0) return TOLVANE_EXACT_BAD_SIZE;
    const TableView view{table, *rows};
    // The table is in the sample's scaled frame.
    const ScaledSample scaled(x, y, *n);
    // The sample and table are accepted as a pair before the geometry's frame is built from them.
    const std::int32_t admitted = admission(scaled, view);
    if (admitted != TOLVANE_EXACT_OK) return admitted;
    const GeometryFrame frame(x, y, scaled, view);
    const std::vector<std::ptrdiff_t> kept =
        tolvane::geometry::depth_map(frame.sample(), frame.table(), 1);
    *map_rows = static_cast<int32_t>(kept.size());
    // The map's size is written before this test, so after TABLE_FULL the caller can read it and
    // come back with enough room.
    if (*map_rows > *capacity) return TOLVANE_EXACT_TABLE_FULL;
    // Copied from the caller's table and not from frame.table(), so the map stays in the scaled
    // frame of the table it came from. The row numbers in `kept` hold for both.
    tolvane::geometry::copy_rows(view, kept, map);
    for (std::size_t k = 0; k < kept.size(); ++k) index[k] = static_cast<int32_t>(kept[k] + 1);
    return TOLVANE_EXACT_OK;
  });
}

// Uses arrays of `capacity` vertices that the caller has already set aside; the lambda hands them
// over and compares the total with the capacity. A total equal to the capacity fits.
void tolvane_exact_regions(const double* x, const double* y, const int32_t* n, const double* map,
                           const int32_t* map_rows, const double* levels,
                           const int32_t* level_count, const int32_t* capacity, double* vx,
                           double* vy, int32_t* vertices, int32_t* total, int32_t* status) {
  guarded(status, [&]() -> std::int32_t {
    if (*capacity < 0) return TOLVANE_EXACT_BAD_SIZE;
    return write_regions(x, y, n, map, map_rows, levels, level_count, vertices, total,
                         [&](std::int32_t count, double*& x_at, double*& y_at) {
                           x_at = vx;
                           y_at = vy;
                           return count <= *capacity;
                         },
                         TOLVANE_EXACT_TABLE_FULL);
  });
}

// Asks for the vertices' memory once their total is known, so no capacity has to be guessed.
void tolvane_exact_regions_into(const double* x, const double* y, const int32_t* n,
                                const double* map, const int32_t* map_rows,
                                const double* levels, const int32_t* level_count,
                                tolvane_exact_room_fn room, void* context, int32_t* vertices,
                                int32_t* total, int32_t* status) {
  guarded(status, [&]() -> std::int32_t {
    return write_regions(x, y, n, map, map_rows, levels, level_count, vertices, total,
                         [&](std::int32_t count, double*& x_at, double*& y_at) {
                           // One block serves both coordinates, the x first and the y from x_at +
                           // count; for 7 vertices the y start at element 7. The block must
                           // therefore hold twice the count passed to the room function.
                           x_at = static_cast<double*>(
                               room(context, TOLVANE_EXACT_ROOM_VERTICES, count));
                           y_at = x_at == nullptr ? nullptr : x_at + count;
                           // With no vertices a nullptr is accepted, since the copying loop then
                           // writes nothing through it.
                           return x_at != nullptr || count == 0;
                         },
                         TOLVANE_EXACT_NO_MEMORY);
  });
}

void tolvane_exact_median(const double* x, const double* y, const int32_t* n, const double* map,
                          const int32_t* map_rows, double* median, double* outlyingness,
                          double* depth, int32_t* active, int32_t* status) {
  guarded(status, [&]() -> std::int32_t {
    if (*n < 1 || *map_rows < 1) return TOLVANE_EXACT_BAD_SIZE;
    tolvane::geometry::Median m;
    const std::int32_t found =
        tolvane::exact_boundary::caller_median(x, y, *n, {map, *map_rows}, m);
    if (found != TOLVANE_EXACT_OK) return found;
    // Where no median exists its point is NaN and its outlyingness infinite, which makes the depth
    // 1 / (1 + inf) = 0. Otherwise an outlyingness of 3 gives a depth of 0.25.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    median[0] = m.exists ? m.x : nan;
    median[1] = m.exists ? m.y : nan;
    *outlyingness = m.exists ? m.outlyingness : std::numeric_limits<double>::infinity();
    *depth = 1.0 / (1.0 + *outlyingness);
    // Copied whether or not the median exists, so m.active must hold values in both cases.
    for (int i = 0; i < 3; ++i) active[i] = m.active[i];
    return TOLVANE_EXACT_OK;
  });
}

// Translates row numbers of the map into row numbers of the table, in place and with their sign
// kept. It needs just the index that a fit or tolvane_exact_map wrote, not the sample.
void tolvane_exact_table_rows(const int32_t* index, const int32_t* map_rows,
                              const int32_t* count, int32_t* rows, int32_t* status) {
  guarded(status, [&]() -> std::int32_t {
    if (*map_rows < 0 || *count < 0) return TOLVANE_EXACT_BAD_SIZE;
    // The whole array is tested before the first change, so BAD_VALUE leaves `rows` as it was and
    // not half translated.
    for (int32_t k = 0; k < *count; ++k)
      if (rows[k] < -*map_rows || rows[k] > *map_rows) return TOLVANE_EXACT_BAD_VALUE;
    for (int32_t k = 0; k < *count; ++k) {
      const int32_t row = rows[k];
      // Zero stands for no row and stays zero. With index = {4, 9, 12}, row 3 becomes 12 and row
      // -2 becomes -index[1] = -9.
      if (row != 0) rows[k] = row > 0 ? index[row - 1] : -index[-row - 1];
    }
    return TOLVANE_EXACT_OK;
  });
}

// The form with a ready array: `capacity` limits the number of lines, not of points, and
// TABLE_FULL comes back with the needed number in `count`.
void tolvane_exact_lines(const double* x, const double* y, const int32_t* n,
                         const int32_t* capacity, int32_t* sizes, int32_t* count, int32_t* off,
                         double* ends, int32_t* status) {
  guarded(status, [&]() -> std::int32_t {
    if (*capacity < 0) return TOLVANE_EXACT_BAD_SIZE;
    return write_lines(x, y, n, count, off, ends,
                       [&](std::int32_t lines, int32_t*& at) {
                         at = sizes;
                         return lines <= *capacity;
                       },
                       TOLVANE_EXACT_TABLE_FULL);
  });
}

// The form that asks for the array of sizes when the number of lines is known; `off` and `ends`
// are still the caller's own, as their lengths do not depend on that number.
void tolvane_exact_lines_into(const double* x, const double* y, const int32_t* n,
                              tolvane_exact_room_fn room, void* context, int32_t* count,
                              int32_t* off, double* ends, int32_t* status) {
  guarded(status, [&]() -> std::int32_t {
    return write_lines(x, y, n, count, off, ends,
                       [&](std::int32_t lines, int32_t*& at) {
                         at = static_cast<int32_t*>(room(context, TOLVANE_EXACT_ROOM_LINES, lines));
                         // A sample without such lines asks for 0 entries, and a nullptr is then
                         // no failure.
                         return at != nullptr || lines == 0;
                       },
                       TOLVANE_EXACT_NO_MEMORY);
  });
}

}  // extern "C"
