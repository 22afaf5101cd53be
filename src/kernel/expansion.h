// Exact sums and products of doubles as floating-point expansions: a value
// held as a sum of doubles whose significant bits do not overlap, in order
// of increasing magnitude.  Sums and products of expansions are computed
// without any rounding error, so the sign of an expansion is the exact sign
// of the quantity it stands for.  This holds while no intermediate product
// overflows or falls into the subnormal range.
#ifndef TOLVANE_KERNEL_EXPANSION_H
#define TOLVANE_KERNEL_EXPANSION_H

#include <array>

namespace tolvane::sweep {

class Expansion {
 public:
  // Large enough for the cross product of two combinations of up to six
  // coordinates each: 2 * 6 * (2 * 6) components.
  static constexpr int kCapacity = 144;

  Expansion() = default;
  explicit Expansion(double value) { add(value); }
  // Copies only the meaningful components: most expansions hold a few of
  // their room's 144.
  Expansion(const Expansion& other) : size_(other.size_) { copy_components(other); }
  Expansion& operator=(const Expansion& other) {
    size_ = other.size_;
    copy_components(other);
    return *this;
  }

  // Adds one double exactly.
  void add(double value);

  static Expansion sum(const Expansion& e, const Expansion& f);
  static Expansion product(const Expansion& e, const Expansion& f);
  Expansion negated() const;

  // -1, 0 or +1: the exact sign.
  int sign() const;
  // The value rounded to a double (within a few units in the last place).
  double estimate() const;
  bool is_zero() const { return size_ == 0; }
  // Whether the value is one double (or 0), and that double.
  bool is_single() const { return size_ <= 1; }
  double single() const { return size_ == 0 ? 0.0 : component_[0]; }

 private:
  void push(double component) {
    if (component != 0.0) component_[size_++] = component;
  }
  void copy_components(const Expansion& other) {
    for (int i = 0; i < size_; ++i) component_[i] = other.component_[i];
  }
  // The expansion times one double, exactly.
  Expansion scaled(double factor) const;

  std::array<double, kCapacity> component_;  // only the first size_ are meaningful
  int size_ = 0;
};

// The exact sign of a * b - c * d, without building expansions, while
// neither product overflows or falls below the normal range.
int product_difference_sign(double a, double b, double c, double d);

// The same for any finite doubles, however large or small their products.
int any_product_difference_sign(double a, double b, double c, double d);

}  // namespace tolvane::sweep

#endif
