// The floor under the sweep: a bare kinetic tournament for the highest
// projection of a Gaussian sample while the direction turns through the
// half-turn, its certificates in doubles alone (pseudo-angles, no exact
// fallback, no groups, windows or table), beside the rank-following sweep
// of the same sample on one thread.  The sweep processes about D n
// directions (D = 36 at n = 10^5, counted in an instrumented build); one
// half-turn of the tournament has about 1.2 n events, so it turns through
// new shuffles of its leaves until it has done as many events as the sweep
// has directions, and only the events are timed.  Prints the events, the
// nanoseconds of an event and of a direction of the sweep, and their
// ratio.  Prints figures; asserts nothing.
//
//   bare_tournament [--directions-per-point D] [n ...]
//
// Defaults: D = 36, sizes 10000 100000.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "exact/sweep/rank_following_sweep.h"
#include "gaussian_draws.h"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

constexpr double kNever = std::numeric_limits<double>::infinity();

// Winners in a heap-ordered tree over the points in a shuffled order; a
// node's certificate is the pseudo-angle at which its loser overtakes its
// winner, and each node knows the node of its subtree whose certificate
// fails first.
class BareTournament {
 public:
  BareTournament(const std::vector<double>& x, const std::vector<double>& y, std::uint64_t seed)
      : x_(x), y_(y) {
    const std::size_t n = x.size();
    leaves_ = 1;
    while (leaves_ < n) leaves_ *= 2;
    winner_.assign(2 * leaves_, -1);
    angle_.assign(2 * leaves_, kNever);
    best_.assign(2 * leaves_, -1);
    std::vector<std::int32_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<std::int32_t>(i);
    std::uint64_t state = seed;
    for (std::size_t i = n; i > 1; --i) {
      state = state * 6364136223846793005u + 1442695040888963407u;
      std::swap(order[i - 1], order[(state >> 33) % i]);
    }
    for (std::size_t i = 0; i < n; ++i) winner_[leaves_ + i] = order[i];
    for (std::size_t node = leaves_ - 1; node >= 1; --node) refresh(node, -1.0);
  }

  // Processes every failing certificate up to the end of the half-turn.
  std::int64_t run() {
    std::int64_t events = 0;
    for (;;) {
      const std::int32_t node = best_[1];
      if (node < 0) return events;
      const double t = angle_[node];
      ++events;
      // Above the first node whose winner stays only the first failing
      // certificates change.
      bool changed = refresh(node, t);
      for (std::size_t up = static_cast<std::size_t>(node) / 2; up >= 1; up /= 2) {
        if (changed)
          changed = refresh(up, t);
        else
          settle_best(up);
      }
    }
  }

 private:
  // Just after the pseudo-angle t, the point of larger x is the higher
  // until the pair's crossing, the other one from there on.
  bool refresh(std::size_t node, double t) {
    const std::int32_t before = winner_[node];
    const std::int32_t a = winner_[2 * node], b = winner_[2 * node + 1];
    angle_[node] = kNever;
    if (a < 0 || b < 0) {
      winner_[node] = a < 0 ? b : a;
    } else {
      const bool a_left = x_[a] < x_[b];
      const std::int32_t left = a_left ? a : b, right = a_left ? b : a;
      const double p = (y_[right] - y_[left]) /
                       (std::fabs(y_[right] - y_[left]) + (x_[right] - x_[left]));
      const bool crossed = p <= t;
      winner_[node] = crossed ? left : right;
      if (!crossed) angle_[node] = p;
    }
    settle_best(node);
    return winner_[node] != before;
  }

  void settle_best(std::size_t node) {
    std::int32_t best = earlier(best_[2 * node], best_[2 * node + 1]);
    if (angle_[node] != kNever) best = earlier(best, static_cast<std::int32_t>(node));
    best_[node] = best;
  }

  std::int32_t earlier(std::int32_t a, std::int32_t b) const {
    if (a < 0) return b;
    if (b < 0) return a;
    return angle_[a] <= angle_[b] ? a : b;
  }

  const std::vector<double>& x_;
  const std::vector<double>& y_;
  std::size_t leaves_ = 1;
  std::vector<std::int32_t> winner_, best_;
  std::vector<double> angle_;
};

// The whole half-turn in one arc, its stops counted.
std::int64_t sweep(const std::vector<double>& x, const std::vector<double>& y) {
  const tolvane::sweep::Sample sample{x.data(), y.data(), static_cast<std::ptrdiff_t>(x.size())};
  tolvane::sweep::RankFollowingSweep s(sample, nullptr, nullptr);
  std::int64_t stops = 0;
  while (s.advance()) ++stops;
  return stops;
}

}  // namespace

int main(int argc, char** argv) {
  double directions_per_point = 36.0;
  std::vector<std::int32_t> sizes;
  for (int a = 1; a < argc; ++a) {
    if (std::strcmp(argv[a], "--directions-per-point") == 0 && a + 1 < argc) {
      directions_per_point = std::atof(argv[++a]);
    } else {
      sizes.push_back(std::atoi(argv[a]));
    }
  }
  if (sizes.empty()) sizes = {10000, 100000};
  std::printf("%8s %10s %9s %9s %9s %10s %9s %9s\n", "n", "events", "bare s", "ns/event",
              "sweep s", "stops", "ns/dir", "sweep/bare");
  for (const std::int32_t n : sizes) {
    tolvane_bench::GaussianDraws draws(20261224);
    std::vector<double> x(n), y(n);
    for (std::int32_t i = 0; i < n; ++i) {
      x[i] = draws.normal();
      y[i] = draws.normal();
    }
    const double directions = directions_per_point * n;
    std::int64_t events = 0;
    double bare_seconds = 0.0;
    for (std::uint64_t seed = 1; static_cast<double>(events) < directions; ++seed) {
      BareTournament tournament(x, y, 0x9e3779b97f4a7c15u * seed);
      const Clock::time_point start = Clock::now();
      events += tournament.run();
      bare_seconds += since(start);
    }
    const Clock::time_point start = Clock::now();
    const std::int64_t stops = sweep(x, y);
    const double sweep_seconds = since(start);
    const double ns_event = 1e9 * bare_seconds / static_cast<double>(events);
    const double ns_direction = 1e9 * sweep_seconds / directions;
    std::printf("%8d %10lld %9.3f %9.1f %9.3f %10lld %9.0f %9.1f\n", n,
                static_cast<long long>(events), bare_seconds, ns_event, sweep_seconds,
                static_cast<long long>(stops), ns_direction, ns_direction / ns_event);
    std::fflush(stdout);
  }
  return 0;
}
