// Compares the output values of two platforms, as `tolvane_digest --values`
// prints them: values of class "exact" must agree bit for bit; for the
// others it prints, per class, how many values differ at all and the largest
// relative difference |a - b| / max(|a|, |b|), and for depths how many pairs
// of depths of one label change their order (a tie that opens counts).
//   tolvane_compare reference.txt other.txt BOUND
// fails when an exact value differs, or when a value of class "depth" or
// "table" differs by more than BOUND or a pair of class "depth" changes its
// order; the "degenerate-" classes are only reported.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Value {
  std::string what, label, position;
  double value;
  std::uint64_t bits;
};

std::vector<Value> read_values(const char* path) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path);
    std::exit(2);
  }
  std::vector<Value> values;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    Value v;
    std::string hex;
    if (!(fields >> v.what >> v.label >> v.position >> hex)) {
      std::fprintf(stderr, "%s: unreadable line: %s\n", path, line.c_str());
      std::exit(2);
    }
    v.bits = std::strtoull(hex.c_str(), nullptr, 16);
    std::memcpy(&v.value, &v.bits, sizeof v.value);
    values.push_back(v);
  }
  return values;
}

double relative_difference(double a, double b) {
  if (a == b || (std::isnan(a) && std::isnan(b))) return 0.0;
  if (std::isnan(a) || std::isnan(b) || std::isinf(a) || std::isinf(b)) return INFINITY;
  return std::fabs(a - b) / std::fmax(std::fabs(a), std::fabs(b));
}

int sign(double d) { return (d > 0) - (d < 0); }

bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool bounded(const std::string& what) { return what == "depth" || what == "table"; }

struct Summary {
  std::size_t count = 0, differing = 0;
  double largest = 0.0;
  std::string where;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s reference.txt other.txt BOUND\n", argv[0]);
    return 2;
  }
  const std::vector<Value> reference = read_values(argv[1]);
  const std::vector<Value> other = read_values(argv[2]);
  const double bound = std::strtod(argv[3], nullptr);
  if (reference.size() != other.size()) {
    std::fprintf(stderr, "%zu values against %zu\n", reference.size(), other.size());
    return 1;
  }
  std::map<std::string, Summary> summaries;
  int failures = 0;
  for (std::size_t i = 0; i < reference.size(); ++i) {
    const Value& r = reference[i];
    const Value& o = other[i];
    if (r.what != o.what || r.label != o.label || r.position != o.position) {
      std::fprintf(stderr, "line %zu: %s %s[%s] against %s %s[%s]\n", i + 1, r.what.c_str(),
                   r.label.c_str(), r.position.c_str(), o.what.c_str(), o.label.c_str(),
                   o.position.c_str());
      return 1;
    }
    Summary& s = summaries[r.what];
    ++s.count;
    if (r.bits == o.bits) continue;
    ++s.differing;
    const double d = relative_difference(r.value, o.value);
    if (r.what == "exact" || (bounded(r.what) && d > bound)) {
      if (++failures <= 10)
        std::fprintf(stderr, "%s %s[%s]: %.17g against %.17g\n", r.what.c_str(),
                     r.label.c_str(), r.position.c_str(), r.value, o.value);
    }
    if (d > s.largest) {
      s.largest = d;
      s.where = r.label + "[" + r.position + "]";
    }
  }
  // Depths of both platforms side by side, label by label.
  std::map<std::string, std::vector<std::pair<double, double>>> depths;
  std::map<std::string, std::string> class_of;
  for (std::size_t i = 0; i < reference.size(); ++i)
    if (ends_with(reference[i].what, "depth")) {
      depths[reference[i].label].push_back({reference[i].value, other[i].value});
      class_of[reference[i].label] = reference[i].what;
    }
  std::map<std::string, std::size_t> order_changes;
  for (const auto& [label, pairs] : depths)
    for (std::size_t i = 0; i < pairs.size(); ++i)
      for (std::size_t j = i + 1; j < pairs.size(); ++j)
        if (sign(pairs[i].first - pairs[j].first) != sign(pairs[i].second - pairs[j].second)) {
          ++order_changes[class_of[label]];
          if (class_of[label] != "depth") continue;
          ++failures;
          std::fprintf(stderr, "order of %s[%zu] and [%zu] changes: %.17g, %.17g against %.17g, %.17g\n",
                       label.c_str(), i + 1, j + 1, pairs[i].first, pairs[j].first,
                       pairs[i].second, pairs[j].second);
        }
  for (const auto& [what, s] : summaries)
    std::printf("  %-16s %6zu values, %6zu differ, largest relative difference %.3g%s%s\n",
                what.c_str(), s.count, s.differing, s.largest, s.where.empty() ? "" : " at ",
                s.where.c_str());
  for (const char* what : {"depth", "degenerate-depth"})
    std::printf("  %s: %zu pairs of depths change their order\n", what, order_changes[what]);
  if (failures) {
    std::fprintf(stderr, "%d differences beyond what is allowed (exact values, a relative "
                 "difference above %g, orders of depths)\n", failures, bound);
    return 1;
  }
  return 0;
}
