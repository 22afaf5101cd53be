// Eight threads call all four routines and the exact library's entries at
// once, each on arrays of its own, and get the same bits as the same calls
// made one after another.  Run
// under ThreadSanitizer too, where any shared state the routines kept would
// be reported.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tolvane.h"
#include "tolvane_exact.h"

// The MAD of these fits: the median of the absolute deviations.
constexpr std::int32_t kMedianMad = TOLVANE_EXACT_MAD_MEDIAN;

namespace {

constexpr int kThreads = 8;

// One thread's inputs: a sample with a further point, and values to select
// from and to sort.  Samples reach left of the origin, so the routines shift
// and restore x while the others run.
struct Job {
  std::int32_t n;
  std::vector<double> x, y;
  double p[2];
  std::int32_t k;
  std::vector<double> values;
};

struct Outputs {
  std::vector<double> x, dep, med, mad, angle, p, point_dep;
  double selected;
  std::vector<double> selected_a, sorted_a;
  std::vector<std::int32_t> selected_idx, sorted_idx;
  // The exact library's: table, sample results, the further point's, the
  // map and the check's verdict.
  std::vector<double> exact_table, exact_outlyingness, exact_depth, exact_point, map;
  std::vector<std::int32_t> exact_argmax, exact_status, map_index;
};

Job make_job(int thread) {
  std::mt19937 gen(static_cast<std::mt19937::result_type>(1009 * thread + 17));
  const auto grid = [&](int span) {
    return static_cast<double>(static_cast<int>(gen() % (2 * span + 1)) - span) / 8.0;
  };
  Job job;
  job.n = 30 + 10 * (thread % kThreads);  // 30..100
  for (std::int32_t i = 0; i < job.n; ++i) {
    job.x.push_back(grid(40));
    // Every fifth point shares its second coordinate with the first point.
    job.y.push_back(i % 5 == 4 ? job.y[0] : grid(40));
  }
  job.p[0] = grid(40);
  job.p[1] = grid(40);
  job.k = 1 + static_cast<std::int32_t>(gen() % 100);
  for (int i = 0; i < 100; ++i) job.values.push_back(grid(20));
  return job;
}

// The four calls in an order that differs from thread to thread, so that
// every routine meets every other one running at the same time.
Outputs run(const Job& job, int order) {
  const std::size_t n = job.x.size();
  const std::size_t rows = 2 * n * n;
  Outputs out;
  out.x = job.x;
  out.dep.resize(n);
  out.med.resize(rows);
  out.mad.resize(rows);
  out.angle.resize(rows);
  out.p.assign(job.p, job.p + 2);
  out.point_dep.resize(1);
  out.selected_a = job.values;
  out.sorted_a = job.values;
  out.selected_idx.assign(job.values.size(), 0);
  out.sorted_idx.assign(job.values.size(), 0);
  for (std::size_t i = 0; i < job.values.size(); ++i)
    out.selected_idx[i] = out.sorted_idx[i] = static_cast<std::int32_t>(i + 1);
  const auto count = static_cast<std::int32_t>(job.values.size());

  const auto order_calls = [&] {
    out.selected = select_(&job.k, &count, out.selected_a.data(), out.selected_idx.data());
    quicksort_(&count, out.sorted_a.data(), out.sorted_idx.data());
  };
  const auto depth_calls = [&] {
    pdsample_(out.x.data(), job.y.data(), &job.n, out.dep.data(), out.med.data(),
              out.mad.data(), out.angle.data());
    pdpoint_(out.p.data(), out.x.data(), job.y.data(), &job.n, out.point_dep.data(),
             out.med.data(), out.mad.data(), out.angle.data());
  };
  // Odd threads' samples far below 1, rated in a scaled frame.
  const auto exact_calls = [&] {
    std::vector<double> x = job.x, y = job.y, p(job.p, job.p + 2);
    if (order % 2)
      for (std::size_t i = 0; i < n; ++i) x[i] *= 0x1p-600, y[i] *= 0x1p-600;
    const std::int32_t threads = 1 + order % 3, capacity = 8 * job.n + 16, one = 1;
    out.exact_table.assign(static_cast<std::size_t>(capacity) * TOLVANE_EXACT_COLUMNS, 0.0);
    out.exact_outlyingness.resize(n);
    out.exact_depth.resize(n);
    out.exact_argmax.resize(n);
    out.exact_status.assign(4, -1);
    std::int32_t exact_rows = 0, exponent = 0, point_argmax = 0, map_rows = 0;
    tolvane_exact_sample(x.data(), y.data(), &job.n, &kMedianMad, &threads, &capacity,
                         out.exact_table.data(), &exact_rows, &exponent,
                         out.exact_outlyingness.data(), out.exact_depth.data(),
                         out.exact_argmax.data(), &out.exact_status[0]);
    out.exact_point.resize(2);
    tolvane_exact_points(&p[0], &p[1], &one, x.data(), y.data(), &job.n,
                         out.exact_table.data(), &exact_rows, &threads, &out.exact_point[0],
                         &out.exact_point[1], &point_argmax, &out.exact_status[1]);
    tolvane_exact_check(x.data(), y.data(), &job.n, &kMedianMad, out.exact_table.data(),
                        &exact_rows, &out.exact_status[2]);
    out.map.resize(static_cast<std::size_t>(exact_rows) * TOLVANE_EXACT_COLUMNS);
    out.map_index.resize(exact_rows);
    tolvane_exact_map(x.data(), y.data(), &job.n, out.exact_table.data(), &exact_rows, &exact_rows,
                      out.map.data(), &map_rows, out.map_index.data(), &out.exact_status[3]);
  };
  if (order % 2 == 0) {
    order_calls();
    exact_calls();
    depth_calls();
  } else {
    depth_calls();
    order_calls();
    exact_calls();
  }
  return out;
}

template <typename T>
::testing::AssertionResult same_bits(const char* what, const std::vector<T>& a,
                                     const std::vector<T>& b) {
  if (a.size() != b.size()) return ::testing::AssertionFailure() << what << ": sizes differ";
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::memcmp(&a[i], &b[i], sizeof(T)) != 0)
      return ::testing::AssertionFailure() << what << "[" << i + 1 << "] differs";
  return ::testing::AssertionSuccess();
}

TEST(Concurrency, EightThreadsAtOnceGiveTheBitsOfSerialCalls) {
  std::vector<Job> jobs;
  std::vector<Outputs> serial;
  for (int t = 0; t < kThreads; ++t) {
    jobs.push_back(make_job(t));
    serial.push_back(run(jobs.back(), t));
  }

  // All threads wait at one gate and start together.
  std::mutex gate;
  std::condition_variable opened;
  bool open = false;
  std::vector<Outputs> concurrent(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      {
        std::unique_lock<std::mutex> lock(gate);
        opened.wait(lock, [&] { return open; });
      }
      concurrent[t] = run(jobs[t], t);
    });
  {
    std::lock_guard<std::mutex> lock(gate);
    open = true;
  }
  opened.notify_all();
  for (std::thread& thread : threads) thread.join();

  for (int t = 0; t < kThreads; ++t) {
    SCOPED_TRACE("thread " + std::to_string(t) + ", n = " + std::to_string(jobs[t].n));
    const Outputs& a = concurrent[t];
    const Outputs& b = serial[t];
    EXPECT_TRUE(same_bits("x", a.x, b.x));
    EXPECT_TRUE(same_bits("dep", a.dep, b.dep));
    EXPECT_TRUE(same_bits("med", a.med, b.med));
    EXPECT_TRUE(same_bits("mad", a.mad, b.mad));
    EXPECT_TRUE(same_bits("angle", a.angle, b.angle));
    EXPECT_TRUE(same_bits("p", a.p, b.p));
    EXPECT_TRUE(same_bits("point depth", a.point_dep, b.point_dep));
    EXPECT_TRUE(same_bits("select_ result", std::vector<double>{a.selected},
                          std::vector<double>{b.selected}));
    EXPECT_TRUE(same_bits("select_ a", a.selected_a, b.selected_a));
    EXPECT_TRUE(same_bits("select_ idx", a.selected_idx, b.selected_idx));
    EXPECT_TRUE(same_bits("quicksort_ a", a.sorted_a, b.sorted_a));
    EXPECT_TRUE(same_bits("quicksort_ idx", a.sorted_idx, b.sorted_idx));
    EXPECT_EQ(b.exact_status, std::vector<std::int32_t>(4, TOLVANE_EXACT_OK));
    EXPECT_TRUE(same_bits("exact status", a.exact_status, b.exact_status));
    EXPECT_TRUE(same_bits("exact table", a.exact_table, b.exact_table));
    EXPECT_TRUE(same_bits("exact outlyingness", a.exact_outlyingness, b.exact_outlyingness));
    EXPECT_TRUE(same_bits("exact depth", a.exact_depth, b.exact_depth));
    EXPECT_TRUE(same_bits("exact attaining rows", a.exact_argmax, b.exact_argmax));
    EXPECT_TRUE(same_bits("exact further point", a.exact_point, b.exact_point));
    EXPECT_TRUE(same_bits("depth map", a.map, b.map));
    EXPECT_TRUE(same_bits("depth map index", a.map_index, b.map_index));
  }
}

}  // namespace
