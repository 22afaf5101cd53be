// Library calls that take long, made from Python: without the GIL, so other
// Python threads run meanwhile, and with Ctrl-C (any signal whose handler
// raises) honoured while they go on.
#ifndef TOLVANE_PYTHON_LONG_CALL_H
#define TOLVANE_PYTHON_LONG_CALL_H

#include <pybind11/pybind11.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace tolvane_python {

namespace py = pybind11;

// How often a waiting call looks for a pending signal: short enough that
// Ctrl-C feels immediate.
constexpr std::chrono::milliseconds kSignalPoll{50};

// Table rows rated per chunk of a prediction, between two looks for a
// signal: a few to a few tens of milliseconds of work, so that the look,
// which takes the GIL, costs nothing measurable.
constexpr std::int64_t kRowsPerChunk = std::int64_t{1} << 21;

// Raises the exception of a pending signal, KeyboardInterrupt for Ctrl-C.
// Needs the GIL.
inline void raise_pending_signal() {
  if (PyErr_CheckSignals() != 0) throw py::error_already_set();
}

// Runs call->run() without the GIL.  With `waits`, on a thread of its own
// while this thread waits, looking for signals: a library call cannot be
// stopped in its middle, so on a signal it is left to finish on its own,
// the call object holding everything the library reads and writes (no
// Python object) and whichever side lets go of it last freeing it.  Without,
// on this thread, for calls too short to be worth a thread.
template <typename Call>
void run_interruptible(const std::shared_ptr<Call>& call, bool waits) {
  if (!waits) {
    py::gil_scoped_release unlocked;
    call->run();
    return;
  }
  struct Finish {
    std::mutex mutex;
    std::condition_variable signal;
    bool done = false;
  };
  auto finish = std::make_shared<Finish>();
  std::thread([call, finish] {
    call->run();
    std::lock_guard<std::mutex> lock(finish->mutex);
    finish->done = true;
    finish->signal.notify_all();
  }).detach();
  for (;;) {
    {
      py::gil_scoped_release unlocked;
      std::unique_lock<std::mutex> lock(finish->mutex);
      if (finish->signal.wait_for(lock, kSignalPoll, [&] { return finish->done; })) return;
    }
    raise_pending_signal();
  }
}

// Calls rate(first, count) over the points [0, total) in chunks of about
// kRowsPerChunk row ratings against a table of `rows` rows, without the GIL
// within a chunk; a pending signal raises between chunks.
template <typename Rate>
void in_chunks(std::int64_t total, std::int64_t rows, Rate rate) {
  const std::int64_t chunk = std::max<std::int64_t>(1, kRowsPerChunk / std::max<std::int64_t>(rows, 1));
  for (std::int64_t first = 0; first < total; first += chunk) {
    const std::int64_t count = std::min(chunk, total - first);
    {
      py::gil_scoped_release unlocked;
      rate(first, count);
    }
    if (first + count < total) raise_pending_signal();
  }
}

}  // namespace tolvane_python

#endif
