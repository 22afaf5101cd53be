#include "critical/base/work_array.h"

#include "critical/base/storage_stop.h"

namespace tolvane {

void* obtain_block(std::int64_t count, std::size_t element_size) {
  if (count <= 0) return nullptr;
  const auto size = static_cast<std::int64_t>(element_size);
  const double bytes = static_cast<double>(count) * static_cast<double>(size);
  // A byte count beyond PTRDIFF_MAX is one that 32-bit arithmetic would have
  // made negative: it keeps the negative-amount stop.
  if (count > static_cast<std::int64_t>(PTRDIFF_MAX) / size) storage_failed(bytes, true);
  void* block = std::malloc(static_cast<std::size_t>(count * size));
  if (block == nullptr) storage_failed(bytes, false);
  return block;
}

}  // namespace tolvane
