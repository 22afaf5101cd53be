// The library's own generator, splitmix64 (Steele, Lea and Flood 2014): a
// few lines whose outputs are the same on every platform and compiler, so
// that a seed gives the same resamples everywhere.  Each replicate draws
// from a stream of its own, so no thread count or split of the replicates
// changes a draw.
#ifndef TOLVANE_EXACT_INFERENCE_RANDOM_STREAM_H
#define TOLVANE_EXACT_INFERENCE_RANDOM_STREAM_H

#include <cstdint>

namespace tolvane::inference {

// splitmix64's step: 2^64 / the golden ratio, odd.
inline constexpr std::uint64_t kGoldenGamma = 0x9E3779B97F4A7C15ull;

// splitmix64's finalizer, a bijection of 64-bit words that mixes every bit.
inline std::uint64_t mix64(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

class RandomStream {
 public:
  // Stream `stream` of `seed`: its start is a hash of both, far from every
  // other stream's in splitmix64's cycle of 2^64.
  RandomStream(std::uint64_t seed, std::uint64_t stream)
      : state_(mix64(seed ^ mix64(stream + kGoldenGamma))) {}

  std::uint64_t next() {
    state_ += kGoldenGamma;
    return mix64(state_);
  }

  // A whole number from 0 to bound - 1 (bound >= 1), each equally likely:
  // the words below 2^64 mod bound, the part of the range that bound does
  // not divide, are drawn again.
  std::uint64_t below(std::uint64_t bound) {
    const std::uint64_t rejected = (0 - bound) % bound;
    for (;;) {
      const std::uint64_t word = next();
      if (word >= rejected) return word % bound;
    }
  }

 private:
  std::uint64_t state_;
};

}  // namespace tolvane::inference

#endif
