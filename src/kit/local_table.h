// A screen's private work table: the rows a console list or report copies from
// the server, with typed columns, record numbers, orders on key expressions,
// seek and filtered navigation.
//
// The rows live in memory. Nothing but the screen that created the table ever
// reads it, so there is no file to create, index or delete: the table goes away
// with the screen.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/date.h"
#include "base/decimal.h"

namespace ventas::kit {

enum class FieldType { Text, Number, Date, Logical };

struct Field {
  std::string name;  // compared without regard to case, as work areas always did
  FieldType type = FieldType::Text;
  int width = 10;  // texts are kept padded with blanks to this many characters
  int decimals = 0;
};

using Value = std::variant<std::string, Decimal, Date, bool>;
// Record numbers count from 1 in the order rows were appended.
using RecNo = std::uint32_t;

class LocalTable;

// One row seen from a key expression, a filter or a line of a list.
class Row {
 public:
  Row(const LocalTable& table, RecNo recno) : table_(&table), recno_(recno) {}
  RecNo recno() const { return recno_; }
  const Value& value(std::string_view field) const;
  const std::string& text(std::string_view field) const;
  Decimal number(std::string_view field) const;
  Date date(std::string_view field) const;
  bool logical(std::string_view field) const;

 private:
  const LocalTable* table_;
  RecNo recno_;
};

// How seek() matches the key it is given against the keys of the active order.
enum class Seek {
  Prefix,  // the first key that begins with the text; end of table when none does
  Exact,   // the first key equal to the text; end of table when none is
  Soft,    // the first key not below the text (found when it begins with it)
};

class LocalTable {
 public:
  using KeyFunction = std::function<std::string(const Row&)>;
  using Filter = std::function<bool(const Row&)>;

  LocalTable(std::string alias, std::vector<Field> fields);

  const std::string& alias() const { return alias_; }
  const std::vector<Field>& fields() const { return fields_; }
  // Throws std::out_of_range for a field the table does not have (a typo in code).
  std::size_t field_index(std::string_view name) const;

  // A closed table keeps its alias so lock routines can name it; its rows are gone.
  bool is_open() const { return open_; }
  void close();

  // --- Rows ---
  // Appends a row (values in field order; missing ones blank) and makes it current.
  RecNo append(std::vector<Value> values = {});
  RecNo append_blank() { return append(); }
  // Changes a field of the current record; the orders follow the new key.
  void replace(std::string_view field, Value value);
  // Removes the current record from every order; its number is never reused.
  void remove();
  // Empties the table (ZAP) and leaves it at the end.
  void zap();
  // Number of records appended (deleted ones included), as record numbers go.
  RecNo lastrec() const { return static_cast<RecNo>(rows_.size()); }
  bool deleted(RecNo recno) const;

  // Fields of the current record; blank values at the end of the table.
  Row current() const { return Row(*this, eof() ? 0 : recno_); }
  const std::string& text(std::string_view field) const { return current().text(field); }
  Decimal number(std::string_view field) const { return current().number(field); }
  Date date(std::string_view field) const { return current().date(field); }
  bool logical(std::string_view field) const { return current().logical(field); }
  const Value& value(RecNo recno, std::size_t field) const;

  // --- Orders ---
  // Adds an order on a key expression and returns its number (from 1). Keys are
  // compared as byte strings, so numbers go in as zero-padded text.
  int add_order(KeyFunction key);
  // 0 is record-number order. The current record stays current.
  void set_order(int order);
  int order() const { return order_; }

  // --- Navigation (always through the filter and the active order) ---
  void set_filter(Filter filter);
  void clear_filter() { set_filter(nullptr); }
  void go_top();
  void go_bottom();
  // Moves up to `rows` visible records (backwards when negative); returns how many
  // were actually passed. Passing the last record leaves the table at the end;
  // trying to pass the first stays on it and sets bof().
  long skip(long rows = 1);
  // Makes a record current (the end of the table when it does not exist).
  void go_to(RecNo recno);
  bool seek(std::string_view key, Seek mode = Seek::Prefix);
  bool eof() const { return at_end_; }
  bool bof() const { return bof_; }
  // Current record number; lastrec() + 1 at the end of the table.
  RecNo recno() const { return at_end_ ? lastrec() + 1 : recno_; }
  // Records that pass the filter (counted, so only for status lines and tests).
  std::size_t count() const;

 private:
  struct Order {
    KeyFunction key;
    std::vector<std::string> keys;  // by record number - 1
    std::vector<RecNo> sorted;      // by (key, record number)
    std::vector<RecNo> pending;     // appended since the last sort
  };

  bool visible(RecNo recno) const;
  std::size_t sequence_size() const;
  RecNo sequence_at(std::size_t position) const;
  std::size_t position_of(RecNo recno) const;
  Order* active();
  void settle(Order& order) const;
  void settle_all() const;
  void index_row(Order& order, RecNo recno);
  void unindex_row(Order& order, RecNo recno);
  bool key_less(const Order& order, RecNo a, RecNo b) const;
  // Lands on the first visible record at or after / before a sequence position.
  void land_forward(std::size_t position);
  void land_backward(std::size_t position);
  long skip_forward(long rows);
  long skip_backward(long rows);
  void set_end();
  void check_field_value(std::size_t field, Value& value) const;

  std::string alias_;
  std::vector<Field> fields_;
  std::vector<std::vector<Value>> rows_;
  std::vector<bool> deleted_;
  mutable std::vector<Order> orders_;
  Filter filter_;
  int order_ = 0;
  RecNo recno_ = 0;
  bool at_end_ = true;
  bool bof_ = false;
  bool open_ = true;
  std::vector<Value> blank_row_;
};

}  // namespace ventas::kit
