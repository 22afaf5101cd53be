// The fast and the straightforward depth paths, timed in one process on the
// same samples, with their ratio.  Gaussian samples (the project's own
// generator) and R's Old Faithful data.
//
//   compare_paths [largest n for the straightforward path, default 401]
//                 [largest n, default 2000]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "critical/depth/depth.h"
#include "faithful.h"
#include "sample_families.h"

namespace {

using Clock = std::chrono::steady_clock;

// Returns the least time over the repeats, since interruptions can only lengthen a run. With
// repeats at zero or below, f is never called and 1e300 comes back.
template <typename F>
double seconds(F&& f, int repeats) {
  double best = 1e300;
  for (int r = 0; r < repeats; ++r) {
    const auto start = Clock::now();
    f();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

// Holds copies of the coordinates, n depths in dep, and 2 * n * n doubles in each of med, mad and
// angle. At n = 2000 that is 8,000,000 doubles or 64 MB a table, 192 MB for the three.
struct Fit {
  std::vector<double> x, y, dep, med, mad, angle;
};

Fit fit(const families::Sample& s, tolvane::Path path) {
  const std::size_t n = s.x.size();
  // The initialisers follow the member order med, mad, angle, whereas the table view below takes
  // angle first; swapping two of the equally sized tables would still compile.
  Fit f{s.x, s.y, std::vector<double>(n), std::vector<double>(2 * n * n),
        std::vector<double>(2 * n * n), std::vector<double>(2 * n * n)};
  tolvane::sample_depth(f.x.data(), f.y.data(), static_cast<std::int32_t>(n), f.dep.data(),
                        {f.angle.data(), f.med.data(), f.mad.data()}, path);
  return f;
}

// Points deep inside, on the edge of and far outside the sample.
std::vector<std::pair<double, double>> probes(const families::Sample& s, const Fit& f) {
  const std::size_t n = s.x.size();
  // Needs a non-empty sample, as index 0 is read at once. The strict comparisons keep the lowest
  // index among equal depths.
  std::size_t deepest = 0, shallowest = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (f.dep[i] > f.dep[deepest]) deepest = i;
    if (f.dep[i] < f.dep[shallowest]) shallowest = i;
  }
  const double cx = s.x[deepest], cy = s.y[deepest];
  const double ex = s.x[shallowest], ey = s.y[shallowest];
  // Steps from the deepest point towards the shallowest by 0, 0.1, 1, 1.02 and 5, then by 40 with
  // y reversed. From (0, 0) and (1, 2) come (0.1, 0.2), (1.02, 2.04), (5, 10) and (40, -80) among
  // the six.
  return {{cx, cy}, {0.9 * cx + 0.1 * ex, 0.9 * cy + 0.1 * ey}, {ex, ey},
          {cx + 1.02 * (ex - cx), cy + 1.02 * (ey - cy)}, {cx + 5 * (ex - cx), cy + 5 * (ey - cy)},
          {cx + 40 * (ex - cx), cy - 40 * (ey - cy)}};
}

// Mean over the probes of each probe's best time, reading the tables already in f.
double point_seconds(const families::Sample& s, const Fit& f, tolvane::Path path, int repeats) {
  const auto points = probes(s, f);
  const tolvane::DirectionTableView table{f.angle.data(), f.med.data(), f.mad.data()};
  double total = 0.0;
  for (const auto& [px, py] : points) {
    total += seconds([&] {
      double p[2] = {px, py}, dep = 0.0;
      // Copied afresh in each call because x goes in through a non-const pointer; both paths'
      // times include this copy.
      std::vector<double> x = s.x;
      tolvane::point_depth(p, x.data(), s.y.data(), static_cast<std::int32_t>(s.x.size()), dep,
                           table, path);
    }, repeats);
  }
  return total / static_cast<double>(points.size());
}

void compare(const char* name, const families::Sample& s, int straightforward_limit) {
  const int n = static_cast<int>(s.x.size());
  const bool reference = n <= straightforward_limit;
  const double fast_fit = seconds([&] { fit(s, tolvane::Path::fast); }, n <= 500 ? 3 : 1);
  // Fitted once more outside the clock, because the timed fits are discarded; both paths' point
  // timings then share these tables.
  const Fit f = fit(s, tolvane::Path::fast);
  const double fast_point = point_seconds(s, f, tolvane::Path::fast, 5);
  if (reference) {
    const double slow_fit = seconds([&] { fit(s, tolvane::Path::straightforward); }, 1);
    const double slow_point = point_seconds(s, f, tolvane::Path::straightforward, 1);
    std::printf("%-10s %5d  pdsample_ %9.4f s %9.4f s  x%6.1f   pdpoint_ %9.6f s %9.6f s  x%7.1f\n",
                name, n, fast_fit, slow_fit, slow_fit / fast_fit, fast_point, slow_point,
                slow_point / fast_point);
  } else {
    std::printf("%-10s %5d  pdsample_ %9.4f s %11s  %7s   pdpoint_ %9.6f s\n", name, n, fast_fit,
                "-", "-", fast_point);
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const int limit = argc > 1 ? std::atoi(argv[1]) : 401;
  const int largest = argc > 2 ? std::atoi(argv[2]) : 2000;
  std::printf("%-10s %5s  %-9s %11s %11s  %7s   %-8s %11s %11s  %8s\n", "sample", "n", "", "fast",
              "straight", "ratio", "", "fast", "straight", "ratio");
  families::Sample faithful;
  for (const auto& [e, w] : tolvane_bench::kFaithful) {
    faithful.x.push_back(e);
    faithful.y.push_back(w);
  }
  compare("faithful", faithful, limit);
  // The second argument caps only these sizes; the faithful row is printed regardless.
  for (const int n : {100, 200, 400, 401, 1000, 2000})
    if (n <= largest) compare("gaussian", families::generate(0, n, 9), limit);
  return 0;
}
