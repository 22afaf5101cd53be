// Runs the exact library given by path on fixed samples (the tests' own
// generator, so every platform sees the same points) and prints every
// output value, one a line, in the form tolvane_compare reads:
//   <class> <label> <position> <bits in hex>
// The library's only call of the C runtime's mathematics is atan2, for the
// table's angle column: that column has the class "table" (within a bound),
// every other value (the rest of the table, depths, attaining rows, the
// further points' ratings, the depth map, the median, the regions) the
// class "exact" (bit for bit).
//   tolvane_exact_values path/to/library
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "exact_samples.h"
#include "library_loader.h"
#include "tolvane_exact.h"

// The MAD of these fits: the median of the absolute deviations.
constexpr std::int32_t kMedianMad = TOLVANE_EXACT_MAD_MEDIAN;

namespace {

using exact_oracle::Points;
using exact_samples::Family;

// The types come from the header's declarations by decltype, which evaluates nothing, so this
// program needs no link against the library; main fills in the addresses at run time.
struct Library {
  decltype(&tolvane_exact_sample) sample;
  decltype(&tolvane_exact_points) points;
  decltype(&tolvane_exact_check) check;
  decltype(&tolvane_exact_map) map;
  decltype(&tolvane_exact_median) median;
  decltype(&tolvane_exact_regions) regions;
};

// Copies the representation, so 0.0 and -0.0 print differently although they compare equal.
std::uint64_t bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}
// Going through uint32 keeps a negative value from being sign-extended: -1 prints as
// 00000000ffffffff.
std::uint64_t bits(std::int32_t v) { return static_cast<std::uint32_t>(v); }

// Positions count from 1. The reader splits a line at white space, so a label must contain none.
template <typename T>
void print(const char* what, const std::string& label, const T* v, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    std::printf("%s %s %zu %016" PRIx64 "\n", what, label.c_str(), i + 1, bits(v[i]));
}

// A table's columns: the angle within the bound, the rest bit for bit.
void print_table(const std::string& label, const std::vector<double>& table, std::int32_t rows) {
  // Columns lie one after another, rows entries each: row r of column c is at c * rows + r. The
  // caller must pass the row count the table is packed to, not a larger capacity.
  for (int c = 0; c < TOLVANE_EXACT_COLUMNS; ++c)
    print(c == TOLVANE_EXACT_ANGLE ? "table" : "exact", label + "-column" + std::to_string(c),
          table.data() + static_cast<std::size_t>(c) * rows, rows);
}

// Calls the entries in the order their inputs need: sample makes the table that check, points and
// map read, and map makes the one that median and regions read. A failed sample, map or regions
// call ends the output for this label after its status line. The sample must not be empty, since
// further points are picked modulo its size.
void run(const Library& lib, const std::string& label, const Points& s) {
  const std::int32_t n = static_cast<std::int32_t>(s.size()), one = 1;
  // The status starts at -1 so that the first pass keeps this capacity (72 rows for n = 7) instead
  // of taking rows, which is still 0.
  std::int32_t capacity = 8 * n + 16, rows = 0, exponent = 0, status = -1;
  std::vector<double> table, o(n), d(n);
  std::vector<std::int32_t> argmax(n);
  do {
    // A full table reports in rows how many it needs, and the call is repeated with exactly that
    // room.
    if (status == TOLVANE_EXACT_TABLE_FULL) capacity = rows;
    table.assign(static_cast<std::size_t>(capacity) * TOLVANE_EXACT_COLUMNS, 0.0);
    lib.sample(s.x.data(), s.y.data(), &n, &kMedianMad, &one, &capacity, table.data(), &rows,
               &exponent, o.data(), d.data(), argmax.data(), &status);
  } while (status == TOLVANE_EXACT_TABLE_FULL);
  print("exact", label + "-status", &status, 1);
  if (status != TOLVANE_EXACT_OK) return;
  // Cuts off the unused tail and moves nothing; from here on the columns are read rows entries
  // apart.
  table.resize(static_cast<std::size_t>(rows) * TOLVANE_EXACT_COLUMNS);
  print("exact", label + "-rows", &rows, 1);
  print("exact", label + "-exponent", &exponent, 1);
  print_table(label, table, rows);
  print("exact", label + "-outlyingness", o.data(), o.size());
  print("exact", label + "-depth", d.data(), d.size());
  print("exact", label + "-argmax", argmax.data(), argmax.size());
  // This status is only printed: a refusal does not stop the calls below.
  lib.check(s.x.data(), s.y.data(), &n, &kMedianMad, table.data(), &rows, &status);
  print("exact", label + "-check", &status, 1);

  // Further points around the sample and on its points' lines.
  exact_samples::SplitMix rng(static_cast<std::uint64_t>(n) * 7919);
  Points p;
  // The generator is seeded from n alone, so a sample and its rescaled copies draw the same i, j
  // and t.
  for (int k = 0; k < 12; ++k) {
    const std::size_t i = static_cast<std::size_t>(rng.next() % s.size());
    const std::size_t j = static_cast<std::size_t>(rng.next() % s.size());
    // Quarter steps along the line through points i and j: t = 0 gives point i, 4 / 4 = 1 point j,
    // 2 / 4 the midpoint. When i equals j the result is that point.
    const double t = rng.integer(-8, 8) / 4.0;
    p.x.push_back(s.x[i] + t * (s.x[j] - s.x[i]));
    p.y.push_back(s.y[i] + t * (s.y[j] - s.y[i]));
  }
  const std::int32_t count = static_cast<std::int32_t>(p.size());
  std::vector<double> po(count), pd(count);
  std::vector<std::int32_t> pa(count);
  lib.points(p.x.data(), p.y.data(), &count, s.x.data(), s.y.data(), &n, table.data(), &rows,
             &one, po.data(), pd.data(), pa.data(), &status);
  // No return on a bad status: the buffers start as zeros, so there are defined values to print.
  print("exact", label + "-points-status", &status, 1);
  print("exact", label + "-points-outlyingness", po.data(), po.size());
  print("exact", label + "-points-argmax", pa.data(), pa.size());

  std::vector<double> map(table.size());
  std::vector<std::int32_t> index(rows);
  std::int32_t map_rows = 0;
  // The second rows is the room in map and index, both sized for as many rows as the full table.
  lib.map(s.x.data(), s.y.data(), &n, table.data(), &rows, &rows, map.data(), &map_rows,
          index.data(), &status);
  print("exact", label + "-map-status", &status, 1);
  if (status != TOLVANE_EXACT_OK) return;
  map.resize(static_cast<std::size_t>(map_rows) * TOLVANE_EXACT_COLUMNS);
  print("exact", label + "-map-index", index.data(), map_rows);
  print_table(label + "-map", map, map_rows);

  double median[2] = {0, 0}, mo = 0, md = 0;
  std::int32_t active[3] = {0, 0, 0};
  lib.median(s.x.data(), s.y.data(), &n, map.data(), &map_rows, median, &mo, &md, active,
             &status);
  print("exact", label + "-median-status", &status, 1);
  print("exact", label + "-median", median, 2);
  print("exact", label + "-median-outlyingness", &mo, 1);
  print("exact", label + "-median-active", active, 3);

  const double levels[] = {0.1, 0.25, 0.4};
  const std::int32_t level_count = 3;
  std::int32_t room = 64 * map_rows + 64, total = 0;
  std::vector<double> vx, vy;
  std::vector<std::int32_t> vertices(level_count);
  // Clears what the median call left; a stale TOLVANE_EXACT_TABLE_FULL would set room to total,
  // still 0, on the first pass.
  status = -1;
  do {
    if (status == TOLVANE_EXACT_TABLE_FULL) room = total;
    vx.assign(room, 0.0);
    vy.assign(room, 0.0);
    lib.regions(s.x.data(), s.y.data(), &n, map.data(), &map_rows, levels, &level_count, &room,
                vx.data(), vy.data(), vertices.data(), &total, &status);
  } while (status == TOLVANE_EXACT_TABLE_FULL);
  print("exact", label + "-regions-status", &status, 1);
  if (status != TOLVANE_EXACT_OK) return;
  print("exact", label + "-regions-vertices", vertices.data(), vertices.size());
  // Only the first total entries are printed; the rest is padding whose length depends on room.
  print("exact", label + "-regions-x", vx.data(), total);
  print("exact", label + "-regions-y", vy.data(), total);
}

// Multiplying by a power of two is exact as long as nothing overflows or becomes subnormal, so the
// shape of the sample is kept. The argument is a copy, and the caller's points stay as they are.
Points scaled(Points s, int exponent) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    s.x[i] = std::ldexp(s.x[i], exponent);
    s.y[i] = std::ldexp(s.y[i], exponent);
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s path/to/library\n", argv[0]);
    return 2;
  }
  const library_loader::Handle handle = library_loader::load(argv[1]);
  if (!handle) {
    std::fprintf(stderr, "%s: %s\n", argv[1], library_loader::last_error().c_str());
    return 1;
  }
  Library lib{};
  lib.sample = library_loader::find<decltype(lib.sample)>(handle, "tolvane_exact_sample");
  lib.points = library_loader::find<decltype(lib.points)>(handle, "tolvane_exact_points");
  lib.check = library_loader::find<decltype(lib.check)>(handle, "tolvane_exact_check");
  lib.map = library_loader::find<decltype(lib.map)>(handle, "tolvane_exact_map");
  lib.median = library_loader::find<decltype(lib.median)>(handle, "tolvane_exact_median");
  lib.regions = library_loader::find<decltype(lib.regions)>(handle, "tolvane_exact_regions");
  // run calls all six pointers without testing them, so one missing name must stop the program
  // here.
  if (!lib.sample || !lib.points || !lib.check || !lib.map || !lib.median || !lib.regions) {
    std::fprintf(stderr, "missing routine in %s\n", argv[1]);
    return 1;
  }
  const Family families[] = {Family::gaussian,      Family::heavy_tailed,
                             Family::integer_grid,  Family::duplicates,
                             Family::collinear,     Family::line_majority,
                             Family::nearly_collinear, Family::nearly_collinear_far};
  // Seeds are handed out in loop order: gaussian gets 1 to 3, heavy_tailed 4 to 6. Inserting a
  // family or a size changes the samples of all later ones, so outputs to be compared need the
  // same lists.
  std::uint64_t seed = 1;
  for (const Family f : families)
    for (const int n : {7, 16, 41}) {
      const Points s = exact_samples::make(f, n, seed++);
      const std::string label = exact_samples::name(f) + "-" + std::to_string(n);
      run(lib, label, s);
      // A coordinate near 1 becomes about 2^-600 or 2^450: the square of the first underflows to
      // zero in a double, and the product of three of the second overflows.
      if (n == 16) {
        run(lib, label + "-tiny", scaled(s, -600));
        run(lib, label + "-huge", scaled(s, 450));
      }
    }
  // Statuses other than OK are output to be compared, not failures of this program, so they do not
  // change the exit code.
  return 0;
}
