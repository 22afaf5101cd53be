// Prints one hash of every output bit of the four routines on a fixed set of
// generated samples, for the library given as the first argument.  Builds
// that print the same hash give the same results bit for bit.
#include <dlfcn.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "bit_digest.h"

namespace {

using SampleFn = void (*)(double*, const double*, const int32_t*, double*, double*, double*,
                          double*);
using PointFn = void (*)(double*, double*, const double*, const int32_t*, double*,
                         const double*, const double*, const double*);
using SelectFn = double (*)(const int32_t*, const int32_t*, double*, int32_t*);
using SortFn = void (*)(const int32_t*, double*, int32_t*);

using Digest = BitDigest;

// Sample families: gaussian, small-integer grid (ties, duplicates), collinear,
// and gaussian with non-positive first coordinates.
void generate(int family, int32_t n, std::mt19937_64& rng, std::vector<double>& x,
              std::vector<double>& y) {
  std::normal_distribution<double> normal;
  std::uniform_int_distribution<int> small(-2, 2);
  x.resize(n);
  y.resize(n);
  for (int32_t i = 0; i < n; ++i) {
    switch (family) {
      case 0: x[i] = normal(rng); y[i] = normal(rng); break;
      case 1: x[i] = small(rng); y[i] = small(rng); break;
      case 2: { const double t = normal(rng); x[i] = 2.0 + t; y[i] = 0.5 * t - 1.0; break; }
      default: x[i] = -3.0 + 0.5 * normal(rng); y[i] = 10.0 * normal(rng); break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s path/to/library.so\n", argv[0]);
    return 2;
  }
  void* lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 2;
  }
  const auto pdsample = reinterpret_cast<SampleFn>(dlsym(lib, "pdsample_"));
  const auto pdpoint = reinterpret_cast<PointFn>(dlsym(lib, "pdpoint_"));
  const auto select = reinterpret_cast<SelectFn>(dlsym(lib, "select_"));
  const auto quicksort = reinterpret_cast<SortFn>(dlsym(lib, "quicksort_"));
  if (!pdsample || !pdpoint || !select || !quicksort) {
    std::fprintf(stderr, "missing routine in %s\n", argv[1]);
    return 2;
  }

  Digest digest;
  std::mt19937_64 rng(17);
  std::vector<double> x, y, dep, med, mad, angle;
  for (int family = 0; family < 4; ++family) {
    for (int32_t n = 1; n <= 24; n += (n < 8 ? 1 : 5)) {
      generate(family, n, rng, x, y);
      const std::size_t rows = 2 * static_cast<std::size_t>(n) * n;
      dep.assign(n, 0.0);
      med.assign(rows, 0.0);
      mad.assign(rows, 0.0);
      angle.assign(rows, 0.0);
      pdsample(x.data(), y.data(), &n, dep.data(), med.data(), mad.data(), angle.data());
      digest.add(x.data(), x.size());
      digest.add(dep.data(), dep.size());
      digest.add(med.data(), rows);
      digest.add(mad.data(), rows);
      digest.add(angle.data(), rows);
      // Further points: every sample point, and points around the sample.
      for (int32_t i = 0; i < n + 4; ++i) {
        double p[2];
        if (i < n) {
          p[0] = x[i];
          p[1] = y[i];
        } else {
          p[0] = x[i % n] + (i - n) - 2.0;
          p[1] = y[(i * 7) % n] + 0.25 * (i - n);
        }
        double d = -1.0;
        pdpoint(p, x.data(), y.data(), &n, &d, med.data(), mad.data(), angle.data());
        digest.add(p, 2);
        digest.add(&d, 1);
      }
      std::vector<double> a(x);
      std::vector<int32_t> idx(n);
      for (int32_t i = 0; i < n; ++i) idx[i] = i + 1;
      const int32_t k = (n + 1) / 2;
      const double kth = select(&k, &n, a.data(), idx.data());
      digest.add(&kth, 1);
      quicksort(&n, a.data(), idx.data());
      digest.add(a.data(), a.size());
      digest.add(idx.data(), idx.size());
    }
  }
  std::printf("%016" PRIx64 "\n", digest.value());
  dlclose(lib);
  return 0;
}
