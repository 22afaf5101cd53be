// Golden records of the exact library: a digest of the canonical table and
// of every depth for each generated case, kept in the repository.  Every
// thread count must give the recorded bits.
//
//   exact_golden LIBRARY RECORDS           check the cases
//   exact_golden LIBRARY RECORDS --write   write the records afresh
#include <dlfcn.h>

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bit_digest.h"
#include "exact_samples.h"
#include "faithful.h"
#include "tolvane_exact.h"

// The MAD of these fits: the median of the absolute deviations.
constexpr std::int32_t kMedianMad = TOLVANE_EXACT_MAD_MEDIAN;

namespace {

using exact_samples::Family;
using exact_samples::Points;

using SampleFn = decltype(&tolvane_exact_sample);

// The table (rows and every column) and the sample's outlyingness, depths
// and attaining rows, from one fit with the given thread count.
std::uint64_t exact_record(SampleFn fit, const Points& s, std::int32_t threads) {
  const std::int32_t n = static_cast<std::int32_t>(s.size());
  std::int32_t capacity = 8 * n + 16, rows = 0, exponent = 0, status = -1;
  std::vector<double> table, outlyingness(n), depth(n);
  std::vector<std::int32_t> argmax(n);
  for (;;) {
    table.assign(static_cast<std::size_t>(capacity) * TOLVANE_EXACT_COLUMNS, 0.0);
    fit(s.x.data(), s.y.data(), &n, &kMedianMad, &threads, &capacity, table.data(), &rows,
        &exponent, outlyingness.data(), depth.data(), argmax.data(), &status);
    if (status != TOLVANE_EXACT_TABLE_FULL) break;
    capacity = rows;
  }
  BitDigest digest;
  digest.add(&status, 1);
  digest.add(&rows, 1);
  digest.add(&exponent, 1);
  digest.add(table.data(), static_cast<std::size_t>(rows) * TOLVANE_EXACT_COLUMNS);
  digest.add(outlyingness.data(), outlyingness.size());
  digest.add(depth.data(), depth.size());
  digest.add(argmax.data(), argmax.size());
  return digest.value();
}

struct Case {
  std::string key;  // "exact <family> <n>"
  Points sample;
};

std::vector<Case> cases() {
  std::vector<Case> list;
  const Family families[] = {Family::gaussian,     Family::heavy_tailed,  Family::integer_grid,
                             Family::duplicates,   Family::collinear,     Family::line_majority,
                             Family::nearly_collinear, Family::nearly_collinear_far,
                             Family::correlated,   Family::coincident_third};
  const int sizes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 16, 17, 32, 33, 100, 101, 200};
  for (const Family f : families)
    for (const int n : sizes)
      list.push_back({"exact " + exact_samples::name(f) + " " + std::to_string(n),
                      exact_samples::make(f, n, 1000 + n)});
  // Samples far from the ordinary size, which the library scales by a
  // power of two: their tables are in the scaled frame.
  for (const Family f : {Family::gaussian, Family::duplicates, Family::line_majority})
    for (const int n : {13, 16})
      for (const int e : {-600, 450}) {
        Points s = exact_samples::make(f, n, 1000 + n);
        for (std::size_t i = 0; i < s.size(); ++i) {
          s.x[i] = std::ldexp(s.x[i], e);
          s.y[i] = std::ldexp(s.y[i], e);
        }
        list.push_back({"exact " + exact_samples::name(f) + "*2^" + std::to_string(e) + " " +
                            std::to_string(n),
                        s});
      }
  // Most of the sample in a cluster at 1e-170 beside points near 1.
  Points cluster = exact_samples::make(Family::gaussian, 13, 1170);
  for (std::size_t i = 0; i < 7; ++i) {
    cluster.x[i] *= 1e-170;
    cluster.y[i] *= 1e-170;
  }
  list.push_back({"exact cluster_at_1e-170 13", cluster});
  Points faithful;
  for (const auto& [eruptions, waiting] : tolvane_bench::kFaithful) {
    faithful.x.push_back(eruptions);
    faithful.y.push_back(waiting);
  }
  list.push_back({"exact faithful 272", faithful});
  return list;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s LIBRARY RECORDS [--write]\n", argv[0]);
    return 2;
  }
  const bool write = argc > 3 && std::strcmp(argv[3], "--write") == 0;
  void* handle = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 2;
  }
  const auto fit = reinterpret_cast<SampleFn>(dlsym(handle, "tolvane_exact_sample"));
  if (fit == nullptr) {
    std::fprintf(stderr, "missing tolvane_exact_sample in %s\n", argv[1]);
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
    while (std::fscanf(in, "%15s %31s %d %31s", kind, family, &n, hash) == 4)
      records[std::string(kind) + " " + family + " " + std::to_string(n)] = hash;
    std::fclose(in);
  }
  FILE* out = write ? std::fopen(argv[2], "w") : nullptr;
  if (write && out == nullptr) {
    std::perror(argv[2]);
    return 2;
  }

  int failures = 0, checked = 0;
  for (const Case& c : cases()) {
    for (const std::int32_t threads : {1, 2, 3, 7}) {
      char hash[32];
      std::snprintf(hash, sizeof hash, "%016" PRIx64, exact_record(fit, c.sample, threads));
      if (write) {
        std::fprintf(out, "%s %s\n", c.key.c_str(), hash);
        break;
      }
      ++checked;
      const auto found = records.find(c.key);
      if (found == records.end()) {
        std::printf("no record for %s\n", c.key.c_str());
        ++failures;
        break;
      }
      if (found->second != hash) {
        std::printf("%s on %d threads: %s, recorded %s\n", c.key.c_str(), threads, hash,
                    found->second.c_str());
        ++failures;
      }
    }
  }
  if (write) {
    std::fclose(out);
    return 0;
  }
  std::printf("%d of %d exact golden records differ\n", failures, checked);
  dlclose(handle);
  return failures == 0 ? 0 : 1;
}
