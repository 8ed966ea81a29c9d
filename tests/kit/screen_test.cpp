/*
 * Tests the Screen cell grid directly: text cut off at the right edge, which cells get marked
 * dirty, regions saved and restored together with colours and cursor, and clipping of saved areas.
 * ScreenGuard is tested through KitTest's console, which also checks that restored cells reach the
 * backend.
 */
#include "kit/screen.h"

#include <gtest/gtest.h>

#include "kit_fixture.h"

namespace ventas::kit {
namespace {

TEST(Screen, TextIsCutAtTheRightEdgeAndNeverWraps) {
  Screen screen;
  // ÑANDÚ is five characters starting at column 96. put returns 101, one past the last, but only
  // columns 96 to 99 exist, so Ú is dropped and row 1 stays untouched.
  int end = screen.put(0, 96, "ÑANDÚ", Colour{15, 1});
  EXPECT_EQ(end, 101);
  EXPECT_EQ(screen.line(0).substr(screen.line(0).size() - 5), "ÑAND");
  EXPECT_EQ(screen.at(1, 0).ch, U' ');
  EXPECT_EQ(screen.at(0, 96).colour, (Colour{15, 1}));
}

TEST(Screen, OnlyChangedCellsAreMarkedForShowing) {
  Screen screen;
  screen.clear_dirty();
  screen.put(3, 4, U' ', Colour{7, 0});  // same as before: nothing to show
  EXPECT_TRUE(screen.dirty().empty());
  screen.put(3, 4, "ab", Colour{7, 0});
  screen.put(10, 2, U'x', Colour{7, 0});
  // The dirty area is the bounding box of both writes: rows 3 to 10, columns 2 to 5.
  EXPECT_EQ(screen.dirty(), (Rect{3, 2, 10, 5}));
  EXPECT_FALSE(screen.cursor_dirty());
  screen.move_cursor(5, 5);
  EXPECT_TRUE(screen.cursor_dirty());
}

TEST(Screen, RegionComesBackWithItsColourAndCursor) {
  Screen screen;
  screen.put(5, 10, "antes", Colour{14, 4});
  screen.apply_colours("w/b,+w/r");
  screen.set_cursor({5, 10, CursorShape::Hidden});
  ScreenRegion saved = screen.save({4, 8, 6, 20});
  screen.fill({0, 0, 35, 99}, U'#', Colour{0, 7});
  screen.apply_colours("n/w");
  screen.set_cursor({0, 0, CursorShape::Special});
  screen.restore(saved);
  // Only columns 8 to 20 of row 5 come back; columns 0 to 7 and 21 onward keep the fill.
  EXPECT_EQ(screen.line(5).substr(0, 25), "########  antes      ####");
  EXPECT_EQ(screen.at(5, 10).colour, (Colour{14, 4}));
  EXPECT_EQ(screen.at(4, 7).ch, U'#');
  // The standard colour saved with the region, {7, 1} from w/b, comes back as well.
  EXPECT_EQ(screen.standard(), (Colour{7, 1}));
  EXPECT_EQ(screen.cursor(), (Cursor{5, 10, CursorShape::Hidden}));
}

TEST(Screen, SavedRegionsAreClippedToTheScreen) {
  Screen screen;
  ScreenRegion saved = screen.save({30, 90, 40, 120});
  // The area is cut to the last row, 35, and the last column, 99, leaving 6 rows by 10 columns.
  EXPECT_EQ(saved.area, (Rect{30, 90, 35, 99}));
  EXPECT_EQ(saved.cells.size(), 6u * 10u);
}

class ScreenGuardTest : public KitTest {};

TEST_F(ScreenGuardTest, GuardPutsBackWhatTheScreenChanged) {
  say(20, 20, "fondo", "w/b");
  const std::string before = screen().text();
  const Cursor cursor = screen().cursor();
  {
    ScreenGuard keep;
    set_colour("+gr/r");
    clear_area(kWholeScreen);
    say(0, 0, "encima");
    screen().set_cursor_shape(CursorShape::Hidden);
  }
  EXPECT_EQ(screen().text(), before);
  EXPECT_EQ(screen().cursor(), cursor);
  // The standard colour goes back to {7, 0}, the one in force before the guard, not the +gr/r set
  // inside it.
  EXPECT_EQ(screen().standard(), (Colour{7, 0}));
  EXPECT_EQ(shown().text(), before);  // the backend was told about the restored cells
}

}  // namespace
}  // namespace ventas::kit
