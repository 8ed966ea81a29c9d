/*
 * Checks how parse_colour turns "fg/bg" pairs into a Colour, taking letter codes in either case,
 * numbers 0 to 15 and bright marks, and rejecting malformed pairs. It also checks that ColourSet
 * reads a comma-separated string into five slots in order, that apply changes only the slots whose
 * pair is present and not empty, and that str reads back as an equal set.
 */
#include "kit/colour.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace ventas::kit {
namespace {

TEST(Colour, PairsReadLettersNumbersAndBrightMarks) {
  struct Case {
    const char* pair;
    int fg;
    int bg;
  };
  // A '+' before or after the foreground adds 8, but on the background it changes nothing ("+g/+n"
  // gives bg 0). A '*' after the background brightens it ("n/w*" gives bg 15). A missing half
  // reads as 0.
  const Case cases[] = {
      {"w/b", 7, 1},     {"+w/r", 15, 4}, {"w+/r", 15, 4},  {"+GR/R", 14, 4}, {"gr/n", 6, 0},
      {"+W/n", 15, 0},   {"bg/b", 3, 1},  {"gb/b", 3, 1},   {"rb/w", 5, 7},   {"15/5", 15, 5},
      {"+gr/5", 14, 5},  {"n/n", 0, 0},   {"+g/+n", 10, 0}, {"W+/R+", 15, 4}, {"w", 7, 0},
      {" b / w ", 1, 7}, {"8/bg", 8, 3},  {"n/w*", 0, 15},  {"/b", 0, 1},     {"0/15", 0, 15},
  };
  for (const Case& c : cases) {
    Colour colour = parse_colour(c.pair);
    EXPECT_EQ(colour.fg, c.fg) << c.pair;
    EXPECT_EQ(colour.bg, c.bg) << c.pair;
  }
}

TEST(Colour, MalformedPairsAreRefused) {
  for (const char* pair : {"", "x/b", "w/16", "w/b/r", "1a/b", "w/y"})
    EXPECT_THROW(parse_colour(pair), std::invalid_argument) << pair;
}

TEST(Colour, StringsFillTheFiveSlotsInOrder) {
  ColourSet set("w/b,+w/r,,,+w/b");
  EXPECT_EQ(set.standard(), (Colour{7, 1}));
  EXPECT_EQ(set.selected(), (Colour{15, 4}));
  EXPECT_EQ(set.unselected(), (Colour{15, 1}));
}

TEST(Colour, EmptyAndMissingPairsKeepThePreviousOnes) {
  ColourSet set("w/b,+w/r,bg/b,n/bg,+w/b");
  // The empty first pair leaves standard as it was; only the second slot changes, and the border
  // keeps bg/b.
  set.apply(",r/w");
  EXPECT_EQ(set.standard(), (Colour{7, 1}));
  EXPECT_EQ(set.selected(), (Colour{4, 7}));
  EXPECT_EQ(set[ColourSlot::Border], (Colour{3, 1}));
  set.apply("+gr/n");
  EXPECT_EQ(set.standard(), (Colour{14, 0}));
  EXPECT_EQ(set.selected(), (Colour{4, 7}));
  EXPECT_EQ(ColourSet(set.str()), set);
}

}  // namespace
}  // namespace ventas::kit
