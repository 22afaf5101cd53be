// pdpoint_ on a further point against a sample of up to 64 decoded points
// and the table pdsample_ wrote for that sample: p and x come back bit for
// bit, y and the table are not written, the depth is in [0, 1], and no
// deeper than pdsample_'s for a point of the sample.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_depth.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  std::vector<fuzz::Point> points = input.sample(input.sample_size());
  // Decoded like one more sample point: often on, beside or in line with it.
  const fuzz::Point further = input.point(points);
  const fuzz::Coordinates sample = fuzz::coordinates(points);
  const fuzz::SampleDepth of_sample = fuzz::checked_sample_depth(sample);
  fuzz::Table table = of_sample.table;

  const std::size_t count = sample.x.size();
  const std::size_t rows = table.med.size();
  const fuzz::Table table_before(table);
  const double p_before[] = {further.x, further.y};
  fuzz::Exact<double> p(p_before, 2);
  fuzz::Exact<double> x(sample.x.data(), count);
  fuzz::Exact<double> y(sample.y.data(), count);
  const std::int32_t n_arg[] = {static_cast<std::int32_t>(count)};
  fuzz::Exact<double> dep(1);
  pdpoint_(p.data(), x.data(), y.data(), n_arg, dep.data(), table.med.data(), table.mad.data(),
           table.angle.data());

  fuzz::require_same_bits("pdpoint_ p", p.data(), p_before, 2);
  fuzz::require_same_bits("pdpoint_ x", x.data(), sample.x.data(), count);
  fuzz::require_same_bits("pdpoint_ y", y.data(), sample.y.data(), count);
  fuzz::require_same_bits("pdpoint_ med", table.med.data(), table_before.med.data(), rows);
  fuzz::require_same_bits("pdpoint_ mad", table.mad.data(), table_before.mad.data(), rows);
  fuzz::require_same_bits("pdpoint_ angle", table.angle.data(), table_before.angle.data(), rows);
  fuzz::require_depths(dep.data(), 1);
  // A sample point in the same frame is rated along every direction that
  // pdsample_ rated it along, with the same bits, and the first axis besides.
  for (std::size_t k = 0; k < count; ++k)
    if (std::memcmp(&p_before, &points[k], sizeof p_before) == 0 && !(dep[0] <= of_sample.dep[k]))
      fuzz::fail("a sample point no deeper in pdpoint_ than in pdsample_", k);
  return 0;
}
