// pdsample_ on samples of up to 64 decoded points.
#include <cstdint>

#include "fuzz_depth.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  fuzz::checked_sample_depth(fuzz::coordinates(input.sample(input.sample_size())));
  return 0;
}
