// Console colours. A colour is a foreground/background pair of the sixteen
// text-console colours; screens name them with colour strings such as
// "w/b,+w/r,,,+w/b" (standard, selected, border, background, unselected).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ventas::kit {

// 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 white; +8 bright.
struct Colour {
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  friend bool operator==(Colour, Colour) = default;
};

enum class ColourSlot { Standard = 0, Selected, Border, Background, Unselected };

// The five pairs of a colour string. Setting a string changes only the pairs it
// names: an empty or missing pair keeps what was there, which is how screens
// change the selected colour without repeating the standard one.
class ColourSet {
 public:
  ColourSet() = default;
  // Throws std::invalid_argument for a malformed string (always a typo in code).
  explicit ColourSet(std::string_view text);

  // Applies the pairs `text` names on top of this set.
  ColourSet& apply(std::string_view text);
  Colour operator[](ColourSlot slot) const { return pairs_[static_cast<int>(slot)]; }
  Colour standard() const { return (*this)[ColourSlot::Standard]; }
  Colour selected() const { return (*this)[ColourSlot::Selected]; }
  Colour unselected() const { return (*this)[ColourSlot::Unselected]; }
  void set(ColourSlot slot, Colour colour) { pairs_[static_cast<int>(slot)] = colour; }
  // Canonical numeric form, "7/1,15/4,0/0,0/0,15/1", which parses back to the same set.
  std::string str() const;
  friend bool operator==(const ColourSet&, const ColourSet&) = default;

 private:
  std::array<Colour, 5> pairs_{Colour{7, 0}, Colour{0, 7}, Colour{0, 0}, Colour{0, 0},
                               Colour{7, 0}};
};

// One "fg/bg" pair: letters n b g bg r rb gr w in any order and case, or a number
// 0–15 per side; "+" anywhere makes the foreground bright and "*" the background
// (the blink bit of old consoles shows as a bright background). A missing
// background is black. Throws std::invalid_argument when malformed or empty.
Colour parse_colour(std::string_view pair);

}  // namespace ventas::kit
