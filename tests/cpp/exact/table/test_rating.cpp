// The rating's two passes against the straightforward rating: the exact
// ratio of every row, the largest kept with its first row.  The same bits
// and the same row on samples with ties, lines and rounding twins, at the
// sample's points, on its lines and far out.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../../../../bench/faithful.h"
#include "exact/table/rating.h"
#include "exact_fit.h"
#include "exact_samples.h"

namespace {

using exact_oracle::Points;
using exact_samples::Family;

tolvane::exact::Rating straightforward(double px, double py, const tolvane::sweep::Sample& s,
                                       const tolvane::exact::TableView& t) {
  tolvane::exact::Rating best{0.0, 0};
  for (std::ptrdiff_t r = 0; r < t.rows; ++r) {
    const double ratio = tolvane::exact::exact_ratio(px, py, t, r, s);
    if (ratio > best.outlyingness) best = {ratio, r};
  }
  return best;
}

TEST(Rating, SameBitsAsEveryRowExactly) {
  Points faithful;
  for (const auto& eruption : tolvane_bench::kFaithful) {
    faithful.x.push_back(eruption.first);
    faithful.y.push_back(eruption.second);
  }
  std::vector<std::pair<std::string, Points>> samples = {{"faithful", faithful}};
  const struct {
    Family family;
    int n;
  } drawn[] = {{Family::gaussian, 3},      {Family::gaussian, 30},   {Family::integer_grid, 30},
               {Family::duplicates, 16},   {Family::line_majority, 15},
               {Family::nearly_collinear_far, 14}, {Family::heavy_tailed, 20}};
  for (const auto& d : drawn)
    samples.push_back({exact_samples::name(d.family) + " n=" + std::to_string(d.n),
                       exact_samples::make(d.family, d.n, 90 + d.n)});
  for (const auto& [what, s] : samples) {
    SCOPED_TRACE(what);
    const exact_fit::Fit f = exact_fit::fit(s);
    const tolvane::sweep::Sample sample{s.x.data(), s.y.data(),
                                        static_cast<std::ptrdiff_t>(s.size())};
    const tolvane::exact::TableView table{f.table.data.data(), f.table.rows};
    // Planned for one point, the rater resolves a row's vectors when it
    // refines it; for many, it keeps them all.
    const tolvane::exact::Rater one(sample, table, 1), many(sample, table, 400);
    std::vector<double> upper;
    exact_samples::SplitMix rng(7);
    for (int k = 0; k < 100; ++k) {
      const std::size_t i = rng.next() % s.size(), j = rng.next() % s.size();
      const double t = rng.integer(-3, 3) * 0.5;
      const double points[][2] = {{s.x[i], s.y[i]},
                                  {s.x[i] + t * (s.x[j] - s.x[i]), s.y[i] + t * (s.y[j] - s.y[i])},
                                  {s.x[i] + 1e-9 * rng.normal(), s.y[i] + 1e-9 * rng.normal()},
                                  {1e5 * rng.normal(), 1e5 * rng.normal()}};
      for (const auto& p : points) {
        const tolvane::exact::Rating plain = straightforward(p[0], p[1], sample, table);
        for (const tolvane::exact::Rater* rater : {&one, &many}) {
          const tolvane::exact::Rating fast = rater->outlyingness(p[0], p[1], upper);
          ASSERT_EQ(fast.outlyingness, plain.outlyingness) << p[0] << ", " << p[1];
          ASSERT_EQ(fast.row, plain.row) << p[0] << ", " << p[1];
        }
      }
    }
  }
}

}  // namespace
