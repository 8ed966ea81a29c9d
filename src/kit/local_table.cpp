/*
 * Keeps an in-memory table of rows with a record cursor. Records are numbered from 1 and never
 * move. remove only marks a record deleted, and zap empties the table. Each order keeps one string
 * key per record, a list of record numbers sorted by key, and a pending list of appended records.
 * Before any binary search, settle merges the pending list into the sorted list. Navigation moves
 * along the active order's sequence, or along record numbers when the order is 0, and skips
 * deleted and filtered records. recno_ is 0 at the end, and at_end_ and bof_ report where the
 * cursor is.
 */
#include "kit/local_table.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "kit/screen.h"

namespace ventas::kit {

namespace {

// Compares names ignoring ASCII case and requires equal lengths, so "Name" matches "NAME" but not
// "NAMES".
bool same_name(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) ==
           std::toupper(static_cast<unsigned char>(y));
  });
}

// A blank row fixes each field's variant type, and check_field_value compares against it. A blank
// text is padded to the field's full width.
Value blank_value(const Field& field) {
  switch (field.type) {
    case FieldType::Text:
      return std::string(static_cast<std::size_t>(field.width), ' ');
    case FieldType::Number:
      return Decimal{};
    case FieldType::Date:
      return Date{};
    case FieldType::Logical:
      return false;
  }
  return false;
}

// Texts keep their declared width, as the columns of the server rows they copy.
std::string fitted(const std::string& text, int width) {
  // Width counts code points, not bytes. For example, with width 5, "abc" becomes "abc  " and
  // "abcdefg" becomes "abcde", even when the text holds multibyte letters.
  std::u32string chars = decode_utf8(text);
  chars.resize(static_cast<std::size_t>(width), U' ');
  return encode_utf8(chars);
}

}  // namespace

// --- Row ---

const Value& Row::value(std::string_view field) const {
  // An unknown field name throws from field_index. A Row at the end (record 0) reads the blank
  // row.
  return table_->value(recno_, table_->field_index(field));
}

const std::string& Row::text(std::string_view field) const {
  // Each typed getter throws std::bad_variant_access if the field holds another type.
  return std::get<std::string>(value(field));
}

Decimal Row::number(std::string_view field) const {
  return std::get<Decimal>(value(field));
}

Date Row::date(std::string_view field) const {
  return std::get<Date>(value(field));
}

bool Row::logical(std::string_view field) const {
  return std::get<bool>(value(field));
}

// --- Table and rows ---

LocalTable::LocalTable(std::string alias, std::vector<Field> fields)
    : alias_(std::move(alias)), fields_(std::move(fields)) {
  for (const Field& field : fields_) blank_row_.push_back(blank_value(field));
}

std::size_t LocalTable::field_index(std::string_view name) const {
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (same_name(fields_[i].name, name)) return i;
  throw std::out_of_range("campo inexistente en " + alias_ + ": " + std::string(name));
}

// zap runs while the orders still exist so their lists are emptied. Afterwards the table has no
// order (0) and no filter.
void LocalTable::close() {
  zap();
  orders_.clear();
  order_ = 0;
  filter_ = nullptr;
  open_ = false;
}

// The variant index must match the field's blank. For example, a Decimal given to a Logical field
// throws, and a text is fitted to its width.
void LocalTable::check_field_value(std::size_t field, Value& value) const {
  if (value.index() != blank_row_[field].index())
    throw std::invalid_argument("tipo de dato erróneo para " + fields_[field].name);
  if (auto* text = std::get_if<std::string>(&value)) *text = fitted(*text, fields_[field].width);
}

// Missing trailing values are filled from the blank row. Each order gets the new key at once, but
// the record only joins the pending list, so a burst of appends is sorted later in one pass.
RecNo LocalTable::append(std::vector<Value> values) {
  if (values.size() > fields_.size())
    throw std::invalid_argument("demasiados valores para " + alias_);
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (i < values.size())
      check_field_value(i, values[i]);
    else
      values.push_back(blank_row_[i]);
  }
  rows_.push_back(std::move(values));
  deleted_.push_back(false);
  recno_ = lastrec();
  at_end_ = bof_ = false;
  for (Order& order : orders_) {
    order.keys.push_back(order.key(Row(*this, recno_)));
    order.pending.push_back(recno_);
  }
  return recno_;
}

void LocalTable::replace(std::string_view field, Value value) {
  // Every order removes the record under its old key before the value changes. The lookup in
  // unindex_row depends on the key still stored for the record.
  if (at_end_) throw std::logic_error("replace at the end of " + alias_);
  const std::size_t index = field_index(field);
  check_field_value(index, value);
  for (Order& order : orders_) unindex_row(order, recno_);
  rows_[recno_ - 1][index] = std::move(value);
  for (Order& order : orders_) index_row(order, recno_);
}

void LocalTable::remove() {
  if (at_end_) return;
  // The position must be read before unindex_row, because after that the record is no longer in
  // the sorted list.
  const std::size_t position = position_of(recno_);
  for (Order& order : orders_) unindex_row(order, recno_);
  deleted_[recno_ - 1] = true;
  // The list stays where it was: on the row that followed, or the one before the last.
  land_forward(order_ == 0 ? position + 1 : position);
  // Deleting the last visible record moves back to the record before it, so the cursor stays at
  // the end only when nothing visible is left.
  if (at_end_ && position > 0) land_backward(position - 1);
}

void LocalTable::zap() {
  rows_.clear();
  deleted_.clear();
  for (Order& order : orders_) order.keys.clear(), order.sorted.clear(), order.pending.clear();
  set_end();
}

bool LocalTable::deleted(RecNo recno) const {
  // Record 0 and record numbers past the last one count as deleted, so go_to moves to the end for
  // them.
  return recno == 0 || recno > lastrec() || deleted_[recno - 1];
}

const Value& LocalTable::value(RecNo recno, std::size_t field) const {
  if (recno == 0 || recno > lastrec()) return blank_row_.at(field);
  return rows_[recno - 1].at(field);
}

// --- Orders ---

bool LocalTable::key_less(const Order& order, RecNo a, RecNo b) const {
  const std::string& ka = order.keys[a - 1];
  const std::string& kb = order.keys[b - 1];
  // The record number breaks ties between equal keys, so the order is strict. That lets
  // lower_bound find the exact record among duplicates.
  return ka < kb || (ka == kb && a < b);
}

// Rows appended in a burst are sorted once and merged, so loading a list of
// thousands of rows costs one sort instead of an insertion per row.
void LocalTable::settle(Order& order) const {
  // The pending list is sorted on its own and then merged after the records already sorted. This
  // costs one sort per burst.
  if (order.pending.empty()) return;
  auto less = [&](RecNo a, RecNo b) { return key_less(order, a, b); };
  std::sort(order.pending.begin(), order.pending.end(), less);
  const auto middle = static_cast<std::ptrdiff_t>(order.sorted.size());
  order.sorted.insert(order.sorted.end(), order.pending.begin(), order.pending.end());
  order.pending.clear();
  std::inplace_merge(order.sorted.begin(), order.sorted.begin() + middle, order.sorted.end(), less);
}

void LocalTable::settle_all() const {
  for (Order& order : orders_) settle(order);
}

void LocalTable::index_row(Order& order, RecNo recno) {
  // Settling first makes the sorted list complete before the binary search. Without it, a record
  // still pending would also be inserted here and appear twice.
  settle(order);
  order.keys[recno - 1] = order.key(Row(*this, recno));
  auto at = std::upper_bound(order.sorted.begin(), order.sorted.end(), recno,
                             [&](RecNo a, RecNo b) { return key_less(order, a, b); });
  order.sorted.insert(at, recno);
}

void LocalTable::unindex_row(Order& order, RecNo recno) {
  settle(order);
  auto at = std::lower_bound(order.sorted.begin(), order.sorted.end(), recno,
                             [&](RecNo a, RecNo b) { return key_less(order, a, b); });
  // A record that is not in the list is left alone. A deleted record was already removed from the
  // list.
  if (at != order.sorted.end() && *at == recno) order.sorted.erase(at);
}

int LocalTable::add_order(KeyFunction key) {
  // Keys are built for every record so keys[recno - 1] works for all records. Only records that
  // are not deleted go to pending.
  Order order{std::move(key), {}, {}, {}};
  order.keys.reserve(rows_.size());
  for (RecNo recno = 1; recno <= lastrec(); ++recno) {
    order.keys.push_back(order.key(Row(*this, recno)));
    if (!deleted_[recno - 1]) order.pending.push_back(recno);
  }
  orders_.push_back(std::move(order));
  // Orders are numbered from 1, and 0 in set_order means record-number sequence.
  return static_cast<int>(orders_.size());
}

void LocalTable::set_order(int order) {
  if (order < 0 || order > static_cast<int>(orders_.size()))
    throw std::out_of_range("orden inexistente en " + alias_);
  order_ = order;
}

LocalTable::Order* LocalTable::active() {
  if (order_ == 0) return nullptr;
  Order& order = orders_[static_cast<std::size_t>(order_ - 1)];
  settle(order);
  return &order;
}

// --- Navigation over the active order's sequence of records ---

std::size_t LocalTable::sequence_size() const {
  // With order 0 the sequence includes deleted records. visible filters them out during the walk.
  if (order_ == 0) return rows_.size();
  settle_all();
  return orders_[static_cast<std::size_t>(order_ - 1)].sorted.size();
}

RecNo LocalTable::sequence_at(std::size_t position) const {
  if (order_ == 0) return static_cast<RecNo>(position + 1);
  return orders_[static_cast<std::size_t>(order_ - 1)].sorted[position];
}

std::size_t LocalTable::position_of(RecNo recno) const {
  // This lookup requires the record to be in the active order's sorted list under its current key.
  if (order_ == 0) return recno - 1;
  settle_all();
  const Order& order = orders_[static_cast<std::size_t>(order_ - 1)];
  auto at = std::lower_bound(order.sorted.begin(), order.sorted.end(), recno,
                             [&](RecNo a, RecNo b) { return key_less(order, a, b); });
  return static_cast<std::size_t>(at - order.sorted.begin());
}

bool LocalTable::visible(RecNo recno) const {
  return !deleted_[recno - 1] && (!filter_ || filter_(Row(*this, recno)));
}

void LocalTable::set_filter(Filter filter) {
  filter_ = std::move(filter);
}

void LocalTable::set_end() {
  at_end_ = true;
  bof_ = false;
  recno_ = 0;
}

// Finds the first visible record at or after position, or goes to the end if there is none.
void LocalTable::land_forward(std::size_t position) {
  const std::size_t size = sequence_size();
  for (; position < size; ++position) {
    const RecNo recno = sequence_at(position);
    if (visible(recno)) {
      recno_ = recno;
      at_end_ = bof_ = false;
      return;
    }
  }
  set_end();
}

void LocalTable::land_backward(std::size_t position) {
  const std::size_t size = sequence_size();
  if (size == 0) return set_end();
  // The start is clamped to the last position. For example, with size 5 and position 5, the first
  // record checked is at 4.
  for (std::size_t p = std::min(position, size - 1) + 1; p-- > 0;) {
    const RecNo recno = sequence_at(p);
    if (visible(recno)) {
      recno_ = recno;
      at_end_ = bof_ = false;
      return;
    }
  }
  set_end();
}

void LocalTable::go_top() {
  land_forward(0);
}

void LocalTable::go_bottom() {
  land_backward(sequence_size());
}

void LocalTable::go_to(RecNo recno) {
  if (deleted(recno)) return set_end();
  recno_ = recno;
  at_end_ = bof_ = false;
}

// Returns how many visible records were passed, signed like rows. For example, skip(3) with only
// two visible records ahead returns 2 and leaves the cursor at the end.
long LocalTable::skip(long rows) {
  bof_ = false;
  if (rows > 0) return skip_forward(rows);
  if (rows < 0) return -skip_backward(-rows);
  return 0;
}

long LocalTable::skip_forward(long rows) {
  if (at_end_) return 0;
  const std::size_t size = sequence_size();
  std::size_t position = position_of(recno_);
  long moved = 0;
  while (moved < rows) {
    if (++position >= size) return set_end(), moved;
    if (!visible(sequence_at(position))) continue;
    recno_ = sequence_at(position);
    ++moved;
  }
  return moved;
}

// From the end of the table one step back is the last record; before the first
// one the table stays where it is and says so with bof().
long LocalTable::skip_backward(long rows) {
  // From the end, the position is the sequence size, so the first step back lands on the last
  // position.
  std::size_t position = at_end_ ? sequence_size() : position_of(recno_);
  long moved = 0;
  while (moved < rows) {
    if (position == 0) return bof_ = true, moved;
    if (!visible(sequence_at(--position))) continue;
    recno_ = sequence_at(position);
    at_end_ = false;
    ++moved;
  }
  return moved;
}

bool LocalTable::seek(std::string_view key, Seek mode) {
  Order* order = active();
  if (order == nullptr) throw std::logic_error("seek sin orden en " + alias_);
  // Searches by key text only. For example, with keys "AB" and "AC", seeking "A" lands on "AB",
  // which a prefix match accepts. If that record is not visible, land_forward moves on to later
  // records.
  auto at = std::lower_bound(
      order->sorted.begin(), order->sorted.end(), key,
      [&](RecNo recno, std::string_view wanted) { return order->keys[recno - 1] < wanted; });
  land_forward(static_cast<std::size_t>(at - order->sorted.begin()));
  if (at_end_) return false;
  const std::string& found = order->keys[recno_ - 1];
  const bool matches = mode == Seek::Exact ? found == key : found.starts_with(key);
  // A soft seek stays on the next record even when the key does not match, and returns false.
  // Exact and prefix seeks go to the end instead.
  if (!matches && mode != Seek::Soft) set_end();
  return matches;
}

std::size_t LocalTable::count() const {
  std::size_t visible_rows = 0;
  // Counts records that are not deleted and pass the filter, whatever order is active, by scanning
  // every record number.
  for (RecNo recno = 1; recno <= lastrec(); ++recno) visible_rows += visible(recno) ? 1 : 0;
  return visible_rows;
}

}  // namespace ventas::kit
