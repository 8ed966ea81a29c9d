/*
 * Runs the menus of menus.h on the console screen. Menu::choose redraws every prompt on each pass,
 * with the bar on the current one, and reads keys until a choice or Esc. choose_from_list drives a
 * ListBar that holds the current item and the item on the top row, lets the optional handler
 * react, and redraws after every key. Both match a typed letter against the upper-cased first
 * non-blank character of a text. The wrap setting lives in the console state, so all menus share
 * it.
 */
#include "kit/menus.h"

#include <algorithm>
#include <utility>

#include "base/text.h"
#include "kit/console.h"

namespace ventas::kit {

namespace {

// ASCII letters and à..þ are raised by 32; 0xF7 (÷) has no capital and is left alone, like every
// other character.
char32_t upper_char(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;  // à..þ -> À..Þ
  return c;
}

// The first character that is not a blank, upper-cased: what a typed letter matches.
char32_t initial_of(std::string_view text) {
  // An empty or all-blank text gives 0, which matches no ordinary letter.
  std::u32string chars = decode_utf8(trim(text));
  return chars.empty() ? 0 : upper_char(chars.front());
}

}  // namespace

bool set_wrap(bool on) {
  // The new setting is stored and the old one returned, so a caller can restore it afterwards.
  return std::exchange(console().state().wrap_menus, on);
}
bool menu_wrap() {
  return console().state().wrap_menus;
}

Menu Menu::column(int top, int col, const std::vector<std::string>& texts) {
  Menu menu;
  for (const std::string& text : texts) menu.prompt(top++, col, text);
  return menu;
}

Menu& Menu::prompt(int row, int col, std::string text) {
  prompts_.push_back({row, col, std::move(text)});
  return *this;
}

Menu& Menu::colour(std::string colours) {
  colour_ = std::move(colours);
  return *this;
}

void Menu::draw(int current, Colour normal, Colour bar) const {
  Screen& screen = console().screen();
  for (int i = 0; i < static_cast<int>(prompts_.size()); ++i)
    screen.put(prompts_[i].row, prompts_[i].col, prompts_[i].text, i == current ? bar : normal);
  screen.move_cursor(prompts_[current].row, prompts_[current].col);
}

std::optional<int> Menu::hot_letter(char32_t typed) const {
  for (int i = 0; i < static_cast<int>(prompts_.size()); ++i)
    if (initial_of(prompts_[i].text) == upper_char(typed)) return i;
  return std::nullopt;
}

int Menu::choose(int initial) const {
  if (prompts_.empty()) return 0;
  ColourSet colours = console().screen().colours();
  colours.apply(colour_);
  const int last = static_cast<int>(prompts_.size()) - 1;
  // initial counts from 1; with 3 prompts, 3 selects index 2, while 0 or 4 fall back to index 0.
  int current = initial >= 1 && initial <= last + 1 ? initial - 1 : 0;
  while (true) {
    draw(current, colours.standard(), colours.selected());
    Key key = inkey();
    if (key == Key::Esc) return 0;
    if (key == Key::Enter || key == Key::PgUp || key == Key::PgDn) return current + 1;
    if (key == Key::Up || key == Key::Left)
      current = current > 0 ? current - 1 : (menu_wrap() ? last : 0);
    else if (key == Key::Down || key == Key::Right)
      current = current < last ? current + 1 : (menu_wrap() ? 0 : last);
    else if (key == Key::Home)
      current = 0;
    else if (key == Key::End)
      current = last;
    else if (std::optional<int> hit = key.is_char() ? hot_letter(key.ch()) : std::nullopt) {
      // The hit prompt is drawn once more in the bar colour so the choice shows before returning.
      draw(*hit, colours.standard(), colours.selected());
      return *hit + 1;
    }
  }
}

namespace {

// The state of one light-bar list: which item is current and which is on the
// first row of the rectangle. The bar rests only on selectable items (all of
// them when no flags are given).
class ListBar {
 public:
  ListBar(Rect area, const std::vector<std::string>& items, const std::vector<bool>& selectable,
          int initial, int initial_row)
      : area_(area), items_(items), selectable_(selectable) {
    // Clamping to 0..count-1 (just 0 with no items) keeps current_ a valid index even for an empty
    // list.
    current_ = std::clamp(initial - 1, 0, std::max(count() - 1, 0));
    // initial_row asks for the current item's row in the window; item 10 (index 9) at row 3 puts
    // index 6 on top, and top_ never goes below 0.
    top_ = std::max(current_ - std::clamp(initial_row, 0, rows() - 1), 0);
    // go() moves the bar off an unselectable start and scrolls it into view.
    go(current_);
  }

  int count() const { return static_cast<int>(items_.size()); }
  int rows() const { return area_.bottom - area_.top + 1; }
  int item() const { return count() == 0 ? 0 : current_ + 1; }
  int window_row() const { return current_ - top_; }

  // To the selectable item nearest to `index`, looking first in `direction`.
  void go(int index, int direction = 1) {
    current_ = nearest(std::clamp(index, 0, std::max(count() - 1, 0)), direction);
    // The window scrolls only as far as needed: with 5 rows, top_ 0 and current_ 7, top_ becomes
    // 3.
    if (current_ < top_) top_ = current_;
    if (current_ >= top_ + rows()) top_ = current_ - rows() + 1;
  }
  // Moves by `step` items; the mode to report when already at that end.
  std::optional<ListMode> move(int step) {
    const int direction = step < 0 ? -1 : 1;
    // The end is reported only when no selectable item lies beyond the current one; otherwise a
    // long step such as PgDn past the end is clamped by go().
    if (selectable_from(current_ + direction, direction) < 0)
      return step < 0 ? ListMode::HitTop : ListMode::HitBottom;
    go(current_ + step, direction);
    return std::nullopt;
  }
  // The next selectable item after the current one starting with the letter, wrapping.
  void seek(char32_t letter) {
    for (int i = 1; i <= count(); ++i) {
      // Offsets 1..count() visit every item once and the current one last, so a letter that only
      // the current item starts with leaves the bar where it is.
      int at = (current_ + i) % count();
      if (selectable(at) && initial_of(items_[at]) == upper_char(letter)) return go(at);
    }
  }

  void draw(Colour normal, Colour bar) const;

 private:
  bool selectable(int index) const {
    // Items beyond the flags count as selectable, so empty flags make every item selectable.
    return index >= static_cast<int>(selectable_.size()) || selectable_[index];
  }
  // The first selectable item from `index` on in `direction`; -1 when none.
  int selectable_from(int index, int direction) const {
    for (int i = index; i >= 0 && i < count(); i += direction)
      if (selectable(i)) return i;
    return -1;
  }
  int nearest(int index, int direction) const {
    int found = selectable_from(index, direction);
    if (found < 0) found = selectable_from(index, -direction);
    // When nothing is selectable in either direction, the clamped index itself is kept.
    return found < 0 ? index : found;
  }

  Rect area_;
  const std::vector<std::string>& items_;
  const std::vector<bool>& selectable_;
  int current_ = 0;
  int top_ = 0;
};

void ListBar::draw(Colour normal, Colour bar) const {
  Screen& screen = console().screen();
  const int width = area_.right - area_.left + 1;
  for (int row = 0; row < rows(); ++row) {
    int index = top_ + row;
    std::u32string text = index < count() ? decode_utf8(items_[index]) : std::u32string();
    // Rows past the last item come out blank, and each row is padded or cut to the rectangle's
    // width so no older text shows through.
    text.resize(width, U' ');
    screen.put(area_.top + row, area_.left, encode_utf8(text), index == current_ ? bar : normal);
  }
  if (count() > 0) screen.move_cursor(area_.top + window_row(), area_.left);
}

// Movement keys every list handles itself; nothing when the key is not one.
std::optional<std::optional<ListMode>> move_by_key(ListBar& bar, Key key) {
  if (key == Key::Up) return bar.move(-1);
  if (key == Key::Down) return bar.move(1);
  if (key == Key::PgUp) return bar.move(-bar.rows());
  if (key == Key::PgDn) return bar.move(bar.rows());
  // The comma expression moves the bar and yields a movement with no end hit.
  if (key == Key::Home || key == ctrl(Key::PgUp)) return (bar.go(0), std::optional<ListMode>());
  if (key == Key::End || key == ctrl(Key::PgDn))
    return (bar.go(bar.count() - 1, -1), std::optional<ListMode>());
  return std::nullopt;
}

// What a list without a handler does with a key it does not move on.
ListAnswer default_answer(Key key) {
  if (key == Key::Enter) return ListAnswer::Pick;
  if (key == Key::Esc || key == Key::Left || key == Key::Right) return ListAnswer::Leave;
  return key.is_char() ? ListAnswer::Goto : ListAnswer::Continue;
}

}  // namespace

int choose_from_list(Rect area, const std::vector<std::string>& items, const ListKeyHandler& on_key,
                     int initial, int initial_row, const std::vector<bool>& selectable) {
  Console& con = console();
  const ColourSet colours = con.screen().colours();
  ListBar bar(area, items, selectable, initial, initial_row);
  auto ask = [&](ListMode mode) {
    // Without a handler every question answers Continue, which leaves the decision to
    // default_answer.
    return on_key ? on_key(mode, bar.item(), bar.window_row()) : ListAnswer::Continue;
  };
  while (true) {
    // Only a list without a handler gives up when empty; with a handler it goes on, so the handler
    // can add items when asked with NoItem.
    if (!on_key && bar.count() == 0) return 0;
    bar.go(bar.item() - 1);  // the handler may have removed items
    bar.draw(colours.standard(), colours.selected());
    // Idle is asked only when no key is waiting, so typed-ahead keys are worked through without an
    // update between them.
    if (!con.has_typeahead() && bar.count() > 0) {
      ListAnswer idle = ask(ListMode::Idle);
      if (idle == ListAnswer::Leave) return 0;
      if (idle == ListAnswer::Pick) return bar.item();
    }
    Key key = con.inkey();
    ListAnswer answer = ListAnswer::Continue;
    if (bar.count() == 0) {
      answer = ask(ListMode::NoItem);
    } else if (auto moved = move_by_key(bar, key)) {
      // A move that stays inside the list calls no handler; only hitting an end does, and only
      // when a handler exists.
      if (*moved && on_key) answer = ask(**moved);
    } else {
      answer = on_key ? ask(ListMode::Exception) : default_answer(key);
    }
    if (answer == ListAnswer::Leave) return 0;
    if (answer == ListAnswer::Pick && bar.count() > 0) return bar.item();
    // Goto seeks only for character keys, so a handler answering Goto to a function key just
    // continues.
    if (answer == ListAnswer::Goto && key.is_char() && bar.count() > 0) bar.seek(key.ch());
  }
}

}  // namespace ventas::kit
