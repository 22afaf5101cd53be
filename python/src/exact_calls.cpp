// The exact depth's entries (tolvane_exact.h) for Python: NumPy arrays in
// and out; a status other than OK raises StatusError, which the Python
// layer words for the arguments at fault, as the R package does.
#include "exact_calls.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>

#include "buffers.h"
#include "long_call.h"
#include "shapes.h"
#include "tolvane_exact.h"

namespace tolvane_python {
namespace {

// The rows of a table (or map) of the library's columns, from 1.
std::int32_t table_rows(const FortranTable& table) {
  // The number of dimensions is tested first because shape(1) can be asked for only once there are
  // two. Both the fit's table and its map pass, as this looks at the shape alone, so the caller
  // decides which of the two an entry gets.
  if (table.ndim() != 2 || table.shape(1) != TOLVANE_EXACT_COLUMNS || table.shape(0) < 1 ||
      table.shape(0) > kLargestCount)
    throw py::value_error("the exact table must have the library's 14 columns and a row or more");
  // The bound on shape(0) above keeps this narrowing from changing the count the library is told.
  return static_cast<std::int32_t>(table.shape(0));
}

// One tolvane_exact_fit_into call, which asks for the table's exact room;
// on a thread of its own.
struct SampleCall {
  // Obtains the frame and the per-point results for n points before the run starts; the table's
  // room is still empty then, since its size is known only during the fit.
  explicit SampleCall(std::size_t n) : fitted(n) {}
  Buffer<double> x, y;
  std::int32_t n = 0, mad = TOLVANE_EXACT_MAD_MEDIAN, threads = 1;
  Fitted fitted;
  // Starts as a failure, so a run that ends before the library has written a status raises in
  // exact_sample rather than passing for a fit.
  std::int32_t status = TOLVANE_EXACT_NO_MEMORY;

  // The library asks for the table's room through Room::give, which gets &fitted.room back as its
  // context, and writes the sizes to rows and map_rows. Everything passed belongs to this object,
  // so the object must outlive the run.
  void run() {
    tolvane_exact_fit_into(x.data(), y.data(), &n, &mad, &threads, &Room::give, &fitted.room,
                           &fitted.rows, &fitted.map_rows, fitted.frame.data(),
                           fitted.outlyingness.data(), fitted.depth.data(),
                           fitted.argmax.data(), &status);
  }
};

}  // namespace

// The entries here call this after the library returns and before they release a buffer, so
// results of a failed call do not reach Python. It needs the GIL back, which is why the unlocked
// blocks end before it.
void raise_for(std::int32_t status, const char* entry) {
  if (status != TOLVANE_EXACT_OK) throw StatusError(status, entry);
}

// The columns are taken to lie `rows` values apart, whatever the block's capacity. With 3 rows,
// element (1, 2) is at byte 8 + 2 * 24 = 56, the eighth double. The block gives up its memory, so
// its data must not be used afterwards.
py::array_t<double> release_table(Buffer<double>& block, std::int32_t rows) {
  // Widened first, so that the stride r * step is computed in py::ssize_t and not in 32 bits.
  const py::ssize_t r = rows;
  const py::ssize_t step = sizeof(double);
  return block.release_as({r, TOLVANE_EXACT_COLUMNS}, {step, r * step});
}

// Can be called once for a fit, since it gives the buffers away. The map is not stored by the fit:
// it is gathered here from the table, which has to happen while the table and the index are still
// held.
py::dict Fitted::release() {
  Buffer<double>& table = room.table;
  const std::int32_t* index = room.index.data();
  Buffer<double> map(static_cast<std::size_t>(map_rows) * TOLVANE_EXACT_COLUMNS);
  // Copies column by column, taking 1 off the index because it counts from 1. With 5 table rows
  // and an index of {2, 5}, column 1 of the map gets map[2] = table[6] and map[3] = table[9].
  for (int c = 0; c < TOLVANE_EXACT_COLUMNS; ++c)
    for (std::int32_t k = 0; k < map_rows; ++k)
      map.data()[c * map_rows + k] = table.data()[c * rows + index[k] - 1];
  py::dict out;
  out["table"] = release_table(table, rows);
  out["map"] = release_table(map, map_rows);
  out["map_index"] = room.index.release_as_vector(static_cast<std::size_t>(map_rows));
  // The frame's first value is the exponent, stored as a double; it has to be read before the next
  // line gives the frame away.
  out["exponent"] = static_cast<std::int32_t>(frame.data()[0]);
  out["frame"] = frame.release_as_vector(TOLVANE_EXACT_FRAME_SIZE);
  out["outlyingness"] = outlyingness.release_as_vector(n);
  out["depth"] = depth.release_as_vector(n);
  out["argmax"] = argmax.release_as_vector(n);
  return out;
}

// Puts inputs, settings and results into one shared call object, runs it, and reads the status
// only after run_interruptible returns. All fields must be set before that, as the run takes
// nothing else.
py::dict exact_sample(const Column& x, const Column& y, std::int32_t threads, bool waits,
                      std::int32_t mad) {
  const std::int32_t n = sample_size(x, y);
  auto call = std::make_shared<SampleCall>(static_cast<std::size_t>(n));
  call->n = n;
  call->mad = mad;
  call->threads = threads;
  // The fit reads copies, so what happens to the caller's arrays while it runs cannot change its
  // result.
  call->x = copy_of(x);
  call->y = copy_of(y);
  run_interruptible(call, waits);
  raise_for(call->status, "tolvane_exact_fit_into");
  return call->fitted.release();
}

// Rates the points chunk by chunk, each chunk writing to its own stretch of three result arrays
// that are sized for all the points beforehand. The sample, frame and table stay the same for
// every chunk.
py::tuple exact_points(const py::array_t<double>& px, const py::array_t<double>& py_,
                       const Column& x, const Column& y, const Column& frame,
                       const FortranTable& table, std::int32_t threads) {
  require_points(px, py_);
  const std::int64_t count = px.size();
  const std::int32_t n = sample_size(x, y);
  const std::int32_t rows = table_rows(table);
  // The library gets the frame as a bare pointer with no length, so its size has to be right
  // before the call.
  if (frame.ndim() != 1 || frame.size() != TOLVANE_EXACT_FRAME_SIZE)
    throw py::value_error("the frame must be the library's frame of the sample");
  const std::size_t total = static_cast<std::size_t>(count);
  Buffer<double> outlyingness(total), depth(total);
  Buffer<std::int32_t> argmax(total);
  // The points' arrays are not declared contiguous, while the library takes plain pointers;
  // Strided supplies each chunk's coordinates in that form.
  Strided first(px), second(py_);
  std::int32_t status = TOLVANE_EXACT_OK;
  in_chunks(count, rows, [&](std::int64_t start, std::int64_t length) {
    // After a failed chunk the rest are skipped; otherwise a later chunk that succeeds would
    // overwrite the status and hide the failure.
    if (status != TOLVANE_EXACT_OK) return;
    // The library counts in 32 bits and takes the count by address, hence a local copy of the
    // chunk's length.
    const std::int32_t chunk = static_cast<std::int32_t>(length);
    tolvane_exact_rate(first.at(start, length), second.at(start, length), &chunk, x.data(),
                       y.data(), &n, frame.data(), table.data(), &rows, &threads,
                       outlyingness.data() + start, depth.data() + start, argmax.data() + start,
                       &status);
  });
  // Raised once, after the chunks are over, and not from inside the lambda.
  raise_for(status, "tolvane_exact_rate");
  return py::make_tuple(outlyingness.release_as_vector(total), depth.release_as_vector(total),
                        argmax.release_as_vector(total));
}

// The library returns the vertices of all the regions in one block, with a count for each level;
// the loop below cuts that block into one array a level, in the order of the levels.
py::list exact_regions(const Column& x, const Column& y, const FortranTable& map,
                       const Column& levels) {
  const std::int32_t n = sample_size(x, y);
  const std::int32_t rows = table_rows(map);
  if (levels.ndim() != 1 || levels.size() > kLargestCount)
    throw py::value_error("the levels must be one column of at most 2^31 - 1 values");
  const std::int32_t count = static_cast<std::int32_t>(levels.size());
  Buffer<std::int32_t> vertices(static_cast<std::size_t>(count));
  Room room;
  std::int32_t total = 0, status = TOLVANE_EXACT_OK;
  {
    // The library sees only raw pointers here. Room::give is called back within this block, so it
    // must not touch Python objects.
    py::gil_scoped_release unlocked;
    tolvane_exact_regions_into(x.data(), y.data(), &n, map.data(), &rows, levels.data(), &count,
                               &Room::give, &room, vertices.data(), &total, &status);
  }
  raise_for(status, "tolvane_exact_regions_into");
  // The block holds the x coordinates of all the regions and then all the y coordinates, so the y
  // half starts `total` values on.
  const double* vx = room.vertices.data();
  const double* vy = vx + total;
  py::list regions;
  // Where the current level's vertices begin in each half. With counts {3, 0, 4} the total is 7:
  // level 0 reads x at 0 to 2 and y at 7 to 9, and level 2 starts at x 3 and y 10.
  std::size_t first = 0;
  for (std::int32_t l = 0; l < count; ++l) {
    const std::size_t k = static_cast<std::size_t>(vertices.data()[l]);
    // A level without vertices still gets its array, of shape (0, 2), so that the list has as many
    // entries as there are levels.
    Buffer<double> points(2 * k);
    for (std::size_t j = 0; j < k; ++j) {
      // Interleaves x and y, so that each row of the NumPy array is one vertex.
      points.data()[2 * j] = vx[first + j];
      points.data()[2 * j + 1] = vy[first + j];
    }
    const py::ssize_t step = sizeof(double);
    regions.append(points.release_as({static_cast<py::ssize_t>(k), 2}, {2 * step, step}));
    first += k;
  }
  return regions;
}

// The result has the size that exact_points demands of its frame argument, so points can be rated
// against a stored table without a new fit.
py::array_t<double> exact_frame(const Column& x, const Column& y) {
  const std::int32_t n = sample_size(x, y);
  Buffer<double> frame(TOLVANE_EXACT_FRAME_SIZE);
  std::int32_t status = TOLVANE_EXACT_OK;
  tolvane_exact_frame(x.data(), y.data(), &n, frame.data(), &status);
  raise_for(status, "tolvane_exact_frame");
  return frame.release_as_vector(TOLVANE_EXACT_FRAME_SIZE);
}

// Returns nothing when the table passes: the library's verdict comes back as the status, and
// raise_for turns any verdict but OK into the exception.
void exact_check(const Column& x, const Column& y, const FortranTable& table, std::int32_t mad) {
  const std::int32_t n = sample_size(x, y);
  const std::int32_t rows = table_rows(table);
  std::int32_t status = TOLVANE_EXACT_OK;
  {
    py::gil_scoped_release unlocked;
    tolvane_exact_check(x.data(), y.data(), &n, &mad, table.data(), &rows, &status);
  }
  raise_for(status, "tolvane_exact_check");
}

py::tuple exact_map(const Column& x, const Column& y, const FortranTable& table) {
  const std::int32_t n = sample_size(x, y);
  const std::int32_t rows = table_rows(table);
  // the map has at most the table's rows
  Buffer<double> map(static_cast<std::size_t>(rows) * TOLVANE_EXACT_COLUMNS);
  // Sized for the worst case like the map, since the number of rows kept is known only after the
  // call.
  Buffer<std::int32_t> index(static_cast<std::size_t>(rows));
  std::int32_t map_rows = 0, status = TOLVANE_EXACT_OK;
  {
    py::gil_scoped_release unlocked;
    // `rows` is passed twice, once as the table's rows and once as the room in the map and index.
    tolvane_exact_map(x.data(), y.data(), &n, table.data(), &rows, &rows, map.data(), &map_rows,
                      index.data(), &status);
  }
  raise_for(status, "tolvane_exact_map");
  // The map's columns are read map_rows apart, not `rows` apart: with room for 10 rows and 4 kept,
  // column 1 starts at value 4 of the block. The unused room lies behind the last column.
  return py::make_tuple(release_table(map, map_rows),
                        index.release_as_vector(static_cast<std::size_t>(map_rows)));
}

py::tuple exact_room(std::int32_t n) {
  std::int32_t rows = 0, largest = 0;
  tolvane_exact_room(&n, &rows, &largest);
  return py::make_tuple(rows, largest);
}

std::int32_t exact_map_room(std::int32_t n) {
  std::int32_t rows = 0;
  tolvane_exact_map_room(&n, &rows);
  return rows;
}

py::tuple exact_limits() {
  std::int32_t critical_size = 0, exact_size = 0;
  double critical_coordinate = 0, cutoff = 0;
  tolvane_exact_limits(&critical_size, &critical_coordinate, &exact_size, &cutoff);
  return py::make_tuple(critical_size, critical_coordinate, exact_size, cutoff);
}

// `points` is a double, so a number of points beyond the 32-bit range can be asked about too.
py::tuple exact_costs(std::int32_t n, std::int32_t distinct, std::int32_t rows, double points,
                      std::int32_t threads) {
  double fit_seconds = 0, fit_bytes = 0, rating_seconds = 0, rating_bytes = 0;
  tolvane_exact_costs(&n, &distinct, &rows, &points, &threads, &fit_seconds, &fit_bytes,
                      &rating_seconds, &rating_bytes);
  return py::make_tuple(fit_seconds, fit_bytes, rating_seconds, rating_bytes);
}

// The library must point text at a terminated string; returning it copies the words, so Python
// does not depend on the library's memory.
std::string exact_describe(std::int32_t status) {
  const char* text = nullptr;
  tolvane_exact_describe(&status, &text);
  return text;
}

// The number of lines is not known beforehand, so their counts come through a Room, while the
// flags for the points and the two ends have fixed sizes.
py::tuple exact_lines(const Column& x, const Column& y) {
  const std::int32_t n = sample_size(x, y);
  Buffer<std::int32_t> off(static_cast<std::size_t>(n));
  Buffer<double> ends(4);
  Room room;
  std::int32_t count = 0, status = TOLVANE_EXACT_OK;
  tolvane_exact_lines_into(x.data(), y.data(), &n, &Room::give, &room, &count, off.data(),
                           ends.data(), &status);
  raise_for(status, "tolvane_exact_lines_into");
  const py::ssize_t step = sizeof(double);
  py::object line_ends = py::none();
  // A NaN in the first value means that there are no ends to report, and None is returned.
  // Otherwise the four values are x, y of one end and then x, y of the other, one end a row.
  if (!std::isnan(ends.data()[0])) line_ends = ends.release_as({2, 2}, {2 * step, step});
  return py::make_tuple(room.lines.release_as_vector(count), off.release_as_vector(n), line_ends);
}

std::string exact_note(std::int32_t picture, bool line) {
  const std::int32_t with_line = line ? 1 : 0;
  const char* text = nullptr;
  tolvane_exact_note(&picture, &with_line, &text);
  return text;
}

// The library renumbers in place, so it works on a copy. An int32 array that is already contiguous
// arrives here without conversion, and writing to it would change the caller's own data.
py::array_t<std::int32_t> exact_table_rows(const Index& index, const Index& rows) {
  if (index.ndim() != 1 || rows.ndim() != 1 || index.size() > kLargestCount ||
      rows.size() > kLargestCount)
    throw py::value_error("the map's index and rows must be columns of at most 2^31 - 1");
  const std::int32_t map_rows = static_cast<std::int32_t>(index.size());
  const std::int32_t count = static_cast<std::int32_t>(rows.size());
  Buffer<std::int32_t> renumbered(static_cast<std::size_t>(count));
  std::copy(rows.data(), rows.data() + count, renumbered.data());
  std::int32_t status = TOLVANE_EXACT_OK;
  tolvane_exact_table_rows(index.data(), &map_rows, &count, renumbered.data(), &status);
  raise_for(status, "tolvane_exact_table_rows");
  return renumbered.release_as_vector(static_cast<std::size_t>(count));
}

py::tuple exact_median(const Column& x, const Column& y, const FortranTable& map) {
  const std::int32_t n = sample_size(x, y);
  const std::int32_t rows = table_rows(map);
  // median and active have no values until the library fills them; they are read only after
  // raise_for has let the status pass.
  double median[2], outlyingness = 0, depth = 0;
  std::int32_t active[3], status = TOLVANE_EXACT_OK;
  {
    py::gil_scoped_release unlocked;
    tolvane_exact_median(x.data(), y.data(), &n, map.data(), &rows, median, &outlyingness,
                         &depth, active, &status);
  }
  raise_for(status, "tolvane_exact_median");
  return py::make_tuple(median[0], median[1], outlyingness, depth,
                        py::make_tuple(active[0], active[1], active[2]));
}

namespace {

// Points of two coordinate arrays as an (k, 2) array.
py::array_t<double> points_of(const Buffer<double>& x, const Buffer<double>& y, std::size_t k) {
  // Copies the first k values of each array, which may have more room than that. With k = 0 the
  // result is an empty (0, 2) array.
  Buffer<double> points(2 * k);
  for (std::size_t j = 0; j < k; ++j) {
    points.data()[2 * j] = x.data()[j];
    points.data()[2 * j + 1] = y.data()[j];
  }
  const py::ssize_t step = sizeof(double);
  return points.release_as({static_cast<py::ssize_t>(k), 2}, {2 * step, step});
}

// One value for each sample point (its depth, its outlyingness).
void require_per_point(const py::array& values, std::int32_t n) {
  // n has to come from sample_size: the library reads n values from this column and is not told
  // its length separately.
  if (values.ndim() != 1 || values.size() != n)
    throw py::value_error("the depths and outlyingness must be one value a sample point");
}

// A column of levels or coverages.
std::int32_t column_size(const py::array& values) {
  // An empty column is accepted and gives 0, so the entries that use this return empty arrays for
  // it.
  if (values.ndim() != 1 || values.size() > kLargestCount)
    throw py::value_error("the levels must be one column of at most 2^31 - 1 values");
  return static_cast<std::int32_t>(values.size());
}

}  // namespace

// Takes the sample's size from the depths, as there are no coordinates to compare with; hence the
// test here for at least one value.
py::tuple exact_coverage(const Column& depth, const Column& coverage) {
  if (depth.ndim() != 1 || depth.size() < 1 || depth.size() > kLargestCount)
    throw py::value_error("the depths must be one column of the sample's");
  const std::int32_t n = static_cast<std::int32_t>(depth.size());
  const std::int32_t count = column_size(coverage);
  const std::size_t total = static_cast<std::size_t>(count);
  Buffer<double> levels(total), achieved(total);
  std::int32_t status = TOLVANE_EXACT_OK;
  tolvane_exact_coverage(depth.data(), &n, coverage.data(), &count, levels.data(),
                         achieved.data(), &status);
  raise_for(status, "tolvane_exact_coverage");
  return py::make_tuple(levels.release_as_vector(total), achieved.release_as_vector(total));
}

py::tuple exact_trimmed_mean(const Column& x, const Column& y, const Column& depth,
                             double level) {
  const std::int32_t n = sample_size(x, y);
  require_per_point(depth, n);
  // Filled by the library, and read only once the status is known to be OK.
  double mean[2];
  std::int32_t held = 0, status = TOLVANE_EXACT_OK;
  tolvane_exact_trimmed_mean(x.data(), y.data(), &n, depth.data(), &level, mean, &held, &status);
  raise_for(status, "tolvane_exact_trimmed_mean");
  return py::make_tuple(mean[0], mean[1], held);
}

py::dict exact_stahel_donoho(const Column& x, const Column& y, const Column& outlyingness,
                             const Column& depth, std::int32_t weight, double tune, double k,
                             std::int32_t mad) {
  const std::int32_t n = sample_size(x, y);
  require_per_point(outlyingness, n);
  require_per_point(depth, n);
  const std::size_t count = static_cast<std::size_t>(n);
  // The sizes are fixed by n, so no Room is needed: two coordinates, a 2 by 2 matrix and four
  // columns of one value a point.
  Buffer<double> center(2), cov(4), weights(count), scaled(count), distances(count),
      classical(count);
  double cutoff = 0.0;
  std::int32_t positive = 0, singular = 0, status = TOLVANE_EXACT_OK;
  {
    py::gil_scoped_release unlocked;
    tolvane_exact_stahel_donoho(x.data(), y.data(), &n, &mad, outlyingness.data(), depth.data(),
                                &weight, &tune, &k, center.data(), cov.data(), &cutoff,
                                weights.data(), scaled.data(), distances.data(), classical.data(),
                                &positive, &singular, &status);
  }
  raise_for(status, "tolvane_exact_stahel_donoho");
  const py::ssize_t step = sizeof(double);
  py::dict out;
  out["center"] = center.release_as_vector(2);
  // Strides in column order: cov[1] becomes element (1, 0) and cov[2] element (0, 1).
  out["cov"] = cov.release_as({2, 2}, {step, 2 * step});
  out["cutoff"] = cutoff;
  out["weights"] = weights.release_as_vector(count);
  out["scaled"] = scaled.release_as_vector(count);
  out["distances"] = distances.release_as_vector(count);
  out["classical"] = classical.release_as_vector(count);
  out["positive"] = positive;
  out["singular"] = singular != 0;
  return out;
}

py::tuple exact_region_areas(const Column& x, const Column& y, const FortranTable& map,
                             const Column& depth, const Column& levels) {
  const std::int32_t n = sample_size(x, y);
  require_per_point(depth, n);
  const std::int32_t rows = table_rows(map);
  const std::int32_t count = column_size(levels);
  const std::size_t total = static_cast<std::size_t>(count);
  // One value a level in each array. The outlines themselves are not returned, so unlike
  // exact_regions this needs no Room.
  Buffer<double> area(total), achieved(total);
  Buffer<std::int32_t> vertices(total);
  std::int32_t status = TOLVANE_EXACT_OK;
  {
    py::gil_scoped_release unlocked;
    tolvane_exact_region_areas(x.data(), y.data(), &n, map.data(), &rows, depth.data(),
                               levels.data(), &count, area.data(), achieved.data(),
                               vertices.data(), &status);
  }
  raise_for(status, "tolvane_exact_region_areas");
  return py::make_tuple(area.release_as_vector(total), achieved.release_as_vector(total),
                        vertices.release_as_vector(total));
}

py::dict exact_bagplot(const Column& x, const Column& y, const FortranTable& map,
                       const Column& depth, double factor, std::int32_t bag_form,
                       std::int32_t loop_form) {
  const std::int32_t n = sample_size(x, y);
  require_per_point(depth, n);
  const std::int32_t rows = table_rows(map);
  // The room the library says always suffices.
  const std::int32_t room = n + 4 * rows + 4;
  // The library is given one room for all six arrays, so they must be equally long. A sample of
  // 100 points with a map of 50 rows gets 100 + 4 * 50 + 4 = 304 values in each.
  const std::size_t r = static_cast<std::size_t>(room);
  Buffer<double> bag_x(r), bag_y(r), fence_x(r), fence_y(r), loop_x(r), loop_y(r);
  Buffer<std::int32_t> where(static_cast<std::size_t>(n));
  double median[2], levels[3];
  std::int32_t bag_vertices = 0, loop_vertices = 0, held = 0, status = TOLVANE_EXACT_OK;
  {
    py::gil_scoped_release unlocked;
    tolvane_exact_bagplot(x.data(), y.data(), &n, map.data(), &rows, depth.data(), &factor,
                          &bag_form, &loop_form, &room, median, levels, bag_x.data(),
                          bag_y.data(), &bag_vertices, fence_x.data(), fence_y.data(),
                          loop_x.data(), loop_y.data(), &loop_vertices, where.data(), &held,
                          &status);
  }
  raise_for(status, "tolvane_exact_bagplot");
  // The library gives one count for the bag and the fence, so both are cut to it below; the loop
  // has a count of its own.
  const std::size_t bag = static_cast<std::size_t>(bag_vertices);
  py::dict out;
  out["median"] = py::make_tuple(median[0], median[1]);
  out["levels"] = py::make_tuple(levels[0], levels[1], levels[2]);
  out["bag"] = points_of(bag_x, bag_y, bag);
  out["fence"] = points_of(fence_x, fence_y, bag);
  out["loop"] = points_of(loop_x, loop_y, static_cast<std::size_t>(loop_vertices));
  out["where"] = where.release_as_vector(static_cast<std::size_t>(n));
  out["held"] = held;
  return out;
}

}  // namespace tolvane_python
