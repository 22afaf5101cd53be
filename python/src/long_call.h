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
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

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

// Threads that run long library calls, each kept for the next call once its
// call is done: a thread's heap arena stays warm, where a fresh thread's
// first allocations fault in fresh pages (a tenth more time for a fit of a
// thousand points).  They live as long as the process.
class Workers {
 public:
  // Runs job on an idle worker, or on a new one when all are busy.
  static void hand_over(std::function<void()> job) {
    Worker* worker = nullptr;
    {
      std::lock_guard<std::mutex> lock(idle_mutex_);
      if (!idle_.empty()) {
        worker = idle_.back();
        idle_.pop_back();
      }
    }
    if (worker == nullptr) {
      worker = new Worker;
      std::thread([worker] { serve(worker); }).detach();
    }
    {
      std::lock_guard<std::mutex> lock(worker->mutex);
      worker->job = std::move(job);
    }
    worker->wake.notify_one();
  }

 private:
  struct Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::function<void()> job;
  };

  static void serve(Worker* worker) {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock<std::mutex> lock(worker->mutex);
        worker->wake.wait(lock, [worker] { return static_cast<bool>(worker->job); });
        job = std::move(worker->job);
        worker->job = nullptr;
      }
      job();
      std::lock_guard<std::mutex> lock(idle_mutex_);
      idle_.push_back(worker);
    }
  }

  static inline std::mutex idle_mutex_;
  static inline std::vector<Worker*> idle_;
};

// Runs call->run() without the GIL.  With `waits`, on a worker thread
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
  Workers::hand_over([call, finish] {
    call->run();
    std::lock_guard<std::mutex> lock(finish->mutex);
    finish->done = true;
    finish->signal.notify_all();
  });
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
  const std::int64_t chunk =
      std::max<std::int64_t>(1, kRowsPerChunk / std::max<std::int64_t>(rows, 1));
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
