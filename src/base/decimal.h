// Exact fixed-point numbers for money, prices, quantities and costs.
// Six decimal places cover every price, cost and exchange rate the system keeps;
// the value is a 128-bit integer of millionths so sums of whole-year sales can
// never overflow, and products and quotients are rounded half away from zero
// exactly like the amounts printed on documents.
//
// The range is ±170141183460469231731687303715884.105727 (the most negative raw
// value is one millionth further). Every result outside it, of any operation,
// throws std::overflow_error: it is a programming fault, never a business outcome.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace ventas {

class Decimal {
 public:
  using Raw = __int128;
  static constexpr int kScale = 6;         // decimal places kept
  static constexpr Raw kUnit = 1'000'000;  // raw value of 1

  constexpr Decimal() = default;
  // Integers convert implicitly so that `cantidad > 0` and `total + 1` read naturally.
  template <std::integral T>
  requires(!std::same_as<T, bool>) constexpr Decimal(T units)
      : raw_(static_cast<Raw>(units) * kUnit) {}

  static constexpr Decimal from_raw(Raw millionths) {
    Decimal d;
    d.raw_ = millionths;
    return d;
  }
  constexpr Raw raw() const { return raw_; }

  // Reads "1234.5", "-0.000001", "+7", ".5", "3." with blanks around it; more than
  // six decimals are rounded half away from zero. No thousands separators, no
  // exponent. Empty, blank or malformed text and out-of-range values give nullopt.
  static std::optional<Decimal> parse(std::string_view text);

  // Plain text with exactly `decimals` places (0..6), rounded half away from zero:
  // "-1234.50". No thousands separators; those belong to picture masks.
  std::string to_string(int decimals) const;
  // Shortest exact text: trailing zeros and a bare point dropped ("1234.5", "-3").
  std::string str() const;

  // Half away from zero at `decimals` places; negative places round to tens,
  // hundreds...: round(1234, -2) = 1200. Throws std::overflow_error when the
  // rounded value falls outside the range.
  constexpr Decimal round(int decimals) const {
    const bool negative = raw_ < 0;
    return from_raw(
        to_signed(checked(round_magnitude(magnitude(raw_), decimals), negative), negative));
  }
  // Drops the digits after `decimals` places (toward zero).
  constexpr Decimal trunc(int decimals) const { return from_raw(trunc_raw(raw_, decimals)); }
  // Integer part toward zero; for counts and indexes, never for money.
  constexpr std::int64_t to_int() const { return static_cast<std::int64_t>(raw_ / kUnit); }
  // Only for drawing (chart axes, bar lengths): never feed the result back into amounts.
  double to_double_for_display() const;

  constexpr Decimal abs() const { return raw_ < 0 ? -*this : *this; }
  constexpr int sign() const { return (raw_ > 0) - (raw_ < 0); }
  constexpr bool is_zero() const { return raw_ == 0; }

  constexpr Decimal operator-() const { return Decimal() -= *this; }
  constexpr Decimal& operator+=(Decimal o) {
    Raw sum = 0;
    if (__builtin_add_overflow(raw_, o.raw_, &sum)) overflow("Decimal +");
    raw_ = sum;
    return *this;
  }
  constexpr Decimal& operator-=(Decimal o) {
    Raw difference = 0;
    if (__builtin_sub_overflow(raw_, o.raw_, &difference)) overflow("Decimal -");
    raw_ = difference;
    return *this;
  }
  // Products and quotients keep six places, rounded half away from zero; every
  // result inside the range comes out exact (the intermediate has 256 bits). A
  // zero divisor throws std::domain_error.
  Decimal& operator*=(Decimal o);
  Decimal& operator/=(Decimal o);

  friend constexpr Decimal operator+(Decimal a, Decimal b) { return a += b; }
  friend constexpr Decimal operator-(Decimal a, Decimal b) { return a -= b; }
  friend Decimal operator*(Decimal a, Decimal b) { return a *= b; }
  friend Decimal operator/(Decimal a, Decimal b) { return a /= b; }
  friend constexpr bool operator==(Decimal a, Decimal b) = default;
  friend constexpr std::strong_ordering operator<=>(Decimal a, Decimal b) = default;

 private:
  using Magnitude = unsigned __int128;
  static constexpr Magnitude kMaxMagnitude = ~Magnitude(0) >> 1;  // of a positive value

  [[noreturn]] static void overflow(const char* operation);
  static Raw scale_rounded(Raw a, Raw b, Raw divisor, const char* operation);
  // |raw|, exact even for the most negative raw value.
  static constexpr Magnitude magnitude(Raw raw) {
    return raw < 0 ? Magnitude(0) - static_cast<Magnitude>(raw) : static_cast<Magnitude>(raw);
  }
  // The magnitude, after checking that it fits with its sign.
  static constexpr Magnitude checked(Magnitude value, bool negative) {
    if (value > kMaxMagnitude + (negative ? 1 : 0)) overflow("Decimal");
    return value;
  }
  static constexpr Raw to_signed(Magnitude value, bool negative) {
    return static_cast<Raw>(negative ? Magnitude(0) - value : value);
  }
  static constexpr Magnitude pow10(int n) {
    Magnitude p = 1;
    while (n-- > 0) p *= 10;
    return p;
  }
  // Digits dropped below `decimals` places: 10^(6 - decimals), or 0 when nothing is dropped.
  static constexpr Magnitude step_for(int decimals) {
    if (decimals >= kScale) return 0;
    return pow10(kScale - (decimals < -30 ? -30 : decimals));
  }
  // Rounded half up at `decimals` places; never wraps, though the result may
  // exceed the signed range by less than one step.
  static constexpr Magnitude round_magnitude(Magnitude value, int decimals) {
    Magnitude step = step_for(decimals);
    if (step == 0) return value;
    return (value / step + (value % step >= step - value % step ? 1 : 0)) * step;
  }
  static constexpr Raw trunc_raw(Raw raw, int decimals) {
    Raw step = static_cast<Raw>(step_for(decimals));
    return step == 0 ? raw : raw / step * step;
  }

  Raw raw_ = 0;
};

// The classic rounding routine of the business code: ROUND(94.5, 0) = 95,
// ROUND(-0.5, 0) = -1, ROUND(1.005, 2) = 1.01.
constexpr Decimal ROUND(Decimal x, int decimals) {
  return x.round(decimals);
}

// Prints str(), so test failures and traces show the value.
std::ostream& operator<<(std::ostream& out, Decimal value);

}  // namespace ventas
