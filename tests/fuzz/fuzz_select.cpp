// select_ on n = 1..64 decoded values with k and a second k in 1..n: the
// result stands at position k, a and idx stay a joint permutation, and on
// NaN-free input the result is the k-th smallest, split from the rest by it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_input.h"
#include "tolvane.h"

namespace {

void check_selection(std::int32_t k, fuzz::Exact<double>& a, fuzz::Exact<std::int32_t>& idx,
                     const std::vector<double>& a_before,
                     const std::vector<std::int32_t>& idx_before) {
  const std::int32_t k_arg[] = {k};
  const std::int32_t n_arg[] = {static_cast<std::int32_t>(a.size())};
  const double result = select_(k_arg, n_arg, a.data(), idx.data());
  const std::size_t n = a.size();
  const std::size_t at = static_cast<std::size_t>(k - 1);

  fuzz::require_same_bits("the result, against a(k)", &result, &a[at], 1);
  fuzz::require_joint_permutation(a.data(), idx.data(), a_before, idx_before);
  if (fuzz::has_nan(a_before.data(), n)) return;
  std::vector<double> sorted = a_before;
  std::sort(sorted.begin(), sorted.end());
  if (!(result == sorted[at])) fuzz::fail("the k-th smallest", at);
  for (std::size_t i = 0; i < at; ++i)
    if (!(a[i] <= result)) fuzz::fail("a(1..k-1) <= a(k)", i);
  for (std::size_t i = at + 1; i < n; ++i)
    if (!(a[i] >= result)) fuzz::fail("a(k+1..n) >= a(k)", i);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::int32_t n = input.count(1, 64);
  const std::int32_t k = input.count(1, n);
  const std::int32_t second_k = input.count(1, n);
  const auto offset = static_cast<std::uint32_t>(input.bits(4));
  std::vector<double> values(static_cast<std::size_t>(n));
  for (double& v : values) v = input.value();

  fuzz::Exact<double> a(values.data(), values.size());
  const std::vector<std::int32_t> tags = fuzz::distinct_companions(values.size(), offset);
  fuzz::Exact<std::int32_t> idx(tags.data(), tags.size());
  check_selection(k, a, idx, values, tags);
  // The arrays stay a permutation of the input, so a further call on them
  // selects another order statistic of the same multiset.
  check_selection(second_k, a, idx, values, tags);
  return 0;
}
