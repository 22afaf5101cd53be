// Working storage of the depth routines.
#ifndef TOLVANE_CRITICAL_BASE_WORK_ARRAY_H
#define TOLVANE_CRITICAL_BASE_WORK_ARRAY_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace tolvane {

// A block for count elements of element_size bytes from the C heap; null for
// a count of 0 or less.  Never returns when the block cannot be had (see
// storage_failed): the standalone library ends the process, with status 2
// for a byte count that no object can have and 1 for a refused request,
// each after one message on standard error.
void* obtain_block(std::int64_t count, std::size_t element_size);

// One work array of a call.  Sizes are formed in 64-bit arithmetic, so every
// sample whose arrays the caller can supply gets its storage.  A struct whose
// members are WorkArrays obtains them in declaration order and releases them
// in reverse.
template <typename T>
class WorkArray {
 public:
  explicit WorkArray(std::int64_t count)
      : data_(static_cast<T*>(obtain_block(count, sizeof(T)))) {}
  ~WorkArray() { std::free(data_); }
  WorkArray(const WorkArray&) = delete;
  WorkArray& operator=(const WorkArray&) = delete;

  T* data() const { return data_; }
  T& operator[](std::ptrdiff_t position) const { return data_[position]; }

 private:
  T* data_;
};

}  // namespace tolvane

#endif
