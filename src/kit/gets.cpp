/*
 * Reads values into bound variables through masked fields on the console screen. A Gets holds
 * GetField entries (label, position, a pointer to a string, Decimal, Date or int, a picture,
 * colours and optional checks). read() shows every field, then walks the enterable ones, handing
 * each to edit(), which builds a FieldEditor over a buffer laid out by the mask, feeds it keys
 * through apply_key, and on leaving stores the buffer into the variable, runs the valid check and
 * reloads. Esc puts back the value the field had on entry. Insert mode, confirm-on-exit and the
 * active field's name live in the console state, shared with other code.
 */
#include "kit/gets.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "base/picture.h"
#include "kit/console.h"
#include "kit/screen.h"

namespace ventas::kit {

namespace {

// The name of the field being edited, put back when it is left (a check may run
// a READ of its own).
class ActiveField {
 public:
  // std::exchange stores the new name and returns the old one, which the destructor writes back,
  // so a READ started from inside a check restores the outer field's name when it ends.
  explicit ActiveField(const std::string& name)
      : previous_(std::exchange(console().state().active_field, name)) {}
  ~ActiveField() { console().state().active_field = previous_; }
  ActiveField(const ActiveField&) = delete;
  ActiveField& operator=(const ActiveField&) = delete;

 private:
  std::string previous_;
};

// What a field's variable held, to undo an abandoned edit and to tell a change.
using Snapshot = std::variant<std::string, Decimal, Date, int>;

// The copy lands in the variant alternative matching the pointer's target type, so each of the
// four binding kinds keeps its own type.
Snapshot snapshot(const GetField::Binding& variable) {
  return std::visit([](auto* target) -> Snapshot { return *target; }, variable);
}

// The snapshot must come from the same binding: std::get throws std::bad_variant_access when its
// alternative differs from the pointer's target type.
void put_back(const GetField::Binding& variable, const Snapshot& value) {
  std::visit([&](auto* target) { *target = std::get<std::decay_t<decltype(*target)>>(value); },
             variable);
}

// Lowercase ASCII and Latin-1 à..þ move up by 32 to their capitals, e.g. é (0xE9) becomes É
// (0xC9); 0xF7, ÿ and everything beyond Latin-1 stay as they are.
char32_t upper_char(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;  // à..þ -> À..Þ
  return c;
}

enum class FieldKind { Text, Number, Date };

// Anything that is neither a string nor a Date pointer counts as a number, so int and Decimal
// bindings share the Number path.
FieldKind kind_of(const GetField::Binding& variable) {
  if (std::holds_alternative<std::string*>(variable)) return FieldKind::Text;
  if (std::holds_alternative<Date*>(variable)) return FieldKind::Date;
  return FieldKind::Number;
}

// A mask rebuilt from its parts: editing leaves out scrolling and the blank zero
// (the decimal point must stay visible while a number is typed).
std::string rebuild_mask(const Picture& picture, bool keep_zero, bool keep_scroll) {
  // Function letters are rebuilt in the order E, Z, !, S. For a template 999.99 with separators
  // exchanged, blank zero and scroll width 10, dropping both gives "@E 999.99" and keeping both
  // "@EZS10 999.99"; with no functions only the template remains.
  std::string functions;
  if (picture.exchange_separators) functions += 'E';
  if (keep_zero && picture.blank_zero) functions += 'Z';
  if (picture.upper_case) functions += '!';
  if (keep_scroll && picture.scroll_width > 0)
    functions += 'S' + std::to_string(picture.scroll_width);
  return functions.empty() ? picture.tmpl : "@" + functions + " " + picture.tmpl;
}

// A number field without digit positions gets the console's default width.
Picture number_picture(const GetField::Binding& variable, std::string_view mask) {
  // Only the template is replaced; function letters parsed from the mask stay in force.
  Picture picture = Picture::parse(mask);
  if (picture.tmpl.find_first_of("9#") == std::string::npos)
    picture.tmpl = std::holds_alternative<int*>(variable) ? "9999999999" : "9999999999.99";
  return picture;
}

// Dates always edit through 99/99/9999 whatever mask was given; text uses the mask as given, and
// an empty template there means free text.
Picture field_picture(const GetField::Binding& variable, std::string_view mask) {
  switch (kind_of(variable)) {
    case FieldKind::Number:
      return number_picture(variable, mask);
    case FieldKind::Date:
      return Picture::parse("99/99/9999");
    case FieldKind::Text:
      break;
  }
  return Picture::parse(mask);
}

// An int is widened to Decimal so both number kinds share formatting and reading.
Decimal number_value(const GetField::Binding& variable) {
  if (auto* whole = std::get_if<int*>(&variable)) return **whole;
  return *std::get<Decimal*>(variable);
}

}  // namespace

// Returns the previous setting so a caller can restore it afterwards; the same holds for
// set_insert_mode.
bool set_confirm(bool on) {
  return std::exchange(console().state().confirm_exit, on);
}
bool confirm_on_exit() {
  return console().state().confirm_exit;
}
bool set_insert_mode(bool on) {
  return std::exchange(console().state().insert_mode, on);
}
bool insert_mode() {
  return console().state().insert_mode;
}
// Empty when there is no console, so it can be asked outside a console run.
std::string current_field_name() {
  return has_console() ? console().state().active_field : std::string();
}

// The text being typed into one field: the mask's template with the typed
// characters in its slots, and the cursor on one of them.
class FieldEditor {
 public:
  // picture_ must be initialised before edit_mask_, which is built from it; the members are
  // declared in that order. The edit mask keeps neither blank zero nor scrolling, so a zero still
  // shows its digits and point while typed.
  explicit FieldEditor(const GetField& field)
      : field_(field),
        kind_(kind_of(field.variable_)),
        picture_(field_picture(field.variable_, field.picture_)),
        edit_mask_(rebuild_mask(picture_, false, false)) {
    load();
  }

  // Buffer from the variable; the cursor on the first slot.
  void load();
  // Buffer into the variable; false when it holds no valid value.
  bool store() const;
  // The value as shown while the field is not edited.
  std::u32string shown() const;

  bool type(char32_t ch);
  void left();
  void right();
  void home();
  void end();
  void backspace();
  void del();
  void clear_to_end();
  // True once a character filled the last slot; the cursor stays on that slot.
  bool typed_out() const { return typed_out_; }

  // The visible part of the buffer and the cursor's column.
  std::u32string visible();
  // Field column plus the cursor's distance from the first shown position.
  int cursor_col() const { return field_.col_ + static_cast<int>(pos_ - offset_); }

 private:
  // With an empty template every buffer position is typeable.
  bool is_slot(std::size_t pos) const {
    return pos < buffer_.size() && (picture_.tmpl.empty() || picture_.is_slot(pos));
  }
  std::optional<std::size_t> slot_from(std::size_t pos) const;
  std::optional<std::size_t> slot_before(std::size_t pos) const;
  std::size_t first_slot() const { return slot_from(0).value_or(0); }
  std::optional<char32_t> accept(char32_t ch) const;
  void shift_left(std::size_t from);
  void shift_right(std::size_t from);
  void clear();
  bool to_decimal_point();
  std::u32string text_buffer(std::string_view value) const;
  void moved() { clear_on_type_ = typed_out_ = false; }

  const GetField& field_;
  FieldKind kind_;
  Picture picture_;
  std::string edit_mask_;
  std::u32string buffer_;
  std::size_t pos_ = 0;
  // First buffer position shown when the field scrolls.
  std::size_t offset_ = 0;
  // A number is typed afresh: the first character typed replaces it.
  bool clear_on_type_ = false;
  bool typed_out_ = false;
};

// Free text is cut or padded with spaces to the field's width, or to the value's own length (at
// least 1) when no width is set; e.g. width 5 and "abcdefg" give "abcde". With a template,
// literals are copied and slots take the value's characters in order, extra ones dropped and
// missing ones blank.
std::u32string FieldEditor::text_buffer(std::string_view value) const {
  std::u32string chars = decode_utf8(value);
  std::u32string out;
  if (picture_.tmpl.empty()) {
    out = chars;
    int width = field_.width_ > 0 ? field_.width_ : std::max(1, static_cast<int>(chars.size()));
    out.resize(width, U' ');
  } else {
    std::size_t next = 0;
    for (std::size_t pos = 0; pos < picture_.tmpl.size(); ++pos) {
      if (!picture_.is_slot(pos))
        out += static_cast<char32_t>(picture_.tmpl[pos]);
      else
        out += next < chars.size() ? chars[next++] : U' ';
    }
  }
  // Upper case applies to the whole buffer under the ! function, otherwise only at positions where
  // the template holds '!'.
  for (std::size_t pos = 0; pos < out.size(); ++pos)
    if (picture_.upper_case || (!picture_.tmpl.empty() && picture_.tmpl[pos] == '!'))
      out[pos] = upper_char(out[pos]);
  return out;
}

// Numbers are formatted through the edit mask and dates as dd/mm/yyyy. A number gets
// clear_on_type_ so the first character typed replaces the old value instead of editing it.
void FieldEditor::load() {
  switch (kind_) {
    case FieldKind::Text:
      buffer_ = text_buffer(*std::get<std::string*>(field_.variable_));
      break;
    case FieldKind::Number:
      buffer_ = decode_utf8(format_picture(number_value(field_.variable_), edit_mask_));
      break;
    case FieldKind::Date:
      buffer_ = decode_utf8(std::get<Date*>(field_.variable_)->dmy());
      break;
  }
  pos_ = first_slot();
  offset_ = 0;
  typed_out_ = false;
  clear_on_type_ = kind_ == FieldKind::Number;
}

// An unreadable date leaves the variable as it was. Text keeps only slot characters, trailing
// blanks included, and drops the template's literals.
bool FieldEditor::store() const {
  const std::string text = encode_utf8(buffer_);
  if (kind_ == FieldKind::Date) {
    std::optional<Date> date = Date::parse_dmy(text);
    if (date) *std::get<Date*>(field_.variable_) = *date;
    return date.has_value();
  }
  if (kind_ == FieldKind::Text) {
    std::u32string typed;
    for (std::size_t pos = 0; pos < buffer_.size(); ++pos)
      if (is_slot(pos)) typed += buffer_[pos];
    *std::get<std::string*>(field_.variable_) = encode_utf8(typed);
    return true;
  }
  std::optional<Decimal> number = read_picture_number(text, edit_mask_);
  if (!number) return false;
  if (auto* whole = std::get_if<int*>(&field_.variable_)) {
    // An int field rejects anything above the int range, e.g. 3000000000 typed into a ten-digit
    // field returns false and the variable keeps its value.
    if (number->abs() > std::numeric_limits<int>::max()) return false;
    **whole = static_cast<int>(number->to_int());
  } else {
    *std::get<Decimal*>(field_.variable_) = *number;
  }
  return true;
}

// Numbers are formatted again from the variable, not the buffer, with blank zero back in force;
// text and dates show the buffer. Either is cut to the scroll width.
std::u32string FieldEditor::shown() const {
  std::u32string text;
  if (kind_ == FieldKind::Number)
    text = decode_utf8(
        format_picture(number_value(field_.variable_), rebuild_mask(picture_, true, false)));
  else
    text = buffer_;
  if (picture_.scroll_width > 0 && text.size() > static_cast<std::size_t>(picture_.scroll_width))
    text.resize(picture_.scroll_width);
  return text;
}

// The offset moves only as far as needed to keep the cursor inside the window: a 30-wide buffer
// with scroll width 10, cursor at 14 and offset 0 gets offset 5 and shows positions 5..14, the
// cursor in the last column.
std::u32string FieldEditor::visible() {
  std::size_t window = buffer_.size();
  if (picture_.scroll_width > 0) window = std::min<std::size_t>(window, picture_.scroll_width);
  if (pos_ < offset_) offset_ = pos_;
  if (pos_ >= offset_ + window) offset_ = pos_ - window + 1;
  return buffer_.substr(offset_, window);
}

std::optional<std::size_t> FieldEditor::slot_from(std::size_t pos) const {
  for (; pos < buffer_.size(); ++pos)
    if (is_slot(pos)) return pos;
  return std::nullopt;
}

std::optional<std::size_t> FieldEditor::slot_before(std::size_t pos) const {
  while (pos-- > 0)
    if (is_slot(pos)) return pos;
  return std::nullopt;
}

// Latin-1 characters go through the picture's rule for the cursor's position, which may refuse or
// change them.
std::optional<char32_t> FieldEditor::accept(char32_t ch) const {
  if (ch <= 0xFF) {
    std::optional<char> taken =
        picture_.accept(pos_, static_cast<char>(ch), kind_ == FieldKind::Number);
    if (!taken) return std::nullopt;
    return static_cast<unsigned char>(*taken);
  }
  // Beyond Latin-1 only free text takes it (no mask rule speaks of such letters).
  char t = picture_.tmpl.empty() ? 'X' : picture_.tmpl[pos_];
  if (kind_ == FieldKind::Text && (t == 'X' || t == '!')) return ch;
  return std::nullopt;
}

// Each slot from `from` on takes the next slot's character and the last slot goes blank; literals
// in between are skipped.
void FieldEditor::shift_left(std::size_t from) {
  std::optional<std::size_t> at = slot_from(from);
  while (at) {
    std::optional<std::size_t> next = slot_from(*at + 1);
    buffer_[*at] = next ? buffer_[*next] : U' ';
    at = next;
  }
}

// Working back from the last slot, each slot takes the one before it down to `from`; the last
// slot's character is lost and the slot at `from` keeps its copy until type() overwrites it.
void FieldEditor::shift_right(std::size_t from) {
  std::optional<std::size_t> at = slot_before(buffer_.size());
  while (at && *at > from) {
    std::optional<std::size_t> previous = slot_before(*at);
    if (!previous || *previous < from) break;
    buffer_[*at] = buffer_[*previous];
    at = previous;
  }
}

// A number typed afresh: its digits and thousands separators go blank, the
// decimal point stays.
void FieldEditor::clear() {
  // Comma positions are literals, not slots, but are blanked too so no separator is left among the
  // blanks.
  for (std::size_t pos = 0; pos < buffer_.size(); ++pos)
    if (is_slot(pos) || (pos < picture_.tmpl.size() && picture_.tmpl[pos] == ','))
      buffer_[pos] = U' ';
}

// The decimal key of a number: the whole part typed so far is aligned to the
// point and the cursor goes to the first decimal.
bool FieldEditor::to_decimal_point() {
  // The decimal key is refused when the template has no point or the buffer cannot be read. The
  // whole part is kept, decimals already typed are dropped, and the value is formatted again
  // through the edit mask.
  std::size_t point = picture_.tmpl.find('.');
  if (point == std::string::npos) return false;
  if (clear_on_type_) clear();
  std::optional<Decimal> typed = read_picture_number(encode_utf8(buffer_), edit_mask_);
  if (!typed) return false;
  buffer_ = decode_utf8(format_picture(typed->trunc(0), edit_mask_));
  moved();
  pos_ = slot_from(point + 1).value_or(pos_);
  return true;
}

// The decimal key is checked before typed_out_, so it still works in a number field that is full.
bool FieldEditor::type(char32_t ch) {
  if (kind_ == FieldKind::Number && (ch == U'.' || ch == U',')) return to_decimal_point();
  if (typed_out_) return false;
  std::optional<char32_t> taken = accept(ch);
  if (!taken) return false;
  if (clear_on_type_) clear();
  clear_on_type_ = false;
  // In insert mode the characters from the cursor on move one slot right first, so the last slot's
  // character falls off.
  if (insert_mode()) shift_right(pos_);
  buffer_[pos_] = *taken;
  std::optional<std::size_t> next = slot_from(pos_ + 1);
  if (next)
    pos_ = *next;
  else
    typed_out_ = true;
  return true;
}

// When typed out the cursor already sits on the last character; left only clears the flag, so the
// next character typed overwrites it.
void FieldEditor::left() {
  if (!typed_out_) pos_ = slot_before(pos_).value_or(pos_);
  moved();
}

void FieldEditor::right() {
  pos_ = slot_from(pos_ + 1).value_or(pos_);
  moved();
}

void FieldEditor::home() {
  pos_ = first_slot();
  moved();
}

// After the last character typed, as far as the field goes.
void FieldEditor::end() {
  // With "AB" typed in slots 0..9 the cursor goes to slot 2; with every slot filled it stays on
  // the last one; with nothing typed it goes to the first slot.
  std::optional<std::size_t> last_typed;
  for (std::size_t pos = 0; pos < buffer_.size(); ++pos)
    if (is_slot(pos) && buffer_[pos] != U' ') last_typed = pos;
  if (!last_typed)
    pos_ = first_slot();
  else
    pos_ = slot_from(*last_typed + 1).value_or(*last_typed);
  moved();
}

// On the first slot, not typed out, nothing is erased.
void FieldEditor::backspace() {
  if (typed_out_) {
    buffer_[pos_] = U' ';  // the cursor still sits on the last character typed
  } else if (std::optional<std::size_t> previous = slot_before(pos_)) {
    pos_ = *previous;
    shift_left(pos_);
  }
  moved();
}

void FieldEditor::del() {
  shift_left(pos_);
  moved();
}

void FieldEditor::clear_to_end() {
  for (std::size_t pos = pos_; pos < buffer_.size(); ++pos)
    if (is_slot(pos)) buffer_[pos] = U' ';
  moved();
}

// The value starts one column after the label on the same row, or at the label's own column when
// there is no label.
GetField::GetField(int row, int col, std::string_view label, Binding variable,
                   std::string_view picture, const ColourSet& colours)
    : label_row_(row),
      label_col_(col),
      label_(label),
      label_colour_(colours.standard()),
      row_(row),
      col_(label.empty() ? col : col + text_width(label) + 1),
      variable_(variable),
      picture_(picture),
      unselected_(colours.unselected()),
      selected_(colours.selected()) {}

GetField& GetField::valid(Check check) {
  valid_ = std::move(check);
  return *this;
}

GetField& GetField::when(Check check) {
  when_ = std::move(check);
  return *this;
}

GetField& GetField::name(std::string field_name) {
  name_ = std::move(field_name);
  return *this;
}

// The current pair is the starting point, so a colour string that names only one slot leaves the
// other unchanged.
GetField& GetField::colour(std::string_view colours) {
  ColourSet pairs;
  pairs.set(ColourSlot::Standard, unselected_);
  pairs.set(ColourSlot::Selected, selected_);
  pairs.apply(colours);
  unselected_ = pairs.standard();
  selected_ = pairs.selected();
  return *this;
}

GetField& GetField::read_only(bool on) {
  read_only_ = on;
  return *this;
}

GetField& GetField::width(int cells) {
  width_ = cells;
  return *this;
}

namespace {

// The variable is held by address and written on every store, so it must outlive the reads. A
// deque keeps earlier fields' references valid when new ones are added.
template <typename T>
GetField& add_field(std::deque<GetField>& fields, int row, int col, std::string_view label,
                    T& variable, std::string_view picture) {
  return fields.emplace_back(row, col, label, &variable, picture, console().screen().colours());
}

void show_value(const GetField& field, const FieldEditor& editor, Colour colour) {
  console().screen().put(field.row(), field.col(), encode_utf8(editor.shown()), colour);
}

}  // namespace

GetField& Gets::add(int row, int col, std::string_view label, std::string& variable,
                    std::string_view picture) {
  return add_field(fields_, row, col, label, variable, picture);
}
GetField& Gets::add(int row, int col, std::string_view label, Decimal& variable,
                    std::string_view picture) {
  return add_field(fields_, row, col, label, variable, picture);
}
GetField& Gets::add(int row, int col, std::string_view label, Date& variable,
                    std::string_view picture) {
  return add_field(fields_, row, col, label, variable, picture);
}
GetField& Gets::add(int row, int col, std::string_view label, int& variable,
                    std::string_view picture) {
  return add_field(fields_, row, col, label, variable, picture);
}

// A throwaway FieldEditor renders each value from its variable in the unselected colour.
void Gets::show() const {
  Screen& screen = console().screen();
  for (const GetField& field : fields_) {
    if (!field.label_.empty())
      screen.put(field.label_row_, field.label_col_, field.label_, field.label_colour_);
    show_value(field, FieldEditor(field), field.unselected_);
  }
}

// Read-only fields are skipped, and a field's when check runs each time the field is considered;
// -1 when the walk runs off either end.
int Gets::next_enterable(int from, int step) {
  for (int i = from; i >= 0 && i < static_cast<int>(fields_.size()); i += step) {
    GetField& field = fields_[i];
    if (!field.read_only_ && (!field.when_ || field.when_())) return i;
  }
  return -1;
}

// Returns Enter when the last field is left with Enter, or Esc, PgDn or PgUp at once. With no
// enterable field it only shows the fields. updated_ covers this read only, and the cursor shape
// is restored on every exit.
Key Gets::read() {
  Screen& screen = console().screen();
  const CursorShape shape = screen.cursor().shape;
  updated_ = false;
  show();
  Key exit = Key::Enter;
  int current = next_enterable(0, 1);
  while (current >= 0) {
    Key key = edit(fields_[current]);
    if (key == Key::Esc || key == Key::PgDn || key == Key::PgUp) {
      exit = key;
      break;
    }
    // Up steps back; every other leaving key steps forward (Tab arrives here as Down).
    int step = key == Key::Up ? -1 : 1;
    int next = next_enterable(current + step, step);
    if (next < 0 && key == Key::Enter) break;
    if (next >= 0) current = next;  // Down on the last or Up on the first stays put
  }
  screen.set_cursor_shape(shape);
  return exit;
}

namespace {

// The key that leaves the field, or nothing when the key edits it.
std::optional<Key> apply_key(FieldEditor& editor, Key key) {
  // Tab and Shift+Tab become Down and Up, so read() treats them as moves.
  if (key == Key::Enter || key == Key::Up || key == Key::Down || key == Key::PgUp ||
      key == Key::PgDn || key == Key::Esc)
    return key;
  if (key == Key::Tab) return Key::Down;
  if (key == shift(Key::Tab)) return Key::Up;
  if (key == Key::Ins) set_insert_mode(!insert_mode());
  if (key == Key::Left) editor.left();
  if (key == Key::Right) editor.right();
  if (key == Key::Home) editor.home();
  if (key == Key::End) editor.end();
  if (key == Key::Backspace) editor.backspace();
  if (key == Key::Del) editor.del();
  if (key == ctrl('Y')) editor.clear_to_end();
  // Only a character that was accepted and filled the last slot ends the field by itself.
  if (key.is_char() && editor.type(key.ch()) && editor.typed_out() && !confirm_on_exit())
    return Key::Enter;  // a full field moves on by itself when confirmation is off
  return std::nullopt;
}

}  // namespace

Key Gets::edit(GetField& field) {
  Console& con = console();
  Screen& screen = con.screen();
  ActiveField active(field.name_);
  FieldEditor editor(field);
  // Taken once on entry, so Esc undoes even values stored in earlier rounds that the valid check
  // refused.
  const Snapshot original = snapshot(field.variable_);
  while (true) {
    screen.put(field.row_, field.col_, encode_utf8(editor.visible()), field.selected_);
    screen.move_cursor(field.row_, editor.cursor_col());
    screen.set_cursor_shape(insert_mode() ? CursorShape::Insert : CursorShape::Normal);
    std::optional<Key> exit = apply_key(editor, con.inkey());
    if (!exit) continue;
    if (*exit == Key::Esc) {
      put_back(field.variable_, original);
      show_value(field, FieldEditor(field), field.unselected_);
      return Key::Esc;
    }
    // Compared per store, so updated_ is set only when a store actually changes the variable.
    const Snapshot before = snapshot(field.variable_);
    if (!editor.store()) {
      con.backend().tone(300, 1);  // a date or number that cannot be read stays to be fixed
      continue;
    }
    if (snapshot(field.variable_) != before) updated_ = true;
    const bool accepted = !field.valid_ || field.valid_();
    // When the check refuses, the stored value stays in the variable and editing goes on from it.
    editor.load();  // the check may have corrected the value
    if (accepted) {
      show_value(field, editor, field.unselected_);
      return *exit;
    }
  }
}

}  // namespace ventas::kit
