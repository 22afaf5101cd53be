// FNV-1a over the bit patterns of values: equal digests mean the same bits
// (it tells +0 from -0 and NaN payloads apart).
#ifndef TOLVANE_TESTS_BIT_DIGEST_H
#define TOLVANE_TESTS_BIT_DIGEST_H

#include <cstddef>
#include <cstdint>
#include <cstring>

class BitDigest {
 public:
  void add(const double* v, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      std::uint64_t bits;
      std::memcpy(&bits, &v[i], sizeof bits);
      add_bits(bits);
    }
  }
  void add(const std::int32_t* v, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) add_bits(static_cast<std::uint32_t>(v[i]));
  }
  std::uint64_t value() const { return hash_; }

 private:
  void add_bits(std::uint64_t bits) {
    for (int b = 0; b < 8; ++b) {
      hash_ ^= (bits >> (8 * b)) & 0xff;
      hash_ *= 0x100000001b3ULL;
    }
  }
  std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

#endif
