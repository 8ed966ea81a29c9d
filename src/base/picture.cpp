/*
 * Parses picture masks of the form "@functions template" into a Picture. It formats numbers and
 * text into the template, reads shown text back, and upper-cases Latin-1 letters held in UTF-8.
 * Numbers are rounded to the template's decimal slots, then the integer positions are filled right
 * to left and the fraction left to right. Any overflow is starred out, and for @E the separators
 * are swapped last. Text is consumed one UTF-8 character per template byte.
 */
#include "base/picture.h"

#include <cctype>

namespace ventas {

namespace {

// In a number template only '9' and '#' take digits; text formatting treats them as slots too.
bool is_digit_slot(char t) {
  return t == '9' || t == '#';
}

bool is_text_slot(char t) {
  // Any template character outside this set is a literal that is copied as written.
  return is_digit_slot(t) || t == '!' || t == 'A' || t == 'N' || t == 'X';
}

bool is_digit(char32_t c) {
  return c >= '0' && c <= '9';
}

// Latin-1 letters are the letters users type (accents, ñ); enough for masks A and N.
bool is_letter(char32_t c) {
  // The range excludes 0xD7 and 0xF7, the multiplication and division signs in Latin-1.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7);
}

char32_t upper_char(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  // 0xFF has no upper case inside Latin-1, so it stays as it is.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;  // à..þ -> À..Þ
  return c;
}

// Length in bytes of the UTF-8 sequence starting with `lead`.
std::size_t sequence_length(unsigned char lead) {
  // Continuation bytes 0x80..0xBF fall through to 1, so a stray byte is taken alone.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Splits off the next UTF-8 character of `text`; empty when none is left.
std::string_view take_char(std::string_view& text) {
  std::size_t length = text.empty() ? 0 : sequence_length(static_cast<unsigned char>(text[0]));
  // A sequence cut off at the end is clipped to the bytes left, so the substring never reaches
  // past the text.
  if (length > text.size()) length = text.size();
  std::string_view piece = text.substr(0, length);
  text.remove_prefix(length);
  return piece;
}

std::size_t utf8_length(std::string_view text) {
  std::size_t count = 0;
  while (!take_char(text).empty()) ++count;
  return count;
}

bool has_digit_slot(std::string_view tmpl) {
  return tmpl.find_first_of("9#") != std::string_view::npos;
}

int decimals_of(std::string_view tmpl, std::size_t point) {
  int decimals = 0;
  if (point == std::string_view::npos) return 0;
  for (char t : tmpl.substr(point + 1))
    if (is_digit_slot(t)) ++decimals;
  return decimals;
}

// Number without a template: its own exact digits.
std::string format_plain_number(Decimal value, const Picture& picture) {
  std::string text = value.str();
  if (picture.exchange_separators)
    for (char& c : text)
      if (c == '.') c = ',';
  return text;
}

// Fills the integer positions right to left; false when digits or the sign do not fit.
bool fill_integer_part(std::string& out, std::string_view tmpl, std::size_t end,
                       std::string_view digits, bool negative) {
  // A zero with no digit slot before the point drops its "0". Example: template ".99" with 0.5
  // gives ".50". Otherwise the "0" would have no slot and the field would overflow.
  std::size_t next = digits == "0" && !has_digit_slot(tmpl.substr(0, end)) ? 0 : digits.size();
  bool sign_pending = negative;
  for (std::size_t pos = end; pos-- > 0;) {
    char t = tmpl[pos];
    // Example: "999,999.99" with -1234.5 fills from the right as "4", "3", "2", ",", "1", then "-"
    // and " ", giving " -1,234.50". A comma reached after the digits run out becomes a blank or
    // the sign.
    if (!is_digit_slot(t) && t != ',') continue;  // a literal stays as written
    bool separator = t == ',';
    if (next > 0) {
      out[pos] = separator ? ',' : digits[--next];
    } else if (sign_pending) {
      out[pos] = '-';
      sign_pending = false;
    } else {
      out[pos] = ' ';
    }
  }
  // Fails when digits or the sign are left over. Examples: 1234 in "999", or -123 in "999".
  return next == 0 && !sign_pending;
}

void fill_fraction(std::string& out, std::string_view tmpl, std::size_t point,
                   std::string_view digits) {
  std::size_t next = 0;
  for (std::size_t pos = point + 1; pos < tmpl.size(); ++pos) {
    // Slots past the six places that to_string gives are filled with '0'.
    if (is_digit_slot(tmpl[pos])) out[pos] = next < digits.size() ? digits[next++] : '0';
  }
}

void mark_overflow(std::string& out, std::string_view tmpl) {
  for (std::size_t pos = 0; pos < tmpl.size(); ++pos)
    if (is_digit_slot(tmpl[pos]) || tmpl[pos] == ',' || tmpl[pos] == '.') out[pos] = '*';
}

void exchange_separators(std::string& out, std::string_view tmpl) {
  for (std::size_t pos = 0; pos < tmpl.size(); ++pos) {
    if (tmpl[pos] != ',' && tmpl[pos] != '.') continue;
    // The swap happens only at the template's separator positions, so "1,234.50" becomes
    // "1.234,50".
    if (out[pos] == ',')
      out[pos] = '.';
    else if (out[pos] == '.')
      out[pos] = ',';
  }
}

std::string append_utf8(std::string out, char32_t c) {
  // Encodes only code points below 0x800. That is enough for upper_char results, which stay inside
  // Latin-1.
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::string upper_piece(std::string_view piece) {
  if (piece.size() == 1) return std::string(1, static_cast<char>(upper_char(piece[0])));
  return upper_latin(piece);
}

}  // namespace

Picture Picture::parse(std::string_view mask) {
  Picture picture;
  if (mask.empty() || mask.front() != '@') {
    picture.tmpl = mask;
    return picture;
  }
  std::size_t blank = mask.find(' ');
  // The function letters run from after '@' up to the first blank, and the template follows that
  // blank. Examples: "@E 999,999.99" gives the functions "E"; "@Z" alone gives an empty template.
  std::string_view functions = mask.substr(1, blank == std::string_view::npos ? blank : blank - 1);
  picture.tmpl = blank == std::string_view::npos ? "" : mask.substr(blank + 1);
  for (std::size_t i = 0; i < functions.size(); ++i) {
    char f = static_cast<char>(std::toupper(static_cast<unsigned char>(functions[i])));
    if (f == 'E') picture.exchange_separators = true;
    if (f == 'Z') picture.blank_zero = true;
    if (f == '!') picture.upper_case = true;
    // Function letters are case-insensitive. An S followed by digits sets the width ("@S20" is
    // 20); a bare S sets 0, which means no cut.
    if (f != 'S') continue;
    picture.scroll_width = 0;
    while (i + 1 < functions.size() && std::isdigit(static_cast<unsigned char>(functions[i + 1])))
      picture.scroll_width = picture.scroll_width * 10 + (functions[++i] - '0');
  }
  return picture;
}

bool Picture::is_slot(std::size_t position) const {
  if (tmpl.empty()) return true;
  return position < tmpl.size() && is_text_slot(tmpl[position]);
}

std::optional<char> Picture::accept(std::size_t position, char typed, bool numeric) const {
  if (!is_slot(position)) return std::nullopt;
  // The byte is widened as unsigned so that Latin-1 letters 0xC0 and above pass is_letter. A
  // numeric field accepts digits, sign, blank and both separators whatever the slot.
  char32_t c = static_cast<unsigned char>(typed);
  char t = tmpl.empty() ? 'X' : tmpl[position];
  if (numeric) {
    bool ok = is_digit(c) || c == '-' || c == ' ' || c == '.' || c == ',';
    return ok ? std::optional<char>(typed) : std::nullopt;
  }
  bool ok = t == 'X' || t == '!' || (t == '9' && is_digit(c)) || (t == 'A' && is_letter(c)) ||
            (t == 'N' && (is_letter(c) || is_digit(c))) ||
            (t == '#' && (is_digit(c) || c == ' ' || c == '-' || c == '+'));
  if (!ok) return std::nullopt;
  if (t == '!' || upper_case) c = upper_char(c);
  return static_cast<char>(c);
}

std::string format_picture(Decimal value, std::string_view mask) {
  Picture picture = Picture::parse(mask);
  std::string_view tmpl = picture.tmpl;
  // An empty template with @Z gives "".
  if (picture.blank_zero && value.is_zero()) return std::string(tmpl.size(), ' ');
  if (!has_digit_slot(tmpl)) return format_plain_number(value, picture);

  std::size_t point = tmpl.find('.');
  int decimals = decimals_of(tmpl, point);
  // Rounding is capped at six places; fill_fraction pads any further slots with '0'.
  Decimal shown = value.round(decimals > Decimal::kScale ? Decimal::kScale : decimals);
  // The sign is taken from the rounded value, so -0.004 shown with two places prints with no
  // minus.
  std::string digits = shown.abs().to_string(decimals);
  std::size_t dot = digits.find('.');
  std::string_view integer_digits = std::string_view(digits).substr(0, dot);
  std::string_view fraction_digits =
      dot == std::string::npos ? std::string_view() : std::string_view(digits).substr(dot + 1);

  std::string out(tmpl);
  std::size_t integer_end = point == std::string_view::npos ? tmpl.size() : point;
  bool fits = fill_integer_part(out, tmpl, integer_end, integer_digits, shown < 0);
  if (point != std::string_view::npos) fill_fraction(out, tmpl, point, fraction_digits);
  // Starring happens after filling, so the fraction positions are starred as well.
  if (!fits) mark_overflow(out, tmpl);
  if (picture.exchange_separators) exchange_separators(out, tmpl);
  return out;
}

std::string format_picture(std::string_view text, std::string_view mask) {
  Picture picture = Picture::parse(mask);
  std::string out;
  if (picture.tmpl.empty()) {
    out = text;
  } else {
    // Text longer than the template is dropped; slots past the end of the text become blanks.
    for (char t : picture.tmpl) {
      if (!is_text_slot(t)) {
        out += t;
        continue;
      }
      std::string_view piece = take_char(text);
      if (piece.empty())
        out += ' ';
      else
        out += t == '!' ? upper_piece(piece) : std::string(piece);
    }
  }
  if (picture.upper_case) out = upper_latin(out);
  // @S cuts the result to scroll_width characters, counted as UTF-8 characters rather than bytes.
  if (picture.scroll_width > 0 &&
      utf8_length(out) > static_cast<std::size_t>(picture.scroll_width)) {
    std::string_view rest = out;
    std::string cut;
    for (int i = 0; i < picture.scroll_width; ++i) cut += take_char(rest);
    out = cut;
  }
  return out;
}

std::optional<Decimal> read_picture_number(std::string_view shown, std::string_view mask) {
  Picture picture = Picture::parse(mask);
  // With @E the comma is the decimal separator; dots, like any other character not kept, are
  // skipped as thousands separators.
  char decimal_separator = picture.exchange_separators ? ',' : '.';
  std::string plain;
  for (char c : shown) {
    if (c == '*') return std::nullopt;  // an overflowed field holds no number
    // A minus is kept only as the first kept character, so "12-" gives nullopt.
    if (c == '-' && !plain.empty()) return std::nullopt;
    if (is_digit(static_cast<unsigned char>(c)) || c == '-')
      plain += c;
    else if (c == decimal_separator)
      plain += '.';
  }
  // A field with no digits reads as zero, so a blank field is 0.
  if (plain.empty()) return Decimal{};
  return Decimal::parse(plain);
}

std::string read_picture_text(std::string_view shown, std::string_view mask) {
  Picture picture = Picture::parse(mask);
  std::string out;
  if (picture.tmpl.empty()) {
    out = shown;
  } else {
    for (char t : picture.tmpl) {
      // Each template byte consumes one shown character. Characters under literals are dropped, so
      // the shown text must line up with the template.
      std::string_view piece = take_char(shown);
      if (piece.empty()) break;
      if (is_text_slot(t)) out += t == '!' ? upper_piece(piece) : std::string(piece);
    }
  }
  return picture.upper_case ? upper_latin(out) : out;
}

std::string upper_latin(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    std::string_view piece = take_char(text);
    unsigned char lead = static_cast<unsigned char>(piece[0]);
    if (piece.size() == 1) {
      out = append_utf8(std::move(out), upper_char(lead));
    } else if (piece.size() == 2 && (lead == 0xC3 || lead == 0xC2)) {
      char32_t c = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(piece[1]) & 0x3Fu);
      out = append_utf8(std::move(out), upper_char(c));
    } else {
      out += piece;
    }
  }
  return out;
}

}  // namespace ventas
