// The four routines' depth for Python.  pdsample_ and pdpoint_ shift the
// first coordinates (and the point) in place during a call, so they get
// copies of their own: the caller's arrays may be read-only or read by other
// threads meanwhile.  They end the process when their working storage
// cannot be had; the Python layer checks the memory first, as R does.
#include "critical_calls.h"

#include <cstdint>
#include <memory>

#include "long_call.h"
#include "shapes.h"
#include "tolvane.h"

namespace tolvane_python {
namespace {

struct SampleCall {
  Buffer<double> x, y, depth, med, mad, angle;
  std::int32_t n = 0;

  void run() {
    pdsample_(x.data(), y.data(), &n, depth.data(), med.data(), mad.data(), angle.data());
  }
};

}  // namespace

py::tuple critical_sample(const Column& x, const Column& y, bool waits) {
  auto call = std::make_shared<SampleCall>();
  call->n = sample_size(x, y);
  const std::size_t n = static_cast<std::size_t>(call->n);
  const std::size_t rows = 2 * n * n;
  call->x = copy_of(x);
  call->y = copy_of(y);
  call->depth = Buffer<double>(n);
  call->med = Buffer<double>(rows);
  call->mad = Buffer<double>(rows);
  call->angle = Buffer<double>(rows);
  run_interruptible(call, waits);
  return py::make_tuple(call->depth.release_as_vector(n), call->med.release_as_vector(rows),
                        call->mad.release_as_vector(rows), call->angle.release_as_vector(rows));
}

py::array_t<double> critical_points(const py::array_t<double>& px, const py::array_t<double>& py_,
                                    const Column& x, const Column& y, const Column& med,
                                    const Column& mad, const Column& angle) {
  require_points(px, py_);
  const std::int64_t count = px.size();
  std::int32_t n = sample_size(x, y);
  // pdpoint_ reads the 2n^2 rows of the table
  const py::ssize_t rows = 2 * py::ssize_t{n} * n;
  if (med.size() != rows || mad.size() != rows || angle.size() != rows)
    throw py::value_error("the critical table's columns must hold 2n^2 values each");
  Buffer<double> shifted = copy_of(x);
  Buffer<double> depth(static_cast<std::size_t>(count));
  auto first = px.unchecked<1>();
  auto second = py_.unchecked<1>();
  in_chunks(count, med.size(), [&](std::int64_t start, std::int64_t length) {
    for (std::int64_t j = start; j < start + length; ++j) {
      double p[2] = {first(j), second(j)};
      pdpoint_(p, shifted.data(), y.data(), &n, depth.data() + j, med.data(), mad.data(),
               angle.data());
    }
  });
  return depth.release_as_vector(static_cast<std::size_t>(count));
}

}  // namespace tolvane_python
