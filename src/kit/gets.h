// Input fields (GET/READ): fields placed on the console, each bound to a
// variable and shown through a picture mask, edited one after the other until
// the user leaves the group.
//
//   Gets gets;
//   gets.add(16, 22, "Cantidad:", cantidad, "@E 999,999.99")
//       .valid([&] { return cantidad > 0 || MSGBOX2("Cantidad erronea"); });
//   gets.add(17, 22, "Cliente :", rut, "@!").name("CRUT").when([&] { return nuevo; });
//   if (gets.read() == Key::Esc) return false;
//
// Keys while a field is edited: typed characters fill the mask (Ins toggles
// insert and overwrite); Left, Right, Home, End, Backspace, Del and Ctrl+Y
// (clear to the end) edit; Enter, Down and Tab go to the next field, Up and
// Shift+Tab to the previous one; PgDn and PgUp end the group; Esc abandons it.
// Enter on the last field ends the group; Down on the last and Up on the first
// stay where they are.
//
// A variable is assigned when its field is left with any key but Esc, before
// the field's check runs, so the check sees the new value. A check that
// answers false keeps the cursor in the field (the value stays assigned, so
// the user can correct it). Esc puts back the value the variable had when its
// field was entered; fields completed before keep what they were given.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "base/date.h"
#include "base/decimal.h"
#include "kit/colour.h"
#include "kit/keys.h"

namespace ventas::kit {

// Confirm-on-exit: when on, a field does not let go of the cursor when it is
// typed full; Enter is needed. On unless a program turns it off. Returns the
// previous setting.
bool set_confirm(bool on);
bool confirm_on_exit();

// Insert (true) or overwrite typing; Ins toggles it for the session.
bool set_insert_mode(bool on);
bool insert_mode();

// The name of the field being edited now, empty outside a READ. The session's
// F1 look-up (a hot key) reads it to pick the list it opens, and answers by
// putting the chosen code and Enter in the type-ahead.
std::string current_field_name();

class GetField {
 public:
  using Check = std::function<bool()>;
  using Binding = std::variant<std::string*, Decimal*, Date*, int*>;

  // Gets::add makes fields; `colours` is the colour set they start from.
  GetField(int row, int col, std::string_view label, Binding variable, std::string_view picture,
           const ColourSet& colours);

  // Checked when the field is left (except with Esc); false keeps the cursor there.
  GetField& valid(Check check);
  // Asked before the field is entered; false skips it.
  GetField& when(Check check);
  // The name the F1 look-up sees ("CRUT", "CPRODUCTO").
  GetField& name(std::string field_name);
  // "unselected,selected" colour pairs; by default the current colour set's
  // unselected and selected pairs at the time the field was added.
  GetField& colour(std::string_view colours);
  // Shown but never entered.
  GetField& read_only(bool on = true);
  // Width of a text field without a template (by default the variable's length).
  GetField& width(int cells);

  const std::string& field_name() const { return name_; }
  int row() const { return row_; }
  // Column where the value starts (after the label and one blank).
  int col() const { return col_; }

 private:
  friend class Gets;
  friend class FieldEditor;

  int label_row_, label_col_;
  std::string label_;
  Colour label_colour_;
  int row_, col_;
  Binding variable_;
  std::string picture_;
  Check valid_, when_;
  std::string name_;
  Colour unselected_, selected_;
  bool read_only_ = false;
  int width_ = 0;
};

class Gets {
 public:
  // The label (may be empty) is written at (row, col) in the standard colour and
  // the value one blank after it. Texts keep their width: a variable of 15
  // characters is a field of 15 and comes back padded to 15.
  GetField& add(int row, int col, std::string_view label, std::string& variable,
                std::string_view picture = {});
  GetField& add(int row, int col, std::string_view label, Decimal& variable,
                std::string_view picture = {});
  GetField& add(int row, int col, std::string_view label, Date& variable,
                std::string_view picture = {});
  GetField& add(int row, int col, std::string_view label, int& variable,
                std::string_view picture = {});

  // Draws every label and value as they stand, without editing.
  void show() const;
  // Edits the fields; returns the key that ended the group: Esc, Enter (past the
  // last field, also when no field could be entered), PgDn or PgUp.
  Key read();
  // Whether the last read() changed any variable.
  bool updated() const { return updated_; }

 private:
  // Returns the key the field was left with.
  Key edit(GetField& field);
  // Index of the next field that takes the cursor from `from` in `step`, or -1.
  int next_enterable(int from, int step);

  std::deque<GetField> fields_;
  bool updated_ = false;
};

}  // namespace ventas::kit
