// Directions grouped by angle with a counting sort into equal angular
// buckets over [-pi/2, pi/2]: from one bucket to the next the direction turns
// little, so the sweeps visit them bucket by bucket.
#ifndef TOLVANE_CRITICAL_DEPTH_FAST_ANGULAR_BUCKETS_H
#define TOLVANE_CRITICAL_DEPTH_FAST_ANGULAR_BUCKETS_H

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace tolvane::fast {

class AngularBuckets {
 public:
  explicit AngularBuckets(std::ptrdiff_t count)
      : count_(count), width_(3.1415928 / static_cast<double>(count)) {}

  std::ptrdiff_t count() const { return count_; }

  // Never decreases as theta grows; angles outside [-pi/2, pi/2] fall into
  // the end buckets.
  std::ptrdiff_t of(double theta) const {
    const double b = std::floor((theta + 1.5707964) / width_);
    return static_cast<std::ptrdiff_t>(std::clamp(b, 0.0, static_cast<double>(count_ - 1)));
  }

 private:
  std::ptrdiff_t count_;
  double width_;
};

// Writes the items t < total for which keep(t) holds into order, bucket by
// bucket; end (buckets.count() + 1 entries) is left holding, at b, the end of
// bucket b's run.  Returns the number of items written.
template <typename Direction, typename Keep>
std::ptrdiff_t group_by_bucket(const AngularBuckets& buckets, std::ptrdiff_t total,
                               Direction direction, Keep keep, std::int32_t* end,
                               std::int32_t* order) {
  const std::ptrdiff_t count = buckets.count();
  std::fill(end, end + count + 1, 0);
  for (std::ptrdiff_t t = 0; t < total; ++t)
    if (keep(t)) ++end[buckets.of(direction(t)) + 1];
  for (std::ptrdiff_t b = 0; b < count; ++b) end[b + 1] += end[b];
  for (std::ptrdiff_t t = 0; t < total; ++t)
    if (keep(t)) order[end[buckets.of(direction(t))]++] = static_cast<std::int32_t>(t);
  return end[count];
}

}  // namespace tolvane::fast

#endif
