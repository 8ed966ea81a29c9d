#include "base/decimal.h"

#include <cstdint>
#include <ostream>
#include <stdexcept>

namespace ventas {

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

using Magnitude = unsigned __int128;

// Appends one digit to an accumulating magnitude; false on overflow.
bool push_digit(Magnitude& value, int digit) {
  return !__builtin_mul_overflow(value, 10u, &value) &&
         !__builtin_add_overflow(value, static_cast<unsigned>(digit), &value);
}

std::string digits_of(Magnitude value) {
  std::string out;
  do {
    out.insert(out.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  } while (value != 0);
  return out;
}

// A 256-bit unsigned number as two 128-bit halves.
struct Wide {
  Magnitude high;
  Magnitude low;
};

Wide multiply_wide(Magnitude a, Magnitude b) {
  constexpr Magnitude kMask = ~std::uint64_t{0};
  const Magnitude a_low = a & kMask, a_high = a >> 64;
  const Magnitude b_low = b & kMask, b_high = b >> 64;
  const Magnitude low_low = a_low * b_low;
  const Magnitude cross = (low_low >> 64) + (a_high * b_low & kMask) + (a_low * b_high & kMask);
  return {a_high * b_high + (a_high * b_low >> 64) + (a_low * b_high >> 64) + (cross >> 64),
          (cross << 64) | (low_low & kMask)};
}

// Long division of a 256-bit numerator by a divisor of at most 127 bits; false
// when the quotient does not fit in 128 bits.
bool divide_wide(Wide numerator, Magnitude divisor, Magnitude& quotient, Magnitude& remainder) {
  if (numerator.high >= divisor) return false;
  remainder = numerator.high;  // stays below the divisor, so shifting it never loses a bit
  quotient = 0;
  for (int bit = 127; bit >= 0; --bit) {
    remainder = (remainder << 1) | ((numerator.low >> bit) & 1);
    quotient <<= 1;
    if (remainder >= divisor) {
      remainder -= divisor;
      quotient |= 1;
    }
  }
  return true;
}

}  // namespace

void Decimal::overflow(const char* operation) {
  throw std::overflow_error(std::string(operation) + ": fuera de rango");
}

// a * b / divisor rounded half away from zero, through a 256-bit product when
// the 128-bit one would overflow, so every result inside the range is exact.
Decimal::Raw Decimal::scale_rounded(Raw a, Raw b, Raw divisor, const char* operation) {
  const bool negative = ((a < 0) != (b < 0)) != (divisor < 0);
  const Magnitude d = magnitude(divisor);
  Magnitude product = 0, quotient = 0, remainder = 0;
  if (!__builtin_mul_overflow(magnitude(a), magnitude(b), &product)) {
    quotient = product / d;
    remainder = product % d;
  } else if (!divide_wide(multiply_wide(magnitude(a), magnitude(b)), d, quotient, remainder)) {
    overflow(operation);
  }
  if (remainder >= d - remainder) {
    if (quotient > kMaxMagnitude) overflow(operation);
    ++quotient;
  }
  if (quotient > kMaxMagnitude + (negative ? 1 : 0)) overflow(operation);
  return to_signed(quotient, negative);
}

std::optional<Decimal> Decimal::parse(std::string_view text) {
  text = trim_blanks(text);
  bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  Magnitude value = 0;
  int decimals = -1;  // -1 while still in the integer part
  bool any_digit = false;
  bool round_up = false;
  for (char c : text) {
    if (c == '.' && decimals < 0) {
      decimals = 0;
      continue;
    }
    if (!is_digit(c)) return std::nullopt;
    any_digit = true;
    if (decimals >= kScale) {
      // Only the first dropped digit decides half-away-from-zero rounding.
      if (decimals++ == kScale) round_up = c >= '5';
      continue;
    }
    if (!push_digit(value, c - '0')) return std::nullopt;
    if (decimals >= 0) ++decimals;
  }
  if (!any_digit) return std::nullopt;
  for (int d = decimals < 0 ? 0 : decimals; d < kScale; ++d) {
    if (!push_digit(value, 0)) return std::nullopt;
  }
  if (round_up && __builtin_add_overflow(value, 1u, &value)) return std::nullopt;
  if (value > kMaxMagnitude + (negative ? 1 : 0)) return std::nullopt;
  return from_raw(to_signed(value, negative));
}

std::string Decimal::to_string(int decimals) const {
  if (decimals < 0) decimals = 0;
  if (decimals > kScale) decimals = kScale;
  // Rounded as an unsigned magnitude, which holds even a value one step past the range.
  const Magnitude rounded = round_magnitude(magnitude(raw_), decimals);
  std::string out = raw_ < 0 && rounded != 0 ? "-" : "";
  out += digits_of(rounded / kUnit);
  if (decimals > 0) {
    std::string fraction = digits_of(rounded % kUnit + kUnit).substr(1);  // keeps leading zeros
    out += '.';
    out += fraction.substr(0, static_cast<size_t>(decimals));
  }
  return out;
}

std::string Decimal::str() const {
  std::string text = to_string(kScale);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

double Decimal::to_double_for_display() const {
  return static_cast<double>(raw_) / static_cast<double>(kUnit);
}

Decimal& Decimal::operator*=(Decimal o) {
  raw_ = scale_rounded(raw_, o.raw_, kUnit, "Decimal *");
  return *this;
}

Decimal& Decimal::operator/=(Decimal o) {
  if (o.raw_ == 0) throw std::domain_error("Decimal / 0");
  raw_ = scale_rounded(raw_, kUnit, o.raw_, "Decimal /");
  return *this;
}

std::ostream& operator<<(std::ostream& out, Decimal value) {
  return out << value.str();
}

}  // namespace ventas
