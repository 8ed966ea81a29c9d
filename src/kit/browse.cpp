#include "kit/browse.h"

#include <algorithm>

#include "base/picture.h"
#include "kit/console.h"

namespace ventas::kit {

namespace {

// The text cut or padded to exactly `width` cells.
std::string fitted(std::string_view text, int width) {
  std::u32string chars = decode_utf8(text);
  chars.resize(static_cast<std::size_t>(std::max(width, 0)), U' ');
  return encode_utf8(chars);
}

// Characters a search text takes: the printable ASCII range up to "z", and the
// letters of the console's code page beyond it (ñ, the accented vowels, ü, ç,
// ...: Latin-1's letters, all of which the code page holds), so a name is found
// by its accented part too. Signs such as × and ÷ are not letters.
bool searchable(Key key) {
  const char32_t ch = key.ch();
  const bool latin_letter = ch >= U'À' && ch <= U'ÿ' && ch != U'×' && ch != U'÷';
  return (ch >= 32 && ch <= 122) || latin_letter;
}

}  // namespace

Browse::Browse(LocalTable& table, Rect area, std::string_view colours)
    : table_(table), area_(area) {
  ColourSet set = console().screen().colours();
  set.apply(colours);
  standard_ = set.standard();
  selected_ = set.selected();
  search_handler_ = [](Browse& list) {
    list.table().seek(list.search_text(), Seek::Soft);
    if (list.table().eof()) list.table().go_bottom();
    list.to_first_line();
  };
}

Browse& Browse::heading(std::string text) {
  heading_ = std::move(text);
  return *this;
}

Browse& Browse::line(LineFormat format) {
  format_ = std::move(format);
  return *this;
}

Browse& Browse::search_at(int row, int col, int width) {
  search_area_ = Rect{row, col, row, col + width - 1};
  return *this;
}

Browse& Browse::on_search(Handler handler) {
  search_handler_ = std::move(handler);
  return *this;
}

Browse& Browse::on_clear(Handler handler) {
  clear_handler_ = std::move(handler);
  return *this;
}

Browse& Browse::on_add(Handler handler) {
  return on_key(Key::Ins, std::move(handler));
}

Browse& Browse::on_edit(Handler handler, Key key) {
  edit_key_ = key;
  return on_key(key, [handler = std::move(handler)](Browse& list) {
    if (list.has_row()) handler(list);
  });
}

Browse& Browse::lookup(bool on) {
  lookup_ = on;
  return *this;
}

Browse& Browse::on_key(Key key, Handler handler) {
  handlers_[key] = std::move(handler);
  return *this;
}

int Browse::page() const {
  return std::max(area_.bottom - area_.top + 1 - (heading_.empty() ? 0 : 1), 1);
}

// --- Drawing ---

// The page is laid out around the current row: as many rows above it as the
// bar's line allows (fewer near the top), then rows down to the bottom. Only a
// page of rows is visited, so a list of any length scrolls at the same speed.
void Browse::draw() {
  Screen& screen = console().screen();
  const int width = area_.right - area_.left + 1;
  int row = area_.top;
  if (!heading_.empty()) screen.put(row++, area_.left, fitted(heading_, width), standard_);
  if (table_.eof()) table_.go_top();
  const RecNo current = table_.recno();
  bar_row_ =
      table_.eof() ? 0 : static_cast<int>(-table_.skip(-std::clamp(bar_row_, 0, page() - 1)));
  bool rows_left = !table_.eof();
  for (int line = 0; line < page(); ++line, ++row) {
    if (line > 0 && rows_left) rows_left = table_.skip(1) == 1;
    std::string text = rows_left && format_ ? format_(table_.current()) : std::string();
    const bool bar = rows_left && line == bar_row_;
    screen.put(row, area_.left, fitted(text, width), bar ? selected_ : standard_);
  }
  table_.go_to(current);
  draw_search();
}

void Browse::draw_search() const {
  if (search_area_.empty()) return;
  const bool searched = !search_.empty() && search_ == searched_;
  const Colour colour{static_cast<std::uint8_t>(searched ? 15 : 2), standard_.bg};
  console().screen().put(search_area_.top, search_area_.left,
                         fitted(search_, search_area_.right - search_area_.left + 1), colour);
}

// --- Keys ---

BrowseResult Browse::run() {
  leaving_ = false;
  console().screen().set_cursor_shape(CursorShape::Hidden);
  while (true) {
    draw();
    if (auto result = handle(console().inkey())) return *result;
  }
}

std::optional<BrowseResult> Browse::handle(Key key) {
  if (key == Key::Esc) return BrowseResult{key, std::nullopt};
  if (move(key)) return std::nullopt;
  if (lookup_ && key == Key::Left && has_row()) return BrowseResult{key, table_.recno()};
  if (edit_search(key)) return std::nullopt;
  return run_handler(key);
}

std::optional<BrowseResult> Browse::run_handler(Key key) {
  auto handler = handlers_.find(key);
  if (handler == handlers_.end()) return std::nullopt;
  handler->second(*this);
  if (!leaving_) return std::nullopt;
  leaving_ = false;
  return BrowseResult{key, has_row() ? std::optional<RecNo>(table_.recno()) : std::nullopt};
}

bool Browse::move(Key key) {
  const int last_line = page() - 1;
  if (key == Key::Up) {
    if (table_.skip(-1) == -1) bar_row_ = std::max(bar_row_ - 1, 0);
  } else if (key == Key::Down) {
    if (table_.skip(1) == 1)
      bar_row_ = std::min(bar_row_ + 1, last_line);
    else
      table_.go_bottom();
  } else if (key == Key::PgDn) {
    table_.skip(page());
    // Past the end the last page shows full, with the bar on the last row.
    if (table_.eof()) table_.go_bottom(), bar_row_ = last_line;
  } else if (key == Key::PgUp) {
    table_.skip(-page());
    if (table_.bof()) bar_row_ = 0;
  } else if (key == ctrl(Key::PgUp)) {
    table_.go_top(), bar_row_ = 0;
  } else if (key == ctrl(Key::PgDn)) {
    table_.go_bottom(), bar_row_ = last_line;
  } else {
    return false;
  }
  return true;
}

// The search text's keys; false for a key that is not about it.
bool Browse::edit_search(Key key) {
  if (search_area_.empty()) return false;
  const int width = search_area_.right - search_area_.left + 1;
  if (key.is_char() && searchable(key)) {
    const bool ignored = key == Key::Space && search_.empty();
    if (!ignored && text_width(search_) < width)
      search_ += upper_latin(encode_utf8(std::u32string(1, key.ch())));
    return true;
  }
  if (key == Key::Del) {
    clear_search();
    return true;
  }
  if (key == Key::Backspace) {
    if (search_.empty()) return true;
    std::u32string chars = decode_utf8(search_);
    chars.pop_back();
    search_ = encode_utf8(chars);
    if (search_.empty())
      clear_search();
    else
      run_search();
    return true;
  }
  // Enter searches a text not searched yet; otherwise it is the edit key's.
  if (key == Key::Enter && !search_.empty() && search_ != searched_) {
    run_search();
    return true;
  }
  return false;
}

void Browse::run_search() {
  searched_ = search_;
  if (search_handler_) search_handler_(*this);
}

void Browse::clear_search() {
  search_.clear();
  searched_.clear();
  if (clear_handler_) clear_handler_(*this);
}

}  // namespace ventas::kit
