/*
 * Holds the non-template conversions behind Table and ColumnOf. A member becomes a Value to write,
 * and a Value read back fills the member only when its kind matches the column's; a false from
 * from_value makes Table::read fail with wrong_kind.
 */
#include "db/record.h"

#include "base/utf8.h"
#include "db/session.h"

namespace ventas::db::detail {

namespace {

std::string fitted(std::string_view text, int width) {
  return utf8_fit(text, static_cast<std::size_t>(width));
}

bool is(const Value& value, Value::Kind kind) {
  // A NULL passes for every kind and is handed to the as_ accessor of that kind.
  return value.is_null() || value.kind() == kind;
}

}  // namespace

Value to_value(Kind kind, const std::string& member) {
  // Only an exact "S" writes true; "N", "s" or an empty text all write false.
  if (kind == Kind::YesNo) return Value(member == "S");
  // Trailing blanks kept by padded form fields are dropped before writing.
  return Value(rtrim(member));
}

Value to_value(Kind, Decimal member) {
  return Value(member);
}

Value to_value(Kind, Date member) {
  return Value(member);
}

Value to_value(Kind, bool member) {
  return Value(member);
}

bool from_value(const ColumnInfo& column, const Value& value, std::string& member) {
  if (column.kind == Kind::YesNo) {
    if (!is(value, Value::Kind::Logical)) return false;
    member.assign(1, value.as_bool() ? 'S' : 'N');
    return true;
  }
  if (!is(value, Value::Kind::Text)) return false;
  // The text is fitted to the column's width in characters, so every record of a table holds texts
  // of the same length.
  member = fitted(value.as_text(), column.width);
  return true;
}

bool from_value(const ColumnInfo&, const Value& value, Decimal& member) {
  if (!is(value, Value::Kind::Number)) return false;
  member = value.as_decimal();
  return true;
}

bool from_value(const ColumnInfo&, const Value& value, Date& member) {
  if (!is(value, Value::Kind::Date)) return false;
  member = value.as_date();
  return true;
}

bool from_value(const ColumnInfo&, const Value& value, bool& member) {
  if (!is(value, Value::Kind::Logical)) return false;
  member = value.as_bool();
  return true;
}

Sql name_list(const std::vector<ColumnInfo>& columns) {
  Sql list;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) list += Sql(", ");
    // Names are joined with ", ": c_vendedor and n_vendedor give "c_vendedor, n_vendedor".
    list += Sql("{}", Name(columns[i].name));
  }
  return list;
}

Result<std::vector<std::size_t>> positions(const RowSet& rows,
                                           const std::vector<ColumnInfo>& columns) {
  std::vector<std::size_t> at;
  for (const ColumnInfo& column : columns) {
    std::optional<std::size_t> position = rows.position(column.name);
    if (!position)
      return Error{kBadColumn, "Columna no encontrada en el resultado: " + column.name};
    at.push_back(*position);
  }
  return at;
}

Error wrong_kind(const ColumnInfo& column) {
  return Error{kBadColumn, "Columna de otro tipo en el resultado: " + column.name};
}

}  // namespace ventas::db::detail
