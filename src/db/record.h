// A table described once: each column's name, kind, width and the struct member
// it fills. The description writes the select list, the insert and the update
// of a record through Sql (values escaped by kind, names checked), and reads the
// rows of a query into records by column name.
//
//   const db::Table<Vendedor> kVendedor{"vendedor", {
//       db::column("c_vendedor", &Vendedor::codigo, 2),
//       db::column("n_vendedor", &Vendedor::nombre, 30),
//       db::column("comision", &Vendedor::comision, 5, 2),
//       db::yes_no_column("l_activo", &Vendedor::activo),
//   }};
//   db::Result<db::RowSet> rows = db::query(kVendedor.select(db::Sql(" order by n_vendedor")));
//   db::Result<std::vector<Vendedor>> vendedores = kVendedor.read(*rows);
//
// Texts are read padded (or cut) to their width in characters, as forms keep
// them, and written without the blanks at the right. A column missing from the
// result, or holding another kind of value, makes read() fail with kBadColumn:
// a description that does not match its query never reads as blank fields.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/date.h"
#include "base/decimal.h"
#include "db/query.h"
#include "db/result.h"
#include "db/sql.h"
#include "db/value.h"

namespace ventas::db {

enum class Kind {
  Text,     // std::string member, CHAR/VARCHAR/TEXT column
  Number,   // Decimal member, integer or DECIMAL column
  Date,     // Date member, DATE column (the empty date is NULL)
  Logical,  // bool member, TINYINT(1) column
  YesNo,    // std::string member "S" or "N", TINYINT(1) column: a flag a form edits as a letter
};

// A column without its struct: what a screen needs to lay out a list field.
struct ColumnInfo {
  std::string name;
  Kind kind = Kind::Text;
  int width = 0;  // characters of a text, digits of a number, 10 for a date, 1 for a flag
  int decimals = 0;
};

namespace detail {
// The conversions of one value, by the member's type; false when the value
// read is of another kind than the column's.
Value to_value(Kind kind, const std::string& member);
Value to_value(Kind kind, Decimal member);
Value to_value(Kind kind, Date member);
Value to_value(Kind kind, bool member);
bool from_value(const ColumnInfo& column, const Value& value, std::string& member);
bool from_value(const ColumnInfo& column, const Value& value, Decimal& member);
bool from_value(const ColumnInfo& column, const Value& value, Date& member);
bool from_value(const ColumnInfo& column, const Value& value, bool& member);

Sql name_list(const std::vector<ColumnInfo>& columns);
// The position in `rows` of each column, or the error naming the first one missing.
Result<std::vector<std::size_t>> positions(const RowSet& rows,
                                           const std::vector<ColumnInfo>& columns);
Error wrong_kind(const ColumnInfo& column);
}  // namespace detail

// One column and the member it fills; made by column() and yes_no_column(),
// which give it the kind its member's type asks for.
template <class T>
class ColumnOf {
 public:
  using Member = std::variant<std::string T::*, Decimal T::*, Date T::*, bool T::*>;
  ColumnOf(ColumnInfo info, Member member) : info_(std::move(info)), member_(member) {}

  const ColumnInfo& info() const { return info_; }
  Value value(const T& record) const {
    return std::visit([&](auto member) { return detail::to_value(info_.kind, record.*member); },
                      member_);
  }
  bool read(const Value& value, T& record) const {
    return std::visit([&](auto member) { return detail::from_value(info_, value, record.*member); },
                      member_);
  }

 private:
  ColumnInfo info_;
  Member member_;
};

// The kind follows the member's type; only a letter flag says so itself.
template <class T>
ColumnOf<T> column(std::string_view name, std::string T::*text, int width) {
  return {{std::string(name), Kind::Text, width, 0}, text};
}
template <class T>
ColumnOf<T> column(std::string_view name, Decimal T::*number, int digits, int decimals = 0) {
  return {{std::string(name), Kind::Number, digits, decimals}, number};
}
template <class T>
ColumnOf<T> column(std::string_view name, Date T::*date) {
  return {{std::string(name), Kind::Date, 10, 0}, date};
}
template <class T>
ColumnOf<T> column(std::string_view name, bool T::*flag) {
  return {{std::string(name), Kind::Logical, 1, 0}, flag};
}
template <class T>
ColumnOf<T> yes_no_column(std::string_view name, std::string T::*flag) {
  return {{std::string(name), Kind::YesNo, 1, 0}, flag};
}

template <class T>
class Table {
 public:
  // `name` is "table" (in the connection's database) or "database.table".
  Table(std::string name, std::vector<ColumnOf<T>> columns)
      : name_(std::move(name)), columns_(std::move(columns)) {
    for (const ColumnOf<T>& column : columns_) fields_.push_back(column.info());
  }

  const std::string& name() const { return name_; }
  // The same description on another table, e.g. a master table in the company's
  // source database.
  Table at(std::string name) const { return Table(std::move(name), columns_); }
  const std::vector<ColumnInfo>& fields() const { return fields_; }

  // "a, b, c"
  Sql select_list() const { return detail::name_list(fields_); }
  // "select a, b, c from t" followed by `rest` (" where ...", " order by ...").
  Sql select(const Sql& rest = Sql()) const {
    return Sql("select {} from {}", select_list(), QualifiedName(name_)) + rest;
  }
  // "insert into t (a, b, c) values (x, y, z)"
  Sql insert(const T& record) const {
    Sql values;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      if (i > 0) values += Sql(", ");
      values += Sql("{}", columns_[i].value(record));
    }
    return Sql("insert into {} ({}) values ({})", QualifiedName(name_), select_list(), values);
  }
  // "a=x, b=y, c=z"
  Sql assignments(const T& record) const {
    Sql list;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      if (i > 0) list += Sql(", ");
      list += Sql("{}={}", Name(fields_[i].name), columns_[i].value(record));
    }
    return list;
  }
  // "update t set a=x, b=y, c=z" followed by `where`.
  Sql update(const T& record, const Sql& where) const {
    return Sql("update {} set {}", QualifiedName(name_), assignments(record)) + where;
  }

  // Every row as a record, each column found by its name; members the table
  // does not describe keep their defaults.
  Result<std::vector<T>> read(const RowSet& rows) const {
    Result<std::vector<std::size_t>> at = detail::positions(rows, fields_);
    if (!at) return at.error();
    std::vector<T> records;
    records.reserve(rows.rows.size());
    for (const Row& row : rows.rows) {
      T record{};
      for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (!columns_[i].read(row[(*at)[i]], record)) return detail::wrong_kind(fields_[i]);
      }
      records.push_back(std::move(record));
    }
    return records;
  }

 private:
  std::string name_;
  std::vector<ColumnOf<T>> columns_;
  std::vector<ColumnInfo> fields_;
};

}  // namespace ventas::db
