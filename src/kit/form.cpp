/*
 * Implements the window form model: controls owned by a Form, their setters and user-input entry
 * points, a sortable and exportable grid, and the registries of open forms and of the window
 * backend. Setters store a value and call changed(), which reaches Form::notify and the view if
 * one is attached; user_set methods parse text, refuse it when it is invalid or the control is
 * disabled, then store it and run on_change. Form::run and show hand the form to the current
 * window backend, which reports back through opened and closed, keeping the list that open_window
 * searches.
 */
#include "kit/form.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "base/notify.h"
#include "base/picture.h"
#include "base/text.h"
#include "kit/console.h"

namespace ventas::kit {

namespace {

std::vector<Form*>& open_forms() {
  // The list only points at forms that are between opened() and closed() or destruction; it owns
  // none of them.
  static std::vector<Form*> forms;
  return forms;
}

WindowBackend*& current_backend() {
  static WindowBackend* backend = nullptr;
  return backend;
}

GridExporter& grid_exporter() {
  static GridExporter exporter;
  return exporter;
}

std::string lower_ascii(std::string_view text) {
  std::string lower(text);
  for (char& ch : lower)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return lower;
}

std::optional<bool> parse_logical(std::string_view text) {
  const std::string word = lower_ascii(trim(text));
  // Only ASCII letters are lowered, so "Sí" matches but "SÍ" does not; anything not listed is
  // neither true nor false.
  if (word == "si" || word == "sí" || word == "s" || word == "1" || word == "true") return true;
  if (word == "no" || word == "n" || word == "0" || word == "false") return false;
  return std::nullopt;
}

// The item with that caption, or the number of an item counting from 1.
int find_item(const std::vector<std::string>& items, std::string_view value) {
  // Captions are tried first, so an item captioned "2" wins over the second item.
  for (std::size_t i = 0; i < items.size(); ++i)
    if (trim(items[i]) == trim(value)) return static_cast<int>(i);
  std::optional<Decimal> number = Decimal::parse(value);
  // With three items, "2" gives index 1; "1.5" fails the whole-number test, and "0" or "4" fall
  // out of range, giving -1.
  if (number && *number >= 1 && *number <= static_cast<int>(items.size()) &&
      number->trunc(0) == *number)
    return static_cast<int>(number->to_int()) - 1;
  return -1;
}

// Values of different kinds sort by kind (empty cells first), then by value.
bool cell_less(const CellValue& a, const CellValue& b) {
  // Cells of different kinds order by their position in the CellValue variant; two empty cells
  // compare equal.
  if (a.index() != b.index()) return a.index() < b.index();
  return std::visit(
      [&b](const auto& left) -> bool {
        using T = std::decay_t<decltype(left)>;
        if constexpr (std::is_same_v<T, std::monostate>)
          return false;
        else
          return left < std::get<T>(b);
      },
      a);
}

// A number typed through a mask may carry separators, a sign and the mask's
// literals, never letters (the mask reader would skip them and take the rest).
std::optional<Decimal> read_number(std::string_view text, const std::string& picture) {
  for (char ch : text)
    if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) return std::nullopt;
  // Blank input reads as a default Decimal rather than failing.
  if (trim(text).empty()) return Decimal{};
  return picture.empty() ? Decimal::parse(text) : read_picture_number(text, picture);
}

std::optional<CellValue> read_cell(const CellValue& like, std::string_view text,
                                   const std::string& picture) {
  // The kind of the cell's current value decides how the text is read; a text cell, and an empty
  // one, take any text as a string.
  if (std::holds_alternative<Decimal>(like)) {
    std::optional<Decimal> number = read_number(text, picture);
    if (!number) return std::nullopt;
    return CellValue{*number};
  }
  if (std::holds_alternative<Date>(like)) {
    std::optional<Date> date = Date::parse_dmy(text);
    if (!date) return std::nullopt;
    return CellValue{*date};
  }
  if (std::holds_alternative<bool>(like)) {
    std::optional<bool> logical = parse_logical(text);
    if (!logical) return std::nullopt;
    return CellValue{*logical};
  }
  return CellValue{std::string(text)};
}

// The width of a text in the toolkit's default 9-point font, close enough to
// fit a column: about 7 pixels a character plus the cell's margins.
int text_pixels(std::string_view text) {
  // Code points are counted, not bytes: "Total" gives 7*5+12 = 47 pixels.
  return 7 * static_cast<int>(decode_utf8(text).size()) + 12;
}

}  // namespace

const MenuEntry* find_menu_entry(const MenuItems& menu, std::string_view caption) {
  for (const MenuEntry& entry : menu) {
    std::string_view shown = entry.caption;
    // A caption matches whole or up to its tab, so "Abrir\tCtrl+A" is found as "Abrir"; the search
    // is depth-first and returns the first hit.
    if (!entry.is_separator() &&
        (trim(shown) == trim(caption) || trim(shown.substr(0, shown.find('\t'))) == trim(caption)))
      return &entry;
    if (const MenuEntry* inner = find_menu_entry(entry.submenu, caption)) return inner;
  }
  return nullptr;
}

// ---- Controls ----

Control::Control(Form& form, std::string name, ControlKind kind)
    : form_(form), name_(std::move(name)), kind_(kind) {}

// Every setter funnels here, so the attached view hears of each change.
void Control::changed() {
  form_.notify(this);
}

void Label::set_caption(std::string_view caption) {
  caption_ = caption;
  changed();
}

void TextBox::set_value(std::string_view value) {
  value_ = value;
  changed();
}

Decimal TextBox::number() const {
  std::optional<Decimal> number =
      picture.empty() ? Decimal::parse(value_) : read_picture_number(value_, picture);
  return number.value_or(Decimal{});
}

void TextBox::set_number(Decimal value) {
  // The formatted text is trimmed so the box holds no mask padding.
  set_value(picture.empty() ? value.str() : std::string(trim(format_picture(value, picture))));
}

std::string TextBox::text() const {
  return value_;
}

bool TextBox::user_set(std::string_view value) {
  std::u32string chars = decode_utf8(value);
  // Truncation counts code points: with max_length 3, "ñandú" becomes "ñan".
  if (max_length > 0 && static_cast<int>(chars.size()) > max_length) chars.resize(max_length);
  std::string typed = encode_utf8(chars);
  // The numeric check runs on the truncated text; a refused value leaves the box and on_change
  // untouched.
  if (numeric && !read_number(typed, picture)) return false;
  if (read_only || !enabled) return false;
  set_value(typed);
  if (on_change) on_change();
  return true;
}

void ComboBox::set_items(std::vector<std::string> items) {
  items_ = std::move(items);
  // New items always clear the selection.
  selected_ = -1;
  changed();
}

void ComboBox::select(int index) {
  // An out-of-range index means no selection (-1) rather than an error.
  selected_ = index >= 0 && index < static_cast<int>(items_.size()) ? index : -1;
  changed();
}

std::string ComboBox::text() const {
  return selected_ < 0 ? "" : items_[selected_];
}

bool ComboBox::user_set(std::string_view value) {
  int index = find_item(items_, value);
  // find_item accepts either a caption or a number counting from 1.
  if (index < 0 || !enabled) return false;
  select(index);
  if (on_change) on_change();
  return true;
}

void CheckBox::set_checked(bool checked) {
  checked_ = checked;
  changed();
}

bool CheckBox::user_set(std::string_view value) {
  std::optional<bool> checked = parse_logical(value);
  if (!checked || !enabled) return false;
  set_checked(*checked);
  if (on_change) on_change();
  return true;
}

void RadioGroup::select(int index) {
  selected_ = index >= 0 && index < static_cast<int>(items.size()) ? index : -1;
  changed();
}

std::string RadioGroup::text() const {
  return selected_ < 0 ? "" : items[selected_];
}

bool RadioGroup::user_set(std::string_view value) {
  int index = find_item(items, value);
  if (index < 0 || !enabled) return false;
  select(index);
  if (on_change) on_change();
  return true;
}

void DatePicker::set_value(Date value) {
  value_ = value;
  changed();
}

bool DatePicker::user_set(std::string_view value) {
  std::optional<Date> date = Date::parse_dmy(value);
  if (!date || !enabled) return false;
  set_value(*date);
  if (on_change) on_change();
  return true;
}

void EditBox::set_value(std::string_view value) {
  value_ = value;
  changed();
}

bool EditBox::user_set(std::string_view value) {
  if (read_only || !enabled) return false;
  set_value(value);
  if (on_change) on_change();
  return true;
}

void Button::click() {
  // Clicking a hidden or disabled button does nothing.
  if (visible && enabled && on_click) on_click();
}

void Tabs::select(int page) {
  // Reselecting the current page runs neither changed() nor on_change.
  if (page < 0 || page >= static_cast<int>(pages.size()) || page == current_) return;
  current_ = page;
  changed();
  if (on_change) on_change();
}

std::string Tabs::text() const {
  return current_ < static_cast<int>(pages.size()) ? pages[current_] : "";
}

bool Tabs::user_set(std::string_view value) {
  int page = find_item(pages, value);
  if (page < 0) return false;
  select(page);
  return true;
}

// ---- Grid ----

void Grid::set_column_width(int col, int width) {
  // at() throws for a bad column; a negative width becomes 0.
  columns.at(col).width = std::max(width, 0);
  changed();
}

void Grid::fit_columns() {
  for (int col = 0; col < column_count(); ++col) {
    // Hidden columns keep whatever width they had.
    if (column_hidden(col)) continue;
    int width = text_pixels(columns[col].header);
    for (int row = 0; row < row_count(); ++row)
      width = std::max(width, text_pixels(cell_text(row, col)));
    columns[col].width = width;
  }
  changed();
}

int Grid::add_row(std::vector<CellValue> values) {
  // The row is padded to the column count so every column has a cell; values past the last column
  // are kept too.
  std::vector<GridCell> row(std::max(values.size(), columns.size()));
  for (std::size_t i = 0; i < values.size(); ++i) row[i].value = std::move(values[i]);
  rows_.push_back(std::move(row));
  changed();
  return row_count() - 1;
}

void Grid::remove_row(int row) {
  rows_.erase(rows_.begin() + row);
  // Only a selection past the new end is pulled back: selected row 4 of five becomes 3 after any
  // removal.
  if (selected_ >= row_count()) selected_ = row_count() - 1;
  changed();
}

void Grid::clear() {
  rows_.clear();
  selected_ = -1;
  changed();
}

const GridCell& Grid::cell(int row, int col) const {
  // A row shorter than the column reads as one shared empty cell; a bad row throws from at().
  static const GridCell kEmpty;
  const std::vector<GridCell>& cells = rows_.at(row);
  return col >= 0 && col < static_cast<int>(cells.size()) ? cells[col] : kEmpty;
}

void Grid::set_value(int row, int col, CellValue value) {
  std::vector<GridCell>& cells = rows_.at(row);
  // The row grows to reach the column, so cells can be set past its current length.
  if (col >= static_cast<int>(cells.size())) cells.resize(col + 1);
  cells[col].value = std::move(value);
  changed();
}

void Grid::set_cell_colours(int row, int col, std::optional<Rgb> foreground,
                            std::optional<Rgb> background) {
  std::vector<GridCell>& cells = rows_.at(row);
  if (col >= static_cast<int>(cells.size())) cells.resize(col + 1);
  cells[col].foreground = foreground;
  cells[col].background = background;
  changed();
}

void Grid::set_row_colours(int row, std::optional<Rgb> foreground, std::optional<Rgb> background) {
  std::vector<GridCell>& cells = rows_.at(row);
  // Row colours cover at least every declared column, even cells never set.
  cells.resize(std::max(cells.size(), columns.size()));
  for (GridCell& cell : cells) {
    cell.foreground = foreground;
    cell.background = background;
  }
  changed();
}

std::string Grid::cell_text(int row, int col) const {
  const CellValue& shown = value(row, col);
  if (const auto* text = std::get_if<std::string>(&shown)) return *text;
  if (const auto* number = std::get_if<Decimal>(&shown)) {
    // A column past the declared ones has no picture and shows the plain number.
    const std::string& picture = col < column_count() ? columns[col].picture : std::string();
    return picture.empty() ? number->str() : std::string(trim(format_picture(*number, picture)));
  }
  if (const auto* date = std::get_if<Date>(&shown)) return date->empty() ? "" : date->dmy();
  // Logical cells show as "SI" or "NO".
  if (const auto* logical = std::get_if<bool>(&shown)) return *logical ? "SI" : "NO";
  return "";
}

void Grid::select_row(int row) {
  // -1 clears the selection; selecting the current row fires no callback.
  if (row < -1 || row >= row_count() || row == selected_) return;
  selected_ = row;
  changed();
  if (on_row_change) on_row_change(row);
}

void Grid::double_click(int row) {
  select_row(row);
  // on_double_click runs even when the row was already selected or could not be selected.
  if (on_double_click) on_double_click();
}

bool Grid::edit_cell(int row, int col, std::string_view text) {
  if (row < 0 || row >= row_count() || col < 0 || col >= column_count()) return false;
  if (!columns[col].editable || !enabled) return false;
  std::optional<CellValue> typed = read_cell(value(row, col), text, columns[col].picture);
  if (!typed) return false;
  // The validator sees the parsed value before it is stored; a refusal leaves the cell as it was.
  if (validate_edit && !validate_edit(row, col, *typed)) return false;
  set_value(row, col, std::move(*typed));
  if (on_cell_edited) on_cell_edited(row, col);
  return true;
}

void Grid::click_header(int col) {
  if (col < 0 || col >= column_count()) return;
  // A header handler replaces the built-in sort entirely.
  if (on_header_click) {
    on_header_click(col);
    return;
  }
  // The first click on a column sorts ascending; clicking it again while ascending sorts
  // descending, and the next click goes back to ascending.
  if (sort_on_header_click) sort_by(col, !(sort_column_ == col && sort_ascending_));
}

void Grid::sort_by(int col, bool ascending) {
  std::vector<int> order(row_count());
  std::iota(order.begin(), order.end(), 0);
  // A stable sort keeps equal rows in their old order in both directions.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return ascending ? cell_less(value(a, col), value(b, col))
                     : cell_less(value(b, col), value(a, col));
  });
  std::vector<std::vector<GridCell>> sorted;
  sorted.reserve(rows_.size());
  int selected = -1;
  for (int position = 0; position < row_count(); ++position) {
    // The selection follows its row to the row's new position.
    if (order[position] == selected_) selected = position;
    sorted.push_back(std::move(rows_[order[position]]));
  }
  rows_ = std::move(sorted);
  selected_ = selected;
  sort_column_ = col;
  sort_ascending_ = ascending;
  changed();
  if (on_sorted) on_sorted();
}

bool Grid::export_rows(GridExport format, std::string_view title) const {
  // With no exporter installed the user gets an error notice and the call returns false.
  if (!grid_exporter()) {
    notify::error("Exportación a planilla no disponible");
    return false;
  }
  return grid_exporter()(*this, format, title);
}

std::string Grid::text() const {
  if (selected_ < 0) return "";
  std::string joined;
  for (int col = 0; col < column_count(); ++col) {
    if (column_hidden(col)) continue;
    if (!joined.empty()) joined += " | ";
    joined += cell_text(selected_, col);
  }
  return joined;
}

GridExporter install_grid_exporter(GridExporter exporter) {
  // The swap hands back the previous exporter so a caller can reinstall it later.
  std::swap(grid_exporter(), exporter);
  return exporter;
}

// ---- Form ----

Form::Form(std::string name, std::string title, int width, int height)
    : size{width, height}, name_(std::move(name)), title_(std::move(title)) {}

Form::~Form() {
  // A destroyed form leaves the open list even when closed() never ran.
  std::erase(open_forms(), this);
}

void Form::set_title(std::string_view title) {
  title_ = title;
  // A null control tells the view that the form itself changed.
  notify(nullptr);
}

void Form::adopt(std::unique_ptr<Control> control) {
  // Control names must be unique within a form; a repeat throws and the control is not added.
  if (find(control->name()))
    throw std::invalid_argument("control repetido en " + name_ + ": " + control->name());
  controls_.push_back(std::move(control));
}

Control* Form::find(std::string_view name) const {
  for (const auto& control : controls_)
    if (control->name() == name) return control.get();
  return nullptr;
}

void Form::missing(std::string_view name) const {
  throw std::out_of_range("la ventana " + name_ + " no tiene el control " + std::string(name));
}

void Form::focus(std::string_view name) {
  focused_ = name;
  notify(nullptr);
}

FormTimer& Form::add_timer(std::string name, Clock::Duration interval, Action on_tick) {
  timers_.push_back(FormTimer{std::move(name), interval, std::move(on_tick), true});
  return timers_.back();
}

void Form::run() {
  // Running or showing an open form does nothing; clearing close_requested_ keeps an earlier
  // close() from ending the new run.
  if (open_) return;
  close_requested_ = false;
  window_backend().run_modal(*this);
}

void Form::show() {
  if (open_) return;
  close_requested_ = false;
  window_backend().show(*this);
}

void Form::close() {
  close_requested_ = true;
  // Without a view, close() only records the request.
  if (view_) view_->close();
}

void Form::opened() {
  open_ = true;
  open_forms().push_back(this);
  if (on_open) on_open();
}

void Form::closed() {
  // A second closed() does nothing, so on_close runs once per opening.
  if (!open_) return;
  open_ = false;
  std::erase(open_forms(), this);
  if (on_close) on_close();
}

void Form::notify(const Control* control) {
  if (view_) view_->update(control);
}

bool Form::press_key(Key key) {
  // Keys go first to the focused control's bindings, then to the form's, to Alt accelerators, Esc,
  // Enter and finally console hot keys.
  if (Control* control = find(focused_)) {
    auto action = control->keys.find(key);
    if (action != control->keys.end() && action->second) {
      action->second();
      return true;
    }
  }
  if (auto action = keys.find(key); action != keys.end() && action->second) {
    action->second();
    return true;
  }
  // Alt+letter matches a button accelerator without regard to ASCII case; the first button in
  // adoption order wins, and the key counts as used even if the button ignores the click.
  if (key.modifiers() == Key::kAlt && key.base().is_char())
    for (const auto& control : controls_)
      if (auto* button = dynamic_cast<Button*>(control.get());
          button && button->accelerator &&
          lower_ascii(encode_utf8(std::u32string(1, *button->accelerator))) ==
              lower_ascii(encode_utf8(std::u32string(1, key.base().ch())))) {
        button->click();
        return true;
      }
  if (key == Key::Esc && flags.esc_closes) {
    close();
    return true;
  }
  if (key == Key::Enter && press_enter()) return true;
  // Console hot keys are the last resort, and only when a console is current.
  return has_console() && console().hot_keys().dispatch(key);
}

bool Form::press_enter() {
  Control* control = find(focused_);
  // Enter goes to the focused box's on_enter, else the focused button, else the first default
  // button in adoption order.
  if (auto* box = dynamic_cast<TextBox*>(control); box && box->on_enter) {
    box->on_enter();
    return true;
  }
  if (auto* button = dynamic_cast<Button*>(control)) {
    button->click();
    return true;
  }
  for (const auto& candidate : controls_)
    if (auto* button = dynamic_cast<Button*>(candidate.get()); button && button->is_default) {
      button->click();
      return true;
    }
  return false;
}

bool is_window_open(std::string_view name) {
  return open_window(name) != nullptr;
}

Form* open_window(std::string_view name) {
  // The first open form with that name is returned.
  for (Form* form : open_forms())
    if (form->name() == name) return form;
  return nullptr;
}

WindowBackend& window_backend() {
  if (!current_backend()) throw std::logic_error("no hay backend de ventanas");
  return *current_backend();
}

bool has_window_backend() {
  return current_backend() != nullptr;
}

WindowScope::WindowScope(WindowBackend& backend) : previous_(current_backend()) {
  // Like ConsoleScope, nested scopes restore correctly when they end in reverse order.
  current_backend() = &backend;
}

WindowScope::~WindowScope() {
  current_backend() = previous_;
}

}  // namespace ventas::kit
