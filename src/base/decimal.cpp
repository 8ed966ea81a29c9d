#include "base/decimal.h"

#include <ostream>
#include <stdexcept>

namespace ventas {

namespace {

using Raw = Decimal::Raw;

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

// Appends one digit to an accumulating magnitude; false on overflow.
bool push_digit(Raw& value, char digit) {
  return !__builtin_mul_overflow(value, 10, &value) &&
         !__builtin_add_overflow(value, digit - '0', &value);
}

// Quotient rounded half away from zero (the sign of the result follows both operands).
Raw divide_rounded(Raw numerator, Raw divisor) {
  Raw quotient = numerator / divisor;
  Raw remainder = numerator % divisor;
  Raw abs_rem = remainder < 0 ? -remainder : remainder;
  Raw abs_div = divisor < 0 ? -divisor : divisor;
  if (abs_rem >= abs_div - abs_rem) quotient += ((numerator < 0) != (divisor < 0)) ? -1 : 1;
  return quotient;
}

std::string digits_of(Raw magnitude) {
  std::string out;
  do {
    out.insert(out.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
    magnitude /= 10;
  } while (magnitude != 0);
  return out;
}

}  // namespace

std::optional<Decimal> Decimal::parse(std::string_view text) {
  text = trim_blanks(text);
  bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  Raw raw = 0;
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
    if (!push_digit(raw, c)) return std::nullopt;
    if (decimals >= 0) ++decimals;
  }
  if (!any_digit) return std::nullopt;
  for (int d = decimals < 0 ? 0 : decimals; d < kScale; ++d) {
    if (__builtin_mul_overflow(raw, 10, &raw)) return std::nullopt;
  }
  if (round_up) ++raw;
  return from_raw(negative ? -raw : raw);
}

std::string Decimal::to_string(int decimals) const {
  if (decimals < 0) decimals = 0;
  if (decimals > kScale) decimals = kScale;
  Raw rounded = round_raw(raw_, decimals);
  Raw magnitude = rounded < 0 ? -rounded : rounded;
  std::string out = rounded < 0 ? "-" : "";
  out += digits_of(magnitude / kUnit);
  if (decimals > 0) {
    std::string fraction = digits_of(magnitude % kUnit + kUnit).substr(1);  // keeps leading zeros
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
  Raw product;
  if (__builtin_mul_overflow(raw_, o.raw_, &product)) throw std::overflow_error("Decimal *");
  raw_ = divide_rounded(product, kUnit);
  return *this;
}

Decimal& Decimal::operator/=(Decimal o) {
  if (o.raw_ == 0) throw std::domain_error("Decimal / 0");
  Raw scaled;
  if (__builtin_mul_overflow(raw_, kUnit, &scaled)) throw std::overflow_error("Decimal /");
  raw_ = divide_rounded(scaled, o.raw_);
  return *this;
}

std::ostream& operator<<(std::ostream& out, Decimal value) {
  return out << value.str();
}

}  // namespace ventas
