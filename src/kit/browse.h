// Console list over a LocalTable: one formatted line per row inside a
// rectangle, a highlight bar on the current row, and the key scheme every list
// screen shares:
//   Up, Down, PgUp, PgDn, Ctrl+PgUp (first row), Ctrl+PgDn (last row) move;
//   Esc leaves; Ins adds; Enter edits (both through the screen's handlers);
//   typed characters build a search text (Enter searches, Del clears, Backspace
//   shortens and searches again); in look-up mode Left picks the row.
// Screens add their own keys (F5 order, F8 filter...) as handlers.
//
//   Browse list(aux, {5, 22, 27, 98}, "w/bg,+w/r");
//   list.heading("RUT        Suc Nombre")
//       .line([](const Row& r) { return r.text("RUT") + "  " + r.text("NOMBRE"); })
//       .search_at(29, 38, 50)
//       .on_add([&](Browse&) { EDIT_CLIENTE(true); })
//       .lookup(lHelp);
//   BrowseResult result = list.run();
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "kit/colour.h"
#include "kit/keys.h"
#include "kit/local_table.h"
#include "kit/screen.h"

namespace ventas::kit {

struct BrowseResult {
  Key key;                      // Esc, Left when a row was picked, or the key a handler left with
  std::optional<RecNo> picked;  // the row picked (Left in look-up mode) or current on leaving
};

class Browse {
 public:
  using Handler = std::function<void(Browse&)>;
  using LineFormat = std::function<std::string(const Row&)>;

  // `colours`: the list's standard and selected pairs ("w/bg,+w/r"); empty pairs
  // take the current colour set's.
  Browse(LocalTable& table, Rect area, std::string_view colours = {});

  // A heading on the first row of the area; the rows follow below it.
  Browse& heading(std::string text);
  Browse& line(LineFormat format);
  // Where the search text shows (and that typing builds one at all).
  Browse& search_at(int row, int col, int width);
  // What Enter and Backspace run with the search text; by default a soft seek on
  // the active order, which puts the first row at or after the text on top.
  Browse& on_search(Handler handler);
  // What Del (or Backspace on the last character) runs after clearing the text.
  Browse& on_clear(Handler handler);
  Browse& on_add(Handler handler);
  // Runs on a non-empty row only; Ctrl+Enter where Enter belongs to the search.
  Browse& on_edit(Handler handler, Key key = Key::Enter);
  // In look-up mode Left on a non-empty row ends the list with that row picked.
  Browse& lookup(bool on = true);
  Browse& on_key(Key key, Handler handler);

  // Runs the list until Esc, a pick or a handler's leave().
  BrowseResult run();

  // --- For handlers ---
  LocalTable& table() { return table_; }
  const std::string& search_text() const { return search_; }
  void clear_search();
  // Ends run() once the running handler returns, with its key as the result.
  void leave() { leaving_ = true; }
  // The bar goes back to the list's first line (after a reload or a new order).
  void to_first_line() { bar_row_ = 0; }
  // Draws the list as it stands (run() does it after every key).
  void draw();
  // Moves as the movement key does (Up, Down, PgUp, PgDn, Ctrl+PgUp, Ctrl+PgDn),
  // for a screen that gives another key the same move; false for other keys.
  bool move(Key key);

 private:
  int page() const;
  bool has_row() const { return !table_.eof(); }
  bool edit_search(Key key);
  void run_search();
  void draw_search() const;
  std::optional<BrowseResult> handle(Key key);
  std::optional<BrowseResult> run_handler(Key key);

  LocalTable& table_;
  Rect area_;
  Colour standard_;
  Colour selected_;
  std::string heading_;
  LineFormat format_;
  std::map<Key, Handler> handlers_;
  Handler search_handler_;
  Handler clear_handler_;
  Key edit_key_ = Key::Enter;
  bool lookup_ = false;
  bool leaving_ = false;
  int bar_row_ = 0;
  // The search text and where it shows; it is green while typed, bright once searched.
  Rect search_area_;
  std::string search_;
  std::string searched_;
};

}  // namespace ventas::kit
