// Runs the four routines of the library given by path on a fixed set of
// generated samples and arrays, and prints one hash of every output bit;
// builds that print the same hash give the same results bit for bit.  With
// --values it prints every output value instead, one a line, for comparing
// platforms whose C libraries round atan, tan and cos differently:
//   <class> <label> <position> <bits in hex>
// where the class says what may differ: "exact" for values that involve no
// library mathematics (selection, sorting, restored coordinates), "depth"
// for depths and "table" for the other outputs of the depth routines, each
// with the prefix "degenerate-" for samples where some direction has a MAD
// of zero in exact arithmetic, so that rounding noise decides between the
// zero-MAD fallback and a tiny MAD: ties and collinear points, and every
// three-point sample (along the normal of the line through two points both
// project onto the median).
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bit_digest.h"
#include "library_loader.h"

namespace {

using SampleFn = void (*)(double*, const double*, const int32_t*, double*, double*, double*,
                          double*);
using PointFn = void (*)(double*, double*, const double*, const int32_t*, double*,
                         const double*, const double*, const double*);
using SelectFn = double (*)(const int32_t*, const int32_t*, double*, int32_t*);
using SortFn = void (*)(const int32_t*, double*, int32_t*);

class Output {
 public:
  explicit Output(bool values) : values_(values) {}

  template <typename T>
  void add(const std::string& what, const std::string& label, const T* v, std::size_t count) {
    if (!values_) {
      digest_.add(v, count);
      return;
    }
    for (std::size_t i = 0; i < count; ++i)
      std::printf("%s %s %zu %016" PRIx64 "\n", what.c_str(), label.c_str(), i + 1, bits(v[i]));
  }
  void finish() const {
    if (!values_) std::printf("%016" PRIx64 "\n", digest_.value());
  }

 private:
  static std::uint64_t bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
  }
  static std::uint64_t bits(int32_t v) { return static_cast<std::uint32_t>(v); }

  bool values_;
  BitDigest digest_;
};

// Inputs come from the generator's raw output through IEEE arithmetic alone,
// never through the C library, so that every platform makes the same bits.
double uniform(std::mt19937_64& rng) { return static_cast<double>(rng() >> 11) * 0x1.0p-53; }

double roughly_normal(std::mt19937_64& rng) {
  double sum = -6.0;
  for (int i = 0; i < 12; ++i) sum += uniform(rng);
  return sum;
}

double small_integer(std::mt19937_64& rng) { return static_cast<double>(rng() % 5) - 2.0; }

// Sample families: roughly gaussian, small-integer grid (ties, duplicates),
// collinear, and roughly gaussian with non-positive first coordinates.
void generate(int family, int32_t n, std::mt19937_64& rng, std::vector<double>& x,
              std::vector<double>& y) {
  x.resize(n);
  y.resize(n);
  for (int32_t i = 0; i < n; ++i) {
    switch (family) {
      case 0: x[i] = roughly_normal(rng); y[i] = roughly_normal(rng); break;
      case 1: x[i] = small_integer(rng); y[i] = small_integer(rng); break;
      case 2: { const double t = roughly_normal(rng); x[i] = 2.0 + t; y[i] = 0.5 * t - 1.0; break; }
      default: x[i] = -3.0 + 0.5 * roughly_normal(rng); y[i] = 10.0 * roughly_normal(rng); break;
    }
  }
}

std::vector<int32_t> positions(int32_t n) {
  std::vector<int32_t> idx(n);
  for (int32_t i = 0; i < n; ++i) idx[i] = i + 1;
  return idx;
}

}  // namespace

int main(int argc, char** argv) {
  const bool values = argc == 3 && std::strcmp(argv[1], "--values") == 0;
  if (argc != 2 && !values) {
    std::fprintf(stderr, "usage: %s [--values] path/to/library\n", argv[0]);
    return 2;
  }
  const char* path = argv[argc - 1];
  const library_loader::Handle lib = library_loader::load(path);
  if (lib == nullptr) {
    std::fprintf(stderr, "%s: %s\n", path, library_loader::last_error().c_str());
    return 2;
  }
  const auto pdsample = library_loader::find<SampleFn>(lib, "pdsample_");
  const auto pdpoint = library_loader::find<PointFn>(lib, "pdpoint_");
  const auto select = library_loader::find<SelectFn>(lib, "select_");
  const auto quicksort = library_loader::find<SortFn>(lib, "quicksort_");
  if (!pdsample || !pdpoint || !select || !quicksort) {
    std::fprintf(stderr, "missing routine in %s\n", path);
    return 2;
  }

  Output out(values);
  std::mt19937_64 rng(17);
  std::vector<double> x, y, dep, med, mad, angle;
  for (int family = 0; family < 4; ++family) {
    for (int32_t n = 1; n <= 24; n += (n < 8 ? 1 : 5)) {
      const std::string sample = "family" + std::to_string(family) + ".n" + std::to_string(n);
      const std::string kind = family == 1 || family == 2 || n == 3 ? "degenerate-" : "";
      const std::string depth = kind + "depth", table = kind + "table";
      generate(family, n, rng, x, y);
      const std::size_t rows = 2 * static_cast<std::size_t>(n) * n;
      dep.assign(n, 0.0);
      med.assign(rows, 0.0);
      mad.assign(rows, 0.0);
      angle.assign(rows, 0.0);
      pdsample(x.data(), y.data(), &n, dep.data(), med.data(), mad.data(), angle.data());
      out.add("exact", sample + ".x", x.data(), x.size());
      out.add(depth, sample + ".dep", dep.data(), dep.size());
      out.add(table, sample + ".med", med.data(), rows);
      out.add(table, sample + ".mad", mad.data(), rows);
      out.add(table, sample + ".angle", angle.data(), rows);
      // Further points: every sample point, and points around the sample.
      std::vector<double> further(n + 4);
      for (int32_t i = 0; i < n + 4; ++i) {
        double p[2];
        if (i < n) {
          p[0] = x[i];
          p[1] = y[i];
        } else {
          p[0] = x[i % n] + (i - n) - 2.0;
          p[1] = y[(i * 7) % n] + 0.25 * (i - n);
        }
        pdpoint(p, x.data(), y.data(), &n, &further[i], med.data(), mad.data(), angle.data());
        out.add("exact", sample + ".p" + std::to_string(i + 1), p, 2);
      }
      out.add(depth, sample + ".further", further.data(), further.size());
      std::vector<double> a(x);
      std::vector<int32_t> idx = positions(n);
      const int32_t k = (n + 1) / 2;
      const double kth = select(&k, &n, a.data(), idx.data());
      out.add("exact", sample + ".select", &kth, 1);
      quicksort(&n, a.data(), idx.data());
      out.add("exact", sample + ".sorted", a.data(), a.size());
      out.add("exact", sample + ".order", idx.data(), idx.size());
    }
  }
  // Longer arrays for the order routines, with and without ties.
  for (int32_t n : {100, 1000}) {
    for (bool ties : {false, true}) {
      const std::string array = std::string(ties ? "ties" : "spread") + ".n" + std::to_string(n);
      std::vector<double> before(n);
      for (double& v : before) v = ties ? small_integer(rng) : roughly_normal(rng);
      for (int32_t k : {1, n / 2, n / 2 + 1, n}) {
        std::vector<double> a(before);
        std::vector<int32_t> idx = positions(n);
        const double kth = select(&k, &n, a.data(), idx.data());
        const std::string label = array + ".select" + std::to_string(k);
        out.add("exact", label, &kth, 1);
        out.add("exact", label + ".a", a.data(), a.size());
        out.add("exact", label + ".idx", idx.data(), idx.size());
      }
      std::vector<double> a(before);
      std::vector<int32_t> idx = positions(n);
      quicksort(&n, a.data(), idx.data());
      out.add("exact", array + ".sorted", a.data(), a.size());
      out.add("exact", array + ".order", idx.data(), idx.size());
    }
  }
  out.finish();
  library_loader::unload(lib);
  return 0;
}
