// The rank-following sweep against the kinetic list on decoded samples of
// up to 48 points (values mostly on a quarter grid, so coincident points,
// collinear runs and exact ties of directions are common): over the whole
// half-turn and over three arcs, every stop's key and both arcs' points
// the same; with the median's MAD and, from 3 points, the high-breakdown
// MAD, whose windows are one rank larger.
#include <cstdint>
#include <vector>

#include "exact/sweep/arc_split.h"
#include "exact/sweep/kinetic_list_sweep.h"
#include "exact/sweep/rank_following_sweep.h"
#include "exact/table/scaled_sample.h"
#include "fuzz_input.h"

namespace {

using tolvane::sweep::ArcForms;
using tolvane::sweep::Combination;

bool same(const Combination& a, const Combination& b) {
  if (a.count != b.count) return false;
  for (int k = 0; k < a.count; ++k)
    if (a.term[k].index != b.term[k].index || a.term[k].coefficient != b.term[k].coefficient)
      return false;
  return true;
}

bool same(const ArcForms& a, const ArcForms& b) {
  return a.median_low == b.median_low && a.median_high == b.median_high &&
         a.mad_low == b.mad_low && a.mad_high == b.mad_high &&
         a.mad_low_side == b.mad_low_side && a.mad_high_side == b.mad_high_side;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::int32_t wanted = 1 + input.byte() % 48;
  const std::uint8_t arcs = 1 + input.byte() % 3;
  std::vector<double> x, y;
  for (const fuzz::Point& p : input.sample(wanted)) {
    x.push_back(p.x);
    y.push_back(p.y);
  }
  if (x.empty()) return 0;
  const tolvane::exact::ScaledSample scaled(x.data(), y.data(),
                                            static_cast<std::ptrdiff_t>(x.size()));
  if (scaled.scaling() != tolvane::exact::Scaling::in_range) return 0;
  for (const tolvane::sweep::Mad mad :
       {tolvane::sweep::Mad::median, tolvane::sweep::Mad::high_breakdown}) {
    if (mad == tolvane::sweep::Mad::high_breakdown && x.size() < 3) break;
    tolvane::sweep::Sample sample = scaled.sample();
    sample.mad = mad;
    const std::vector<tolvane::sweep::SplitDirection> splits =
        tolvane::sweep::balanced_splits(sample, arcs, 1);
    for (std::size_t arc = 0; arc <= splits.size(); ++arc) {
      const tolvane::sweep::SplitDirection* start = arc > 0 ? &splits[arc - 1] : nullptr;
      const tolvane::sweep::SplitDirection* end = arc < splits.size() ? &splits[arc] : nullptr;
      tolvane::sweep::KineticListSweep list(sample, start, end);
      tolvane::sweep::RankFollowingSweep ranks(sample, start, end);
      if (!same(list.forms(), ranks.forms())) fuzz::fail("the forms at the arc's start", arc);
      for (std::size_t stop = 0;; ++stop) {
        const bool more = list.advance();
        if (ranks.advance() != more) fuzz::fail("the same number of stops", stop);
        if (!same(list.direction(), ranks.direction())) fuzz::fail("the stop's key", stop);
        if (!same(list.forms_before(), ranks.forms_before()) || !same(list.forms(), ranks.forms()))
          fuzz::fail("the points of the arcs at the stop", stop);
        if (!more) break;
      }
    }
  }
  return 0;
}
