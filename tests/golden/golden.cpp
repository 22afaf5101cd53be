// Golden records: a digest of every output bit of the four routines for each
// generated case, kept in the repository.  A compiler, a C library or a new
// evaluation path that moves one bit fails here and names the case.
//
//   golden LIBRARY RECORDS [--slow]          check the cases (slow ones too)
//   golden LIBRARY RECORDS --write [--slow]  write the records afresh
#include <dlfcn.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bit_digest.h"
#include "sample_families.h"

namespace {

using SampleFn = void (*)(double*, const double*, const int32_t*, double*, double*, double*,
                          double*);
using PointFn = void (*)(double*, double*, const double*, const int32_t*, double*,
                         const double*, const double*, const double*);
using SelectFn = double (*)(const int32_t*, const int32_t*, double*, int32_t*);
using SortFn = void (*)(const int32_t*, double*, int32_t*);

// Filled from dlsym, which knows no signatures: the pointer types above must be kept in step with
// the routines by hand.
struct Library {
  SampleFn pdsample;
  PointFn pdpoint;
  SelectFn select;
  SortFn quicksort;
};

// pdsample_ and pdpoint_ on one sample: the table, the depths and what comes
// back in every argument.
std::uint64_t depth_record(const Library& lib, const families::Sample& s) {
  BitDigest digest;
  // A copy, because both routines take x through a non-const pointer. The same copy goes from call
  // to call, so a change left by one reaches the next and the digest.
  std::vector<double> x = s.x;
  const std::vector<double>& y = s.y;
  int32_t n = static_cast<int32_t>(x.size());
  const std::size_t rows = 2 * x.size() * x.size();
  // The spare element keeps data() on real storage when n is 0; it stays out of the digest. Rows
  // that a routine leaves unwritten count as 0.
  std::vector<double> dep(x.size() + 1), med(rows + 1), mad(rows + 1), angle(rows + 1);
  lib.pdsample(x.data(), y.data(), &n, dep.data(), med.data(), mad.data(), angle.data());
  digest.add(x.data(), x.size());
  digest.add(dep.data(), x.size());
  digest.add(med.data(), rows);
  digest.add(mad.data(), rows);
  digest.add(angle.data(), rows);
  // A table has 2n^2 rows, 2178 at n = 33 but 20000 at n = 100, so larger samples ask for fewer
  // further points.
  for (const auto& [px, py] : families::further_points(s, s.x.size() <= 33 ? 24 : 3)) {
    double p[2] = {px, py};
    // A fixed start value, so that a depth left unwritten still gives a repeatable digest.
    double d = -1.0;
    lib.pdpoint(p, x.data(), y.data(), &n, &d, med.data(), mad.data(), angle.data());
    digest.add(p, 2);
    digest.add(&d, 1);
    digest.add(x.data(), x.size());
  }
  return digest.value();
}

// select_ at three ranks and quicksort_, on the first coordinates of a
// sample (ties, signed zeros and runs included).
std::uint64_t order_record(const Library& lib, const families::Sample& s) {
  BitDigest digest;
  int32_t n = static_cast<int32_t>(s.x.size());
  // Without this return an empty sample would ask for ranks 1, 0 and 0, none of them in 1..n.
  if (n == 0) return digest.value();
  // The smallest, the lower middle and the largest: ranks 1, 5 and 10 for n = 10. Each starts from
  // a fresh copy, so no record depends on the order an earlier selection left.
  for (const int32_t k : {1, (n + 1) / 2, n}) {
    std::vector<double> a = s.x;
    std::vector<int32_t> idx(s.x.size());
    // Companions are the positions from 1, so the digest also shows which of several equal values
    // went where.
    for (int32_t i = 0; i < n; ++i) idx[i] = i + 1;
    const double kth = lib.select(&k, &n, a.data(), idx.data());
    digest.add(&kth, 1);
    digest.add(a.data(), a.size());
    digest.add(idx.data(), idx.size());
  }
  // quicksort_ gets the second coordinates, unlike select_ above.
  std::vector<double> a = s.y;
  std::vector<int32_t> idx(s.y.size());
  for (int32_t i = 0; i < n; ++i) idx[i] = i + 1;
  lib.quicksort(&n, a.data(), idx.data());
  digest.add(a.data(), a.size());
  digest.add(idx.data(), idx.size());
  return digest.value();
}

// One generated sample, which yields two records: main puts "depth" or "order" before the key.
struct Case {
  std::string key;  // "<family> <n>"
  std::size_t family;
  int n;
  bool slow;
};

// Families go by their index in names(), so reordering that list changes which ones get the larger
// sizes below. A name must have no spaces and at most 31 characters, or main cannot read its
// record back.
std::vector<Case> cases() {
  std::vector<Case> list;
  const int sizes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 25, 32, 33, 64, 65, 100, 101};
  const auto& names = families::names();
  for (std::size_t f = 0; f < names.size(); ++f) {
    for (int n : sizes) list.push_back({names[f] + " " + std::to_string(n), f, n, false});
    // Larger samples for the families the fast path meets most.
    if (f <= 4 || f == 7 || f == 11)
      for (int n : {150, 200}) list.push_back({names[f] + " " + std::to_string(n), f, n, false});
    if (f <= 2)
      for (int n : {300, 400, 401, 600}) list.push_back({names[f] + " " + std::to_string(n), f, n, true});
  }
  return list;
}

}  // namespace

// Exits with 0 when all checked records agree or were written, 1 when some differ or are absent,
// and 2 when the arguments, the library or the records file cannot be used.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s LIBRARY RECORDS [--write] [--slow]\n", argv[0]);
    return 2;
  }
  bool write = false, slow = false;
  for (int i = 3; i < argc; ++i) {
    write = write || std::strcmp(argv[i], "--write") == 0;
    slow = slow || std::strcmp(argv[i], "--slow") == 0;
  }
  // RTLD_NOW makes an unresolved function fail here rather than in the middle of the cases.
  void* handle = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 2;
  }
  const Library lib{reinterpret_cast<SampleFn>(dlsym(handle, "pdsample_")),
                    reinterpret_cast<PointFn>(dlsym(handle, "pdpoint_")),
                    reinterpret_cast<SelectFn>(dlsym(handle, "select_")),
                    reinterpret_cast<SortFn>(dlsym(handle, "quicksort_"))};
  if (!lib.pdsample || !lib.pdpoint || !lib.select || !lib.quicksort) {
    std::fprintf(stderr, "missing routine in %s\n", argv[1]);
    return 2;
  }

  std::map<std::string, std::string> records;
  if (!write) {
    FILE* in = std::fopen(argv[2], "r");
    if (in == nullptr) {
      std::perror(argv[2]);
      return 2;
    }
    char kind[16], family[32], hash[32];
    int n;
    // Reading stops at the first line that lacks the four fields; cases recorded after it are then
    // reported as having no record.
    while (std::fscanf(in, "%15s %31s %d %31s", kind, family, &n, hash) == 4)
      records[std::string(kind) + " " + family + " " + std::to_string(n)] = hash;
    std::fclose(in);
  }
  // Opening for writing empties the file, so it waits until the library and its four routines have
  // been found.
  FILE* out = write ? std::fopen(argv[2], "w") : nullptr;
  if (write && out == nullptr) {
    std::perror(argv[2]);
    return 2;
  }

  int failures = 0, checked = 0;
  for (const Case& c : cases()) {
    // This holds for writing too: records written without --slow lack the slow cases, and a later
    // check with --slow counts them as failures.
    if (c.slow && !slow) continue;
    const families::Sample s = families::generate(c.family, c.n, 1);
    const std::pair<const char*, std::uint64_t> results[] = {
        {"depth", depth_record(lib, s)}, {"order", order_record(lib, s)}};
    for (const auto& [kind, value] : results) {
      char hash[32];
      // Digests are compared as text, so the padding matters: 0xab is written as 00000000000000ab.
      std::snprintf(hash, sizeof hash, "%016" PRIx64, value);
      const std::string key = std::string(kind) + " " + c.key;
      if (write) {
        std::fprintf(out, "%s %s\n", key.c_str(), hash);
        continue;
      }
      ++checked;
      const auto found = records.find(key);
      if (found == records.end()) {
        std::printf("no record for %s\n", key.c_str());
        ++failures;
      } else if (found->second != hash) {
        std::printf("%s: %s, recorded %s\n", key.c_str(), hash, found->second.c_str());
        ++failures;
      }
    }
  }
  if (write) {
    std::fclose(out);
    return 0;
  }
  std::printf("%d of %d golden records differ\n", failures, checked);
  dlclose(handle);
  return failures == 0 ? 0 : 1;
}
