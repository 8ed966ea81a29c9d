/*
 * Reads a masked password from the console and checks one against a stored master password.
 * GETPASS keeps the typed text as UTF-32, so ñ counts as one character against the limits. It
 * repaints the whole field through paint_mask after every key and converts to UTF-8 only when
 * Enter accepts the entry. ask_supervisor_password draws its panel, calls GETPASS at a fixed spot
 * and compares the result with the trimmed stored text.
 */
#include "kit/password.h"

#include <algorithm>
#include <string>

#include "base/text.h"
#include "kit/console.h"
#include "kit/routines.h"

namespace ventas::kit {

namespace {

// Only ASCII letters, digits, ñ and Ñ are accepted; any other key reaches the tone branch of
// GETPASS.
bool password_character(Key key) {
  char32_t c = key.ch();
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') ||
         c == U'ñ' || c == U'Ñ';
}

// Blanks all `maximum` cells before drawing the stars, so a shorter entry leaves no old stars
// behind. The cursor stops on the field's last cell: with maximum 10 and 10 typed, it sits at col
// + 9 rather than col + 10.
void paint_mask(int row, int col, int maximum, std::size_t typed, Colour colour) {
  Screen& screen = console().screen();
  screen.fill({row, col, row, col + maximum - 1}, U' ', colour);
  screen.put(row, col, std::string(typed, '*'), colour);
  screen.move_cursor(row, col + static_cast<int>(std::min<std::size_t>(typed, maximum - 1)));
}

}  // namespace

std::string GETPASS(std::optional<int> row, std::optional<int> col, int minimum, int maximum,
                    std::string_view colour, bool show_cursor) {
  Console& con = console();
  Screen& screen = con.screen();
  // The saved Cursor carries the shape as well as the position, so restoring it at the end also
  // undoes the shape set below.
  const Cursor saved = screen.cursor();
  const int at_row = row.value_or(saved.row);
  const int at_col = col.value_or(saved.col);
  const Colour pair = colour_of(colour);
  std::u32string entry;
  screen.set_cursor_shape(show_cursor ? CursorShape::Special : CursorShape::Hidden);
  paint_mask(at_row, at_col, maximum, 0, pair);
  std::string result;
  while (true) {
    Key key = con.inkey();
    if (key == Key::Esc) break;
    // Enter on an empty entry fails this test and falls through to the tone. A short entry shows
    // the error but stays as typed.
    if (key == Key::Enter && !entry.empty()) {
      if (static_cast<int>(entry.size()) >= minimum) {
        result = encode_utf8(entry);
        break;
      }
      MSGBOX2("ERROR: Mínimo " + std::to_string(minimum) + " caracteres");
    } else if (key == Key::Del) {
      entry.clear();
    } else if (key == Key::Backspace && !entry.empty()) {
      entry.pop_back();
    } else if (password_character(key) && static_cast<int>(entry.size()) < maximum) {
      entry += key.ch();
    } else {
      // Reached by any key not handled above, such as Backspace on an empty entry or a character
      // beyond `maximum`.
      con.backend().tone(300, 1);
    }
    paint_mask(at_row, at_col, maximum, entry.size(), pair);
  }
  screen.set_cursor(saved);
  return result;
}

// The password is asked before the stored one is checked, so the user types even when nothing is
// configured. Esc gives an empty text, which cannot equal the non-empty stored value. On a
// mismatch, the result is whatever MSGBOX2 returns after showing its message.
bool ask_supervisor_password(std::string_view stored_password) {
  ScreenGuard keep;
  BOX(15, 50, 19, 79, "n/w");
  say(17, 51, "Ingrese password:", "n/w");
  const std::string typed = GETPASS(17, 68, 4, 10, "+w/w", true);
  const std::string_view stored = trim(stored_password);
  if (stored.empty()) {
    ALERT("Clave maestra no configurada para esta empresa");
    return false;
  }
  return typed == stored || MSGBOX2("Clave incorrecta");
}

}  // namespace ventas::kit
