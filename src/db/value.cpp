/*
 * Reads a Value's variant as one kind: each reader gives the absent value's default, returns the
 * alternative it holds, or throws std::logic_error through wrong_kind, and the stream operator
 * prints by kind using those same readers.
 */
#include "db/value.h"

#include <ostream>
#include <stdexcept>

namespace ventas::db {

namespace {
// Being [[noreturn]] lets each reader end on this call with no return statement after it.
[[noreturn]] void wrong_kind(const char* wanted) {
  throw std::logic_error(std::string("column value read as ") + wanted + " but holds another kind");
}
}  // namespace

bool Value::as_bool() const {
  if (is_null()) return false;
  if (const bool* b = std::get_if<bool>(&data_)) return *b;
  wrong_kind("logical");
}

Decimal Value::as_decimal() const {
  if (is_null()) return Decimal();
  if (const Packed* d = std::get_if<Packed>(&data_)) return d->unpack();
  wrong_kind("number");
}

Date Value::as_date() const {
  if (is_null()) return Date();
  if (const Date* d = std::get_if<Date>(&data_)) return *d;
  wrong_kind("date");
}

const std::string& Value::as_text() const {
  // A function-local static is needed because this reader returns a reference, and a null value
  // holds no string to refer to.
  static const std::string empty;
  if (is_null()) return empty;
  if (const std::string* s = std::get_if<std::string>(&data_)) return *s;
  wrong_kind("text");
}

std::ostream& operator<<(std::ostream& out, const Value& value) {
  switch (value.kind()) {
    case Value::Kind::Null:
      return out << "NULL";
    case Value::Kind::Logical:
      return out << (value.as_bool() ? ".T." : ".F.");
    case Value::Kind::Number:
      return out << value.as_decimal();
    case Value::Kind::Date:
      return out << value.as_date();
    case Value::Kind::Text:
      return out << '"' << value.as_text() << '"';
  }
  return out;
}

}  // namespace ventas::db
