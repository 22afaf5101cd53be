// Arrays the binding obtains for the library to write, handed to NumPy
// without a copy: the NumPy array takes over the block and frees it.
#ifndef TOLVANE_PYTHON_BUFFERS_H
#define TOLVANE_PYTHON_BUFFERS_H

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "tolvane_exact.h"

namespace tolvane_python {

namespace py = pybind11;

// A sample's coordinates: contiguous doubles, as the library reads them.
using Column = py::array_t<double, py::array::c_style | py::array::forcecast>;

// A block of count elements, left uninitialised: the library writes every
// element the caller reads, and a table of 6n^2 doubles is not worth zeroing.
template <typename T>
class Buffer {
 public:
  Buffer() = default;
  explicit Buffer(std::size_t count) : data_(new T[count]), count_(count) {}

  T* data() const { return data_.get(); }
  std::size_t size() const { return count_; }

  // A NumPy array over the block, of the given shape and strides (bytes),
  // owning it from now on; this buffer is left empty.
  py::array_t<T> release_as(std::vector<py::ssize_t> shape, std::vector<py::ssize_t> strides) {
    T* block = data_.release();
    count_ = 0;
    py::capsule owner(block, [](void* p) { delete[] static_cast<T*>(p); });
    return py::array_t<T>(std::move(shape), std::move(strides), block, owner);
  }

  // A one-dimensional array of the first `length` elements.
  py::array_t<T> release_as_vector(std::size_t length) {
    return release_as({static_cast<py::ssize_t>(length)},
                      {static_cast<py::ssize_t>(sizeof(T))});
  }

 private:
  std::unique_ptr<T[]> data_;
  std::size_t count_ = 0;
};

// The room of the library's entries that ask for it (the ones ending in
// _into): each block obtained when the library names its exact size, on
// the call's own thread (no Python object, no GIL), then handed to NumPy
// without a copy.  A block that cannot be obtained is no room, which the
// library reports as TOLVANE_EXACT_NO_MEMORY.
struct Room {
  Buffer<double> table, vertices;
  Buffer<std::int32_t> index, lines;

  static void* give(void* context, std::int32_t output, std::int32_t count) noexcept {
    Room& room = *static_cast<Room*>(context);
    const std::size_t k = static_cast<std::size_t>(count);
    try {
      switch (output) {
        case TOLVANE_EXACT_ROOM_TABLE:
          room.table = Buffer<double>(k * TOLVANE_EXACT_COLUMNS);
          return room.table.data();
        case TOLVANE_EXACT_ROOM_INDEX:
          room.index = Buffer<std::int32_t>(k);
          return room.index.data();
        case TOLVANE_EXACT_ROOM_VERTICES:
          room.vertices = Buffer<double>(2 * k);
          return room.vertices.data();
        case TOLVANE_EXACT_ROOM_LINES:
          room.lines = Buffer<std::int32_t>(k);
          return room.lines.data();
        default:
          return nullptr;
      }
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }
};

// A copy of a one-dimensional double array, for the library routines that
// shift their arguments in place during a call.
inline Buffer<double> copy_of(const Column& values) {
  Buffer<double> copy(static_cast<std::size_t>(values.size()));
  std::memcpy(copy.data(), values.data(), copy.size() * sizeof(double));
  return copy;
}

// A one-dimensional double array of any stride, read in runs of contiguous
// doubles: in place where its elements are adjacent, through a gathering
// buffer of one run otherwise, so that (m, 2) points in C order are never
// copied whole.
class Strided {
 public:
  explicit Strided(const py::array_t<double>& values)
      : base_(reinterpret_cast<const char*>(values.data())), stride_(values.strides(0)) {}

  // The elements [first, first + count), contiguous; valid until the next call.
  const double* at(std::int64_t first, std::int64_t count) {
    if (stride_ == static_cast<py::ssize_t>(sizeof(double)))
      return reinterpret_cast<const double*>(base_) + first;
    run_.resize(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i)
      std::memcpy(&run_[static_cast<std::size_t>(i)], base_ + (first + i) * stride_,
                  sizeof(double));
    return run_.data();
  }

 private:
  const char* base_;
  py::ssize_t stride_;
  std::vector<double> run_;
};

}  // namespace tolvane_python

#endif
