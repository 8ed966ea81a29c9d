/*
 * Parses console colour strings into foreground/background pairs and lays comma-separated lists of
 * them over a ColourSet. parse_colour trims the pair, splits it at the first slash, strips the "+"
 * and "*" marks from each side, reads each side as letters or a number, and then sets the bright
 * bit for the marks. ColourSet::apply walks the comma list slot by slot and leaves any slot whose
 * pair is empty untouched. Malformed input ends in std::invalid_argument naming the whole text.
 */
#include "kit/colour.h"

#include <cctype>
#include <stdexcept>
#include <string>

namespace ventas::kit {

namespace {

std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

[[noreturn]] void malformed(std::string_view text) {
  throw std::invalid_argument("colour string mal formado: \"" + std::string(text) + "\"");
}

// Letters add up their bits (b 1, g 2, r 4), so "bg" and "gb" are both cyan.
int letter_bits(char letter) {
  // The letter is lowered first, so "R" and "r" both give 4; any other character returns -1, which
  // parse_side turns into a malformed error.
  switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 'n':
      return 0;
    case 'b':
      return 1;
    case 'g':
      return 2;
    case 'r':
      return 4;
    case 'w':
      return 7;
    default:
      return -1;
  }
}

// One side of a pair without its "+"/"*" marks: letters or a number 0–15.
int parse_side(std::string_view side, std::string_view whole) {
  if (side.empty()) return 0;
  // A side that starts with a digit must be digits only: "14" gives 1*10+4 = 14, while "1b" is
  // malformed rather than mixed.
  if (std::isdigit(static_cast<unsigned char>(side.front()))) {
    int value = 0;
    for (char c : side) {
      if (!std::isdigit(static_cast<unsigned char>(c))) malformed(whole);
      value = value * 10 + (c - '0');
    }
    if (value > 15) malformed(whole);
    return value;
  }
  // Letters are OR-ed, so "rb" gives 4|1 = 5 and repeating a letter changes nothing.
  int bits = 0;
  for (char c : side) {
    int letter = letter_bits(c);
    if (letter < 0) malformed(whole);
    bits |= letter;
  }
  return bits;
}

struct Side {
  std::string side;
  bool plus = false;
  bool star = false;
};

Side strip_marks(std::string_view text) {
  Side result;
  // Marks may sit anywhere in the side and blanks are dropped, so "+ w" yields side "w" with plus
  // set.
  for (char c : text) {
    if (c == '+')
      result.plus = true;
    else if (c == '*')
      result.star = true;
    else if (c != ' ')
      result.side += c;
  }
  return result;
}

}  // namespace

Colour parse_colour(std::string_view pair) {
  pair = trim_blanks(pair);
  // An all-blank pair is an error here; apply skips empty pairs before it ever calls this.
  if (pair.empty()) malformed(pair);
  auto slash = pair.find('/');
  Side fg = strip_marks(pair.substr(0, slash));
  // With no slash the background side is empty, which parse_side reads as 0, black.
  Side bg = strip_marks(slash == std::string_view::npos ? "" : pair.substr(slash + 1));
  int foreground = parse_side(fg.side, pair);
  int background = parse_side(bg.side, pair);
  // A mark on either side counts: "w/+b" still brightens the foreground, giving 15/1.
  if (fg.plus || bg.plus) foreground |= 8;
  if (fg.star || bg.star) background |= 8;
  return Colour{static_cast<std::uint8_t>(foreground), static_cast<std::uint8_t>(background)};
}

ColourSet::ColourSet(std::string_view text) {
  apply(text);
}

ColourSet& ColourSet::apply(std::string_view text) {
  std::size_t slot = 0;
  // At most five slots are filled and pairs past the fifth are ignored; "w/b,,+w/r" sets slots 0
  // and 2 and leaves slot 1 as it was.
  while (slot < pairs_.size()) {
    auto comma = text.find(',');
    std::string_view pair = trim_blanks(text.substr(0, comma));
    if (!pair.empty()) pairs_[slot] = parse_colour(pair);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
    ++slot;
  }
  return *this;
}

std::string ColourSet::str() const {
  std::string text;
  for (const Colour& pair : pairs_) {
    if (!text.empty()) text += ',';
    // Each slot is written as two decimal numbers, e.g. a bright white on red pair becomes "15/4".
    text += std::to_string(pair.fg) + '/' + std::to_string(pair.bg);
  }
  return text;
}

}  // namespace ventas::kit
