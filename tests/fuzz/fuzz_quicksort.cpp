// quicksort_ on n = -2..64 decoded values: a and idx stay a joint
// permutation, ascending when no value is a NaN; n <= 1 touches nothing.
#include <cstdint>
#include <vector>

#include "fuzz_input.h"
#include "tolvane.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  // The decoding order is part of the input format: the count, four offset bytes, then the values.
  // Changing it gives stored inputs another meaning.
  const std::int32_t n = input.count(-2, 64);
  // For n = -2 both blocks have length 0 while n_arg still carries -2, so the routine itself has
  // to turn such counts away.
  const std::size_t length = n > 0 ? static_cast<std::size_t>(n) : 0;
  const auto offset = static_cast<std::uint32_t>(input.bits(4));
  std::vector<double> values(length);
  for (double& v : values) v = input.value();

  fuzz::Exact<double> a(values.data(), length);
  const std::vector<std::int32_t> tags = fuzz::distinct_companions(length, offset);
  fuzz::Exact<std::int32_t> idx(tags.data(), length);
  const std::int32_t n_arg[] = {n};
  quicksort_(n_arg, a.data(), idx.data());

  if (n <= 1) {
    fuzz::require_same_bits("a of at most one value", a.data(), values.data(), length);
    fuzz::require_same_bits("idx of at most one value", idx.data(), tags.data(), length);
    return 0;
  }
  fuzz::require_joint_permutation(a.data(), idx.data(), values, tags);
  // A NaN compares false with everything, so order is checked only without one; the permutation
  // check above applies either way.
  if (fuzz::has_nan(values.data(), length)) return 0;
  for (std::size_t i = 0; i + 1 < length; ++i)
    if (!(a[i] <= a[i + 1])) fuzz::fail("ascending order", i);
  return 0;
}
