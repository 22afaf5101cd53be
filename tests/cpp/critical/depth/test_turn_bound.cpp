// The turn bound that lets both sweeps skip directions: within the safe turn
// of a direction, on either side, no point's ratio as the straightforward
// evaluation computes it exceeds the maximum the turn was worked out for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "critical/depth/call_frame.h"
#include "critical/depth/fast/error_bound.h"
#include "critical/depth/fast/turn_bound.h"
#include "critical/projection/direction.h"
#include "sample_families.h"

namespace {

using tolvane::fast::TurnBound;

struct Evaluation {
  explicit Evaluation(std::size_t n)
      : polar(n), radius(n), saved(n), selection(n), sample_order(n),
        pair_difference(n * n), index(n), fallback_index(n * n) {}
  std::vector<double> polar, radius, saved, selection, sample_order, pair_difference;
  std::vector<std::int32_t> index, fallback_index;
  tolvane::DirectionScratch scratch() {
    return {selection.data(), sample_order.data(), index.data(), pair_difference.data(),
            fallback_index.data()};
  }
};

TEST(TurnBound, NoRatioExceedsTheMaximumWithinTheSafeTurn) {
  // Spread-out, heavy-tailed, far-off and tiny samples; maxima at, above and
  // far above the ratio at the anchor.
  for (const std::size_t family : {0, 1, 8, 10, 11}) {
    families::Sample s = families::generate(family, 31, 7);
    SCOPED_TRACE(families::names()[family]);
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(s.x.size());
    Evaluation e(s.x.size());
    const tolvane::CallFrame frame(s.x.data(), s.y.data(), n, nullptr,
                                   {e.polar.data(), e.radius.data(), e.index.data(),
                                    e.saved.data()});
    const tolvane::PolarSample sample{e.polar.data(), e.radius.data(), n};
    const tolvane::Ranks ranks(n);
    double largest = 0.0;
    for (const double r : e.radius) largest = std::max(largest, r);
    const double error = tolvane::fast::projection_error(largest);
    const TurnBound bound(s.x.data(), s.y.data(), n, error);
    // The straightforward evaluation's spread and each point's deviation.
    const auto evaluate = [&](double theta) {
      const tolvane::Spread spread = tolvane::evaluate_direction(theta, sample, ranks, e.scratch());
      return std::pair{spread, e.sample_order};
    };
    for (int d = 0; d < 12; ++d) {
      const double anchor = -1.5 + 0.25 * d;
      const auto [spread, deviation] = evaluate(anchor);
      ASSERT_GT(spread.mad, 0.0);
      for (std::ptrdiff_t i = 0; i < n; ++i) {
        for (const double above : {1.0, 1.5, 8.0}) {
          const double best = deviation[i] / spread.mad * above + 1e-3;
          const double turn = std::min(
              1.0, bound.safe_turn(bound.reach_of(s.x[i], s.y[i]), error, deviation[i],
                                   spread.mad, best));
          if (!(turn > 0.0)) continue;
          for (const double part : {-1.0, -0.5, -0.01, 0.01, 0.5, 1.0}) {
            const auto [there, there_deviation] = evaluate(anchor + part * turn);
            EXPECT_LE(there_deviation[i] / there.mad, best)
                << "point " << i << " anchor " << anchor << " turn " << part * turn;
          }
        }
      }
    }
    frame.give_back();
  }
}

}  // namespace
