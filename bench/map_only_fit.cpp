// One exact fit of a Gaussian sample, whole or keeping only its depth map,
// for bench/map_only.sh to time and to measure the peak memory of, one
// process a fit:
//
//   map_only_fit full|map N THREADS
//
// "full" is tolvane_exact_fit_into, its table in room of its exact size;
// "map" sweeps THREADS arcs into map pieces in one call
// (tolvane_exact_arcs_map) and joins them (tolvane_exact_join_map).  Prints
// the seconds, the table's rows, the rows the pieces kept, the map's rows
// and a digest of the map, the depths and the attaining rows, which must
// agree between the two.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gaussian_draws.h"
#include "tolvane_exact.h"

// The MAD of these fits: the median of the absolute deviations.
constexpr std::int32_t kMedianMad = TOLVANE_EXACT_MAD_MEDIAN;

namespace {

struct Result {
  std::int32_t status = -1, rows = 0, kept = 0, map_rows = 0;
  std::vector<double> map, depth;
  std::vector<std::int32_t> index, argmax;
};

// FNV-1a over the bytes.
std::uint64_t digest(const void* data, std::size_t bytes, std::uint64_t h) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  for (std::size_t k = 0; k < bytes; ++k) h = (h ^ p[k]) * 0x100000001b3ull;
  return h;
}

// The room of the whole fit's table and index, kept for reading back.
struct Room {
  std::vector<double> table;
  std::vector<std::int32_t> index;
};

void* room_of(void* context, std::int32_t output, std::int32_t count) {
  Room& room = *static_cast<Room*>(context);
  if (output == TOLVANE_EXACT_ROOM_TABLE) {
    room.table.resize(static_cast<std::size_t>(count) * TOLVANE_EXACT_COLUMNS);
    return room.table.data();
  }
  room.index.resize(count);
  return room.index.data();
}

Result full(const std::vector<double>& x, const std::vector<double>& y, std::int32_t threads) {
  const std::int32_t n = static_cast<std::int32_t>(x.size());
  Result r;
  Room room;
  std::vector<double> frame(TOLVANE_EXACT_FRAME_SIZE), outlyingness(n);
  r.depth.resize(n);
  r.argmax.resize(n);
  tolvane_exact_fit_into(x.data(), y.data(), &n, &kMedianMad, &threads, room_of, &room, &r.rows,
                         &r.map_rows, frame.data(), outlyingness.data(), r.depth.data(),
                         r.argmax.data(), &r.status);
  if (r.status != TOLVANE_EXACT_OK) return r;
  r.index = room.index;
  r.kept = r.rows;
  for (int c = 0; c < TOLVANE_EXACT_COLUMNS; ++c)
    for (const std::int32_t i : r.index)
      r.map.push_back(room.table[static_cast<std::size_t>(c) * r.rows + i - 1]);
  return r;
}

Result map_only(const std::vector<double>& x, const std::vector<double>& y,
                std::int32_t threads) {
  const std::int32_t n = static_cast<std::int32_t>(x.size()), first = 1, one = 1;
  Result r;
  std::vector<double> splits(2 * (threads - 1) + 1), piece(TOLVANE_EXACT_PIECE_SIZE);
  tolvane_exact_splits(x.data(), y.data(), &n, &kMedianMad, &threads, splits.data(), &r.status);
  if (r.status != TOLVANE_EXACT_OK) return r;
  std::int32_t capacity = 0;
  tolvane_exact_map_room(&n, &capacity);
  std::vector<double> kept;
  std::vector<std::int32_t> numbers;
  for (;;) {
    kept.assign(static_cast<std::size_t>(capacity) * TOLVANE_EXACT_COLUMNS, 0.0);
    numbers.assign(capacity, 0);
    tolvane_exact_arcs_map(x.data(), y.data(), &n, &kMedianMad, splits.data(), &threads, &first,
                           &threads, &threads, &capacity, kept.data(), &r.kept, numbers.data(),
                           piece.data(), &r.status);
    if (r.status != TOLVANE_EXACT_TABLE_FULL) break;
    capacity = r.kept;
  }
  if (r.status != TOLVANE_EXACT_OK) return r;
  std::vector<double> frame(TOLVANE_EXACT_FRAME_SIZE), outlyingness(n);
  r.map.resize(static_cast<std::size_t>(r.kept) * TOLVANE_EXACT_COLUMNS);
  r.index.resize(r.kept);
  r.depth.resize(n);
  r.argmax.resize(n);
  tolvane_exact_join_map(x.data(), y.data(), &n, &one, piece.data(), &r.kept, kept.data(),
                         numbers.data(), &threads, r.map.data(), &r.map_rows, r.index.data(),
                         &r.rows, frame.data(), outlyingness.data(), r.depth.data(),
                         r.argmax.data(), &r.status);
  r.map.resize(static_cast<std::size_t>(r.map_rows) * TOLVANE_EXACT_COLUMNS);
  r.index.resize(r.map_rows);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[1], "full") != 0 && std::strcmp(argv[1], "map") != 0)) {
    std::fprintf(stderr, "usage: map_only_fit full|map N THREADS\n");
    return 2;
  }
  const std::int32_t n = std::atoi(argv[2]), threads = std::atoi(argv[3]);
  tolvane_bench::GaussianDraws draws(20270103);
  std::vector<double> x(n), y(n);
  for (std::int32_t i = 0; i < n; ++i) {
    x[i] = draws.normal();
    y[i] = draws.normal();
  }
  const auto start = std::chrono::steady_clock::now();
  const Result r = argv[1][0] == 'f' ? full(x, y, threads) : map_only(x, y, threads);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (r.status != TOLVANE_EXACT_OK) {
    const char* text = nullptr;
    tolvane_exact_describe(&r.status, &text);
    std::printf("%s n=%d threads=%d status=%d (%s) after %.1f s\n", argv[1], n, threads,
                r.status, text, seconds);
    return 1;
  }
  std::uint64_t h = 0xcbf29ce484222325ull;
  h = digest(r.map.data(), r.map.size() * sizeof(double), h);
  h = digest(r.index.data(), r.index.size() * sizeof(std::int32_t), h);
  h = digest(r.depth.data(), r.depth.size() * sizeof(double), h);
  h = digest(r.argmax.data(), r.argmax.size() * sizeof(std::int32_t), h);
  std::printf("%s n=%d threads=%d seconds=%.2f rows=%d kept=%d map=%d digest=%016llx\n",
              argv[1], n, threads, seconds, r.rows, r.kept, r.map_rows,
              static_cast<unsigned long long>(h));
  return 0;
}
