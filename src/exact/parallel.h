// Tasks spread over threads.  Each task writes only its own results, so the
// results do not depend on the number of threads nor on which thread ran a
// task.
#ifndef TOLVANE_EXACT_PARALLEL_H
#define TOLVANE_EXACT_PARALLEL_H

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace tolvane {

// The threads worth starting for a count asked for: at least 1, at most the
// machine's hardware threads (more only take turns on them).
inline int usable_threads(int threads) {
  const unsigned machine = std::thread::hardware_concurrency();
  const int most = machine == 0 ? 1 : static_cast<int>(std::min(machine, 1024u));
  return std::max(1, std::min(threads, most));
}

// Runs task(k) for k = 0 .. tasks - 1, each once, on up to `threads`
// threads (usable_threads), the calling one among them; a thread that cannot be started
// leaves its share to the others.  The first exception a task throws is
// rethrown once every thread has stopped, and no task starts after it.
template <class Task>
void run_parallel(std::ptrdiff_t tasks, int threads, const Task& task) {
  std::atomic<std::ptrdiff_t> next{0};
  std::atomic<bool> failed{false};
  std::exception_ptr failure;
  std::mutex failure_lock;
  auto work = [&]() {
    for (;;) {
      const std::ptrdiff_t k = next.fetch_add(1);
      if (k >= tasks || failed.load()) return;
      try {
        task(k);
      } catch (...) {
        const std::lock_guard<std::mutex> hold(failure_lock);
        if (!failure) failure = std::current_exception();
        failed.store(true);
      }
    }
  };
  const std::ptrdiff_t helpers = std::min<std::ptrdiff_t>(usable_threads(threads), tasks) - 1;
  std::vector<std::thread> pool;
  for (std::ptrdiff_t t = 0; t < helpers; ++t) {
    try {
      pool.emplace_back(work);
    } catch (const std::system_error&) {
      break;
    } catch (const std::bad_alloc&) {
      break;
    }
  }
  work();
  for (std::thread& t : pool) t.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace tolvane

#endif
