#include "kernel/expansion.h"

#include <cmath>

namespace tolvane::sweep {
namespace {

// a + b = sum + error exactly (Knuth's two-sum; any order of magnitudes).
inline void two_sum(double a, double b, double& sum, double& error) {
  sum = a + b;
  const double b_virtual = sum - a;
  const double a_virtual = sum - b_virtual;
  error = (a - a_virtual) + (b - b_virtual);
}

// The same when |a| >= |b| (Dekker's fast two-sum).
inline void fast_two_sum(double a, double b, double& sum, double& error) {
  sum = a + b;
  error = b - (sum - a);
}

// Veltkamp's split of a into two halves of 26 bits each: 2^27 + 1.
constexpr double kSplitter = 134217729.0;

inline void split(double a, double& high, double& low) {
  const double c = kSplitter * a;
  const double big = c - a;
  high = c - big;
  low = a - high;
}

// a * b = product + error exactly (Dekker's two-product, no fused
// multiply-add, so the same bits on every machine).
inline void two_product(double a, double b, double& product, double& error) {
  product = a * b;
  double a_high, a_low, b_high, b_low;
  split(a, a_high, a_low);
  split(b, b_high, b_low);
  const double error1 = product - a_high * b_high;
  const double error2 = error1 - a_low * b_high;
  const double error3 = error2 - a_high * b_low;
  error = a_low * b_low - error3;
}

}  // namespace

void Expansion::add(double value) {
  // Shewchuk's grow-expansion with zero elimination.
  double q = value;
  int kept = 0;
  for (int i = 0; i < size_; ++i) {
    double sum, error;
    two_sum(q, component_[i], sum, error);
    q = sum;
    if (error != 0.0) component_[kept++] = error;
  }
  size_ = kept;
  push(q);
}

Expansion Expansion::sum(const Expansion& e, const Expansion& f) {
  // Shewchuk's fast expansion sum: merge the components by magnitude, then
  // carry one running sum through them.
  if (e.size_ == 0) return f;
  if (f.size_ == 0) return e;
  Expansion h;
  int i = 0, j = 0;
  auto next = [&]() {
    if (j >= f.size_ || (i < e.size_ && ((f.component_[j] > e.component_[i]) ==
                                         (f.component_[j] > -e.component_[i]))))
      return e.component_[i++];
    return f.component_[j++];
  };
  double q = next();
  while (i < e.size_ || j < f.size_) {
    double sum, error;
    two_sum(q, next(), sum, error);
    q = sum;
    h.push(error);
  }
  h.push(q);
  return h;
}

Expansion Expansion::scaled(double factor) const {
  // Shewchuk's scale-expansion with zero elimination.
  Expansion h;
  if (size_ == 0 || factor == 0.0) return h;
  double q, error;
  two_product(component_[0], factor, q, error);
  h.push(error);
  for (int i = 1; i < size_; ++i) {
    double product_high, product_low, sum;
    two_product(component_[i], factor, product_high, product_low);
    two_sum(q, product_low, sum, error);
    h.push(error);
    fast_two_sum(product_high, sum, q, error);
    h.push(error);
  }
  h.push(q);
  return h;
}

Expansion Expansion::product(const Expansion& e, const Expansion& f) {
  Expansion h;
  for (int j = 0; j < f.size_; ++j) h = sum(h, e.scaled(f.component_[j]));
  return h;
}

Expansion Expansion::negated() const {
  Expansion h = *this;
  for (int i = 0; i < size_; ++i) h.component_[i] = -h.component_[i];
  return h;
}

int Expansion::sign() const {
  if (size_ == 0) return 0;
  return component_[size_ - 1] > 0.0 ? 1 : -1;
}

double Expansion::estimate() const {
  double value = 0.0;
  for (int i = 0; i < size_; ++i) value += component_[i];
  return value;
}

int product_difference_sign(double a, double b, double c, double d) {
  double p_high, p_low, q_high, q_low;
  two_product(a, b, p_high, p_low);
  two_product(c, d, q_high, q_low);
  Expansion e;
  e.add(p_low);
  e.add(p_high);
  e.add(-q_low);
  e.add(-q_high);
  return e.sign();
}

// Each product as m 2^e with the product m of two mantissas in [1/2, 1),
// exact and far from the ends of the range: exponents 3 or more apart
// decide the larger magnitude, closer ones leave a difference of products
// of mantissas, one scaled by at most 2^2.
int any_product_difference_sign(double a, double b, double c, double d) {
  auto sign_of = [](double v) { return (v > 0.0) - (v < 0.0); };
  const int p = sign_of(a) * sign_of(b), q = sign_of(c) * sign_of(d);
  if (p == 0 || q == 0 || p != q) return p != q ? (p > q ? 1 : -1) : 0;
  int ea, eb, ec, ed;
  const double ma = std::frexp(a, &ea), mb = std::frexp(b, &eb);
  const double mc = std::frexp(c, &ec), md = std::frexp(d, &ed);
  const int shift = (ea + eb) - (ec + ed);
  if (shift >= 3) return p;
  if (shift <= -3) return -p;
  return product_difference_sign(std::ldexp(ma, shift), mb, mc, md);
}

}  // namespace tolvane::sweep
