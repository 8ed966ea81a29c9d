// Picture masks: how numbers and texts are shown in fields, lists and reports,
// and how a typed field is read back through the same mask.
//
// A mask is an optional function group ("@E", "@EZ", "@!", "@S60"; letters in
// either case) followed by one blank and a template. Template characters:
//   9 #      a digit position (for texts: any character)
//   ,        thousands separator, shown only between digits
//   .        the decimal point (the number of 9s after it is the decimals shown)
//   !        for texts: the character upper-cased
//   A N X    for texts: a letter / letter or digit / any character
// Anything else ("$ ", "% ") is copied as it is. "@E" exchanges the separators on
// output (1.234,50), "Z" leaves a zero value blank, "@!" upper-cases a whole text,
// "@S<n>" shows a text in a field n characters wide.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/decimal.h"

namespace ventas {

struct Picture {
  bool exchange_separators = false;  // @E
  bool blank_zero = false;           // Z
  bool upper_case = false;           // @!
  int scroll_width = 0;              // @S<n>; 0 when absent
  std::string tmpl;                  // the template after the function group

  static Picture parse(std::string_view mask);

  // True when the template position takes a typed character (not a literal).
  bool is_slot(std::size_t position) const;
  // What an input field stores when `typed` is keyed at a template position:
  // the character (upper-cased where the mask says so), or nullopt when refused.
  // Number fields (`numeric`) take digits, the sign and the decimal separator.
  std::optional<char> accept(std::size_t position, char typed, bool numeric) const;
};

// The one formatting routine for numbers and texts. Integers convert to Decimal.
// Numbers are rounded half away from zero at the last decimal shown; a minus
// sign goes right before the first digit. A value too wide for the mask fills
// every digit and separator position with "*" (literals stay), as classic
// business screens did: a wrong total must never be shown cut short.
std::string format_picture(Decimal value, std::string_view mask);
std::string format_picture(std::string_view text, std::string_view mask);
inline std::string format_picture(const char* text, std::string_view mask) {
  return format_picture(std::string_view(text), mask);
}

// Reads a number typed (or shown) through the mask: blanks, literals and
// thousands separators are ignored, the mask's decimal separator is honoured.
// A blank field is 0; malformed text gives nullopt.
std::optional<Decimal> read_picture_number(std::string_view shown, std::string_view mask);
// Reads a text typed through the mask: literal template positions are dropped
// and upper-casing is applied as the mask says.
std::string read_picture_text(std::string_view shown, std::string_view mask);

// Upper-cases ASCII and the accented Latin letters of a UTF-8 text (á -> Á, ñ -> Ñ).
std::string upper_latin(std::string_view text);

}  // namespace ventas
