// Light-bar menus and the light-bar list.
//
// A menu is a set of prompts placed anywhere on the screen (a column of entries
// with separator lines between them, or a row of options); a bar in the
// selected colour moves over them:
//
//   set_colour("n/bg,b/w");
//   int choice = Menu::column(4, 21, {" Guías de Ventas ", " Guías NO Ventas "}).choose();
//
// A list shows texts inside a rectangle and scrolls them; screens that need
// keys of their own pass a handler, which the list calls for every key it does
// not handle itself.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/screen.h"

namespace ventas::kit {

// Wrap-around of menus: Up on the first prompt goes to the last and Down on the
// last to the first. On unless a program turns it off. Returns the previous setting.
bool set_wrap(bool on);
bool menu_wrap();

class Menu {
 public:
  // One prompt per row from (top, col).
  static Menu column(int top, int col, const std::vector<std::string>& texts);

  Menu& prompt(int row, int col, std::string text);
  // Prompts in the colour string's standard pair, the bar in its selected pair;
  // by default the colour set current when choose() runs.
  Menu& colour(std::string colours);

  // Waits for a choice with the bar first on `initial` (the first prompt when out
  // of range). Arrows move the bar, Home and End go to the first and last prompt;
  // Enter, PgUp and PgDn choose the prompt under the bar; typing the first letter
  // of a prompt chooses it at once. The prompt's number from 1, or 0 for Esc.
  int choose(int initial = 1) const;

  std::size_t size() const { return prompts_.size(); }

 private:
  struct Prompt {
    int row, col;
    std::string text;
  };
  void draw(int current, Colour normal, Colour bar) const;
  std::optional<int> hot_letter(char32_t typed) const;

  std::vector<Prompt> prompts_;
  std::string colour_;
};

// Why the list calls its handler: no key is waiting (the screen may update what
// depends on the current item), Up on the first or Down on the last item, a key
// the list does not handle, or a key on a list with no items.
enum class ListMode { Idle, HitTop, HitBottom, Exception, NoItem };
// What the list does next: leave (result 0), choose the current item, keep going,
// or move to the next item starting with the key's letter.
enum class ListAnswer { Leave = 0, Pick = 1, Continue = 2, Goto = 3 };
// The handler sees the mode, the current item (from 1; 0 with no items) and its
// row inside the rectangle; the key is console().last_key(). It may change the
// items (the list is drawn again from them after every key).
using ListKeyHandler = std::function<ListAnswer(ListMode mode, int item, int window_row)>;

// Light-bar list of `items` in `area` (standard colour, bar in the selected
// colour). It moves with Up, Down, PgUp, PgDn, Home, End, Ctrl+PgUp and
// Ctrl+PgDn. Without a handler Enter chooses, Esc, Left and Right leave, and a
// letter goes to the next item starting with it. Returns the item chosen (from 1)
// or 0. With `selectable` flags (one per item; missing ones count as true) the
// bar skips the items flagged false and never rests on one; it starts on the
// first selectable item at or after `initial`.
int choose_from_list(Rect area, const std::vector<std::string>& items,
                     const ListKeyHandler& on_key = {}, int initial = 1, int initial_row = 0,
                     const std::vector<bool>& selectable = {});

}  // namespace ventas::kit
