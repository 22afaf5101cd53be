#include "base/work_array.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tolvane {
namespace {

[[noreturn]] void stop_negative_amount() {
  std::fputs("Runtime error: Attempt to allocate a negative amount of memory.\n", stderr);
  std::exit(2);
}

[[noreturn]] void stop_allocation_failed() {
  std::fprintf(stderr, "Operating system error: %s\n%s\n", std::strerror(errno),
               "Memory allocation failed");
  std::exit(1);
}

}  // namespace

void* obtain_block(std::int64_t count, std::size_t element_size) {
  if (count <= 0) return nullptr;
  const auto size = static_cast<std::int64_t>(element_size);
  // A byte count beyond PTRDIFF_MAX is one that 32-bit arithmetic would have
  // made negative: it keeps the negative-amount stop.
  if (count > static_cast<std::int64_t>(PTRDIFF_MAX) / size) stop_negative_amount();
  void* block = std::malloc(static_cast<std::size_t>(count * size));
  if (block == nullptr) stop_allocation_failed();
  return block;
}

}  // namespace tolvane
