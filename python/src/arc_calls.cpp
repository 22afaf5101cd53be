// The exact fit in arcs for Python; a status other than OK raises
// StatusError, as the other entries do.
#include "arc_calls.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "long_call.h"
#include "tolvane_exact.h"

namespace tolvane_python {
namespace {

// One tolvane_exact_arcs_into call, which asks for its rows' exact room.
struct ArcsCall {
  // These are private copies of the caller's arrays, filled by exact_arcs before the call starts,
  // so run touches no Python object.
  Buffer<double> x, y, splits;
  // Empty until the library calls Room::give during the call; the table it then holds has exactly
  // the rows the library asked for.
  Room room;
  std::int32_t n = 0, mad = TOLVANE_EXACT_MAD_MEDIAN, arcs = 1, first = 1, count = 1, threads = 1,
               rows = 0;
  // Starts as a failure, so a call whose status was never written cannot pass for a finished one.
  std::int32_t status = TOLVANE_EXACT_NO_MEMORY;

  // The address of room travels through the library as an opaque context and comes back as the
  // first argument of Room::give, so this object has to stay in place until the call ends.
  void run() {
    tolvane_exact_arcs_into(x.data(), y.data(), &n, &mad, splits.data(), &arcs, &first, &count,
                            &threads, &Room::give, &room, &rows, &status);
  }
};

// The join, with the depth map that rated the sample: the joined table is
// the fit's table, the index has room for all its rows.
struct JoinCall {
  // The parameter hides the member n, which stays 0 until exact_join assigns it.
  explicit JoinCall(std::size_t n) : fitted(n) {}
  Buffer<double> x, y;
  std::int32_t n = 0, threads = 1, exponent = 0;
  Fitted fitted;
  std::int32_t status = TOLVANE_EXACT_NO_MEMORY;

  // Needs fitted.rows and fitted.room.table set beforehand, since the table is input here and the
  // index is sized from its rows.
  void run() {
    try {
      fitted.room.index = Buffer<std::int32_t>(static_cast<std::size_t>(fitted.rows));
    } catch (const std::bad_alloc&) {
      // Leaves status at its initial TOLVANE_EXACT_NO_MEMORY, which exact_join then raises; an
      // exception must not leave run for want of room.
      return;
    }
    tolvane_exact_join(x.data(), y.data(), &n, fitted.room.table.data(), &fitted.rows, &threads,
                       &exponent, &fitted.map_rows, fitted.room.index.data(), fitted.frame.data(),
                       fitted.outlyingness.data(), fitted.depth.data(), fitted.argmax.data(),
                       &status);
  }
};

// One tolvane_exact_arcs_map_into call, which asks for the exact room of
// the rows it keeps and of their numbers.
struct ArcsMapCall {
  // The summary has a fixed size, so piece is obtained with the object, while the kept rows and
  // their numbers wait for Room::give.
  Buffer<double> x, y, splits, piece{TOLVANE_EXACT_PIECE_SIZE};
  Room room;
  std::int32_t n = 0, mad = TOLVANE_EXACT_MAD_MEDIAN, arcs = 1, first = 1, count = 1,
               threads = 1, rows = 0;
  std::int32_t status = TOLVANE_EXACT_NO_MEMORY;

  void run() {
    tolvane_exact_arcs_map_into(x.data(), y.data(), &n, &mad, splits.data(), &arcs, &first,
                                &count, &threads, &Room::give, &room, &rows, piece.data(),
                                &status);
  }
};

struct JoinMapCall {
  // Only frame has its room from the start: exact_join_map fills the inputs and sizes the rating
  // arrays, and run obtains map and index.
  Buffer<double> x, y, piece, table, map, outlyingness, depth, frame{TOLVANE_EXACT_FRAME_SIZE};
  Buffer<std::int32_t> piece_rows, numbers, argmax, index;
  std::int32_t n = 0, pieces = 0, total = 0, threads = 1, map_rows = 0, rows = 0;
  std::int32_t status = TOLVANE_EXACT_NO_MEMORY;

  void run() {
    try {
      // How many rows survive is known only after the join, so there is room for all of them:
      // pieces keeping 4, 0 and 2 rows give a total of 6 and a map of 6 rows. The cast comes
      // before the product so that it is formed in std::size_t, not in 32 bits.
      map = Buffer<double>(static_cast<std::size_t>(total) * TOLVANE_EXACT_COLUMNS);
      index = Buffer<std::int32_t>(static_cast<std::size_t>(total));
      tolvane_exact_join_map(x.data(), y.data(), &n, &pieces, piece.data(), piece_rows.data(),
                             table.data(), numbers.data(), &threads, map.data(), &map_rows,
                             index.data(), &rows, frame.data(), outlyingness.data(),
                             depth.data(), argmax.data(), &status);
    } catch (const std::bad_alloc&) {
      status = TOLVANE_EXACT_NO_MEMORY;
    }
  }
};

// T is named by the caller and Array is deduced; the elements are read as one contiguous run.
template <class T, class Array>
Buffer<T> copy_array(const Array& values) {
  Buffer<T> copy(static_cast<std::size_t>(values.size()));
  std::copy(values.data(), values.data() + values.size(), copy.data());
  return copy;
}

// Copies in storage order, so the column-major layout reaches the library unchanged.
Buffer<double> copy_table(const FortranTable& table) {
  Buffer<double> copy(static_cast<std::size_t>(table.size()));
  std::copy(table.data(), table.data() + table.size(), copy.data());
  return copy;
}

}  // namespace

// Runs directly on the calling thread, without a call object or copies, so it cannot be
// interrupted the way the longer entries can.
py::array_t<double> exact_splits(const Column& x, const Column& y, std::int32_t arcs,
                                 std::int32_t mad) {
  const std::int32_t n = static_cast<std::int32_t>(x.size());
  // Two doubles for each boundary between neighbouring arcs: 4 arcs have 3 boundaries and take 6
  // doubles, a single arc takes none.
  Buffer<double> splits(static_cast<std::size_t>(2 * (arcs - 1)));
  std::int32_t status = TOLVANE_EXACT_OK;
  {
    // The inner block ends before raise_for, so the GIL is held again when an exception is raised
    // or the NumPy array is made.
    py::gil_scoped_release unlocked;
    tolvane_exact_splits(x.data(), y.data(), &n, &mad, &arcs, splits.data(), &status);
  }
  raise_for(status, "tolvane_exact_splits");
  // The size is read as an argument, before the release resets it to 0.
  return splits.release_as_vector(splits.size());
}

py::array_t<double> exact_arcs(const Column& x, const Column& y, const Column& splits,
                               std::int32_t arcs, std::int32_t first, std::int32_t count,
                               std::int32_t threads, bool waits, std::int32_t mad) {
  // Held by a shared pointer, so the buffers live as long as any holder of the call, not just as
  // long as this function's frame.
  auto call = std::make_shared<ArcsCall>();
  call->n = static_cast<std::int32_t>(x.size());
  call->mad = mad;
  call->x = copy_of(x);
  call->y = copy_of(y);
  call->splits = copy_of(splits);
  call->arcs = arcs;
  call->first = first;
  call->count = count;
  call->threads = threads;
  run_interruptible(call, waits);
  raise_for(call->status, "tolvane_exact_arcs_into");
  // rows was written by the library along with the table, so it is meaningful only once raise_for
  // has let the status through.
  return release_table(call->room.table, call->rows);
}

py::dict exact_join(const Column& x, const Column& y, const FortranTable& table,
                    std::int32_t threads, bool waits) {
  const std::int32_t n = static_cast<std::int32_t>(x.size());
  // The sample size is needed at construction, because Fitted takes it there.
  auto call = std::make_shared<JoinCall>(static_cast<std::size_t>(n));
  call->n = n;
  call->x = copy_of(x);
  call->y = copy_of(y);
  call->fitted.rows = static_cast<std::int32_t>(table.shape(0));
  // Placed where the fit itself would have left its table, so that fitted.release works on a
  // joined table too.
  call->fitted.room.table = copy_table(table);
  call->threads = threads;
  run_interruptible(call, waits);
  raise_for(call->status, "tolvane_exact_join");
  return call->fitted.release();
}

}  // namespace tolvane_python

namespace tolvane_python {

py::tuple exact_arcs_map(const Column& x, const Column& y, const Column& splits,
                         std::int32_t arcs, std::int32_t first, std::int32_t count,
                         std::int32_t threads, bool waits, std::int32_t mad) {
  auto call = std::make_shared<ArcsMapCall>();
  call->n = static_cast<std::int32_t>(x.size());
  call->mad = mad;
  call->x = copy_of(x);
  call->y = copy_of(y);
  call->splits = copy_of(splits);
  call->arcs = arcs;
  call->first = first;
  call->count = count;
  call->threads = threads;
  run_interruptible(call, waits);
  raise_for(call->status, "tolvane_exact_arcs_map_into");
  // The index holds one number for each kept row, so the row count serves for both arrays.
  const std::size_t rows = static_cast<std::size_t>(call->rows);
  return py::make_tuple(release_table(call->room.table, call->rows),
                        call->room.index.release_as_vector(rows),
                        call->piece.release_as_vector(TOLVANE_EXACT_PIECE_SIZE));
}

py::object exact_join_map(const Column& x, const Column& y, const Column& piece,
                          const Numbers& piece_rows, const FortranTable& table,
                          const Numbers& numbers, std::int32_t threads, bool waits) {
  const std::int32_t pieces = static_cast<std::int32_t>(piece_rows.size());
  // Summed in 64 bits, so that many 32-bit counts cannot overflow before the comparison with the
  // array sizes.
  std::int64_t total = 0;
  for (py::ssize_t k = 0; k < piece_rows.size(); ++k) total += piece_rows.data()[k];
  // The library gets bare pointers, so the shapes have to agree here first. With piece_rows of 4,
  // 0 and 2, piece must hold 3 summaries, and table and numbers 6 rows each. The test of ndim
  // comes before shape(1), which a one-dimensional array does not have.
  if (piece.size() != static_cast<py::ssize_t>(pieces) * TOLVANE_EXACT_PIECE_SIZE ||
      table.ndim() != 2 || table.shape(1) != TOLVANE_EXACT_COLUMNS || table.shape(0) != total ||
      numbers.size() != total)
    raise_for(TOLVANE_EXACT_BAD_SIZE, "tolvane_exact_join_map");
  auto call = std::make_shared<JoinMapCall>();
  call->n = static_cast<std::int32_t>(x.size());
  call->x = copy_of(x);
  call->y = copy_of(y);
  call->pieces = pieces;
  call->total = static_cast<std::int32_t>(total);
  call->piece = copy_of(piece);
  call->piece_rows = copy_array<std::int32_t>(piece_rows);
  call->table = copy_table(table);
  call->numbers = copy_array<std::int32_t>(numbers);
  call->threads = threads;
  const std::size_t n = static_cast<std::size_t>(call->n);
  // The ratings have one entry per sample point, whatever the number of pieces, so they can be
  // sized before the run.
  call->outlyingness = Buffer<double>(n);
  call->depth = Buffer<double>(n);
  call->argmax = Buffer<std::int32_t>(n);
  run_interruptible(call, waits);
  raise_for(call->status, "tolvane_exact_join_map");
  // Tested after the status, since map_rows is also 0 when a call failed before writing it; here
  // it means the pieces could not decide the map.
  if (call->map_rows == 0) return py::none();
  const std::int32_t kept = call->map_rows;
  // The kept rows lie packed at the front of the larger block. With 4 of 6 rows kept, the first 4
  // * TOLVANE_EXACT_COLUMNS doubles are copied, and the block for 6 rows is freed with the call
  // instead of living on under the array.
  Buffer<double> map(static_cast<std::size_t>(kept) * TOLVANE_EXACT_COLUMNS);
  std::copy(call->map.data(), call->map.data() + map.size(), map.data());
  py::dict out;
  out["map"] = release_table(map, kept);
  // Not copied: the array shows the first kept numbers but owns the whole block of total elements.
  out["map_index"] = call->index.release_as_vector(static_cast<std::size_t>(kept));
  out["rows"] = call->rows;
  // Read before the next line releases frame, after which its data pointer is null.
  out["exponent"] = static_cast<std::int32_t>(call->frame.data()[0]);
  out["frame"] = call->frame.release_as_vector(TOLVANE_EXACT_FRAME_SIZE);
  out["outlyingness"] = call->outlyingness.release_as_vector(n);
  out["depth"] = call->depth.release_as_vector(n);
  out["argmax"] = call->argmax.release_as_vector(n);
  return out;
}

}  // namespace tolvane_python
