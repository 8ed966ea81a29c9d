// One column value as the business code reads it: logical, number, date, text,
// or absent (SQL NULL of a text column). Read values keep the kind their column
// gives them, so a screen can pass them straight back into a statement.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "base/date.h"
#include "base/decimal.h"

namespace ventas::db {

class Value {
 public:
  enum class Kind { Null, Logical, Number, Date, Text };

  Value() = default;  // absent
  Value(bool logical) : data_(logical) {}
  Value(Decimal number) : data_(Packed::of(number)) {}
  Value(Date date) : data_(date) {}
  Value(std::string text) : data_(std::move(text)) {}
  Value(const char* text) : data_(std::string(text)) {}

  Kind kind() const { return static_cast<Kind>(data_.index()); }
  bool is_null() const { return kind() == Kind::Null; }

  // Each reader accepts its own kind and the absent value (read as false, 0,
  // the empty date or ""). Reading a column as another kind is a programming
  // fault and throws std::logic_error.
  bool as_bool() const;
  Decimal as_decimal() const;
  Date as_date() const;
  const std::string& as_text() const;

  friend bool operator==(const Value& a, const Value& b) = default;

 private:
  // A Decimal kept without its 16-byte alignment: a row of values is a fifth
  // smaller, and large results are mostly memory.
  struct Packed {
    std::int64_t low, high;
    static Packed of(Decimal number) {
      Decimal::Raw raw = number.raw();
      return {static_cast<std::int64_t>(raw), static_cast<std::int64_t>(raw >> 64)};
    }
    Decimal unpack() const {
      return Decimal::from_raw((static_cast<Decimal::Raw>(high) << 64) |
                               static_cast<unsigned long long>(low));
    }
    friend bool operator==(const Packed&, const Packed&) = default;
  };
  std::variant<std::monostate, bool, Packed, Date, std::string> data_;
};

// Prints the value for test failures and traces: NULL, .T./.F., numbers, dates, "text".
std::ostream& operator<<(std::ostream& out, const Value& value);

}  // namespace ventas::db
