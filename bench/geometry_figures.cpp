// Figures of the depth geometry beside the fit they start from, printed
// side by side: the exact fit (sweep and rating of the sample), the depth
// map, the regions at ten levels and the median (the median of 21 calls,
// and the first), and further points rated through the map against the
// whole table (the same bits, checked).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "exact_fit.h"
#include "exact_samples.h"
#include "faithful.h"

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// Calls of a millisecond move by a fifth from run to run: the median of
// 21, beside the first.
constexpr int kRuns = 21;

template <typename Call>
std::pair<double, double> first_and_median(Call call) {
  std::vector<double> times;
  for (int k = 0; k < kRuns; ++k) {
    const Clock::time_point from = Clock::now();
    call();
    times.push_back(milliseconds(from, Clock::now()));
  }
  const double first = times[0];
  std::nth_element(times.begin(), times.begin() + kRuns / 2, times.end());
  return {first, times[kRuns / 2]};
}

exact_oracle::Points spread_points(const exact_oracle::Points& s, int count) {
  exact_samples::SplitMix rng(99);
  exact_oracle::Points p;
  for (int k = 0; k < count; ++k) {
    const std::size_t i = rng.next() % s.size();
    p.x.push_back(s.x[i] + 0.5 * rng.normal());
    p.y.push_back(s.y[i] + 0.5 * rng.normal());
  }
  return p;
}

void figures(const std::string& what, const exact_oracle::Points& s, int further) {
  const std::int32_t n = exact_fit::size_of(s);
  const Clock::time_point t0 = Clock::now();
  const exact_fit::Fit f = exact_fit::fit(s);  // the fit, then the map
  const Clock::time_point t1 = Clock::now();
  std::int32_t room = f.map.rows, map_rows = 0, status = 0;
  std::vector<double> map(static_cast<std::size_t>(room) * TOLVANE_EXACT_COLUMNS);
  std::vector<std::int32_t> index(room);
  const Clock::time_point m0 = Clock::now();
  tolvane_exact_map(s.x.data(), s.y.data(), &n, f.table.data.data(), &f.table.rows, &room,
                    map.data(), &map_rows, index.data(), &status);
  const Clock::time_point m1 = Clock::now();
  std::vector<double> levels;
  for (int k = 1; k <= 10; ++k) levels.push_back(0.09 * k);
  // One call with room for every vertex (a region has at most two per row).
  const std::int32_t count = static_cast<std::int32_t>(levels.size());
  std::int32_t capacity = 2 * f.map.rows * count, vertices = 0;
  std::vector<double> vx(capacity), vy(capacity);
  std::vector<std::int32_t> per_level(count);
  const auto regions = first_and_median([&] {
    tolvane_exact_regions(s.x.data(), s.y.data(), &n, f.map.data.data(), &f.map.rows,
                          levels.data(), &count, &capacity, vx.data(), vy.data(),
                          per_level.data(), &vertices, &status);
  });
  exact_fit::Median median;
  const auto median_time = first_and_median([&] { median = exact_fit::median(s, f.map); });

  const exact_oracle::Points p = spread_points(s, further);
  const Clock::time_point p0 = Clock::now();
  const exact_fit::Rated mapped = exact_fit::rate(s, f.map, p);
  const Clock::time_point p1 = Clock::now();
  // The whole table on a share of them, for the time per point and the bits.
  const int share = further < 10000 ? further : 10000;
  exact_oracle::Points q;
  q.x.assign(p.x.begin(), p.x.begin() + share);
  q.y.assign(p.y.begin(), p.y.begin() + share);
  const Clock::time_point q0 = Clock::now();
  const exact_fit::Rated full = exact_fit::rate(s, f.table, q);
  const Clock::time_point q1 = Clock::now();
  int differ = 0;
  for (int j = 0; j < share; ++j)
    differ += full.outlyingness[j] != mapped.outlyingness[j] ||
              full.argmax[j] != f.index[mapped.argmax[j] - 1];

  std::printf("%s, n = %d: %d table rows, %d map rows\n", what.c_str(), n, f.table.rows,
              f.map.rows);
  std::printf("  fit (sweep, map, sample rated)  %10.1f ms\n", milliseconds(t0, t1));
  std::printf("  map from the table              %10.2f ms\n", milliseconds(m0, m1));
  std::printf("  regions at 10 levels            %10.3f ms  (first call %.3f ms; %d vertices)\n",
              regions.second, regions.first, vertices);
  std::printf("  median                          %10.3f ms  (first call %.3f ms; (%.9g, %.9g), "
              "depth %.10g)\n",
              median_time.second, median_time.first, median.x, median.y, median.depth);
  std::printf("  %d further points, map          %10.1f ms  (%.3f us a point)\n", further,
              milliseconds(p0, p1), 1e3 * milliseconds(p0, p1) / further);
  std::printf("  %d of them, whole table         %10.1f ms  (%.3f us a point), %d differ\n",
              share, milliseconds(q0, q1), 1e3 * milliseconds(q0, q1) / share, differ);
}

}  // namespace

int main() {
  exact_oracle::Points faithful;
  for (const auto& eruption : tolvane_bench::kFaithful) {
    faithful.x.push_back(eruption.first);
    faithful.y.push_back(eruption.second);
  }
  figures("faithful", faithful, 100000);
  for (int n : {1000, 10000})
    figures("Gaussian", exact_samples::make(exact_samples::Family::gaussian, n, 2026), 1000000);
  return 0;
}
