// The console's screen: 36 rows x 100 columns of cells, each a character (a
// Unicode code point) with its colour, plus the current colour set and the
// cursor. Screen code draws here; the backend shows what changed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kit/colour.h"

namespace ventas::kit {

inline constexpr int kRows = 36;
inline constexpr int kCols = 100;
// The last row and column, as screen layouts count them.
constexpr int MAXROW() {
  return kRows - 1;
}
constexpr int MAXCOL() {
  return kCols - 1;
}

// Frame and block characters of the console's code page, as Unicode.
namespace glyph {
inline constexpr char32_t kHorizontal = U'─', kVertical = U'│';
inline constexpr char32_t kTopLeft = U'┌', kTopRight = U'┐', kBottomLeft = U'└',
                          kBottomRight = U'┘';
inline constexpr char32_t kDoubleHorizontal = U'═', kDoubleVertical = U'║';
inline constexpr char32_t kDoubleTopLeft = U'╔', kDoubleTopRight = U'╗', kDoubleBottomLeft = U'╚',
                          kDoubleBottomRight = U'╝';
inline constexpr char32_t kTeeRight = U'├', kTeeLeft = U'┤', kDoubleTeeRight = U'╠',
                          kDoubleTeeLeft = U'╣', kTeeDown = U'┬', kTeeUp = U'┴', kCross = U'┼';
inline constexpr char32_t kFullBlock = U'█', kShade = U'▒', kSmallSquare = U'■';
inline constexpr char32_t kArrowUp = U'↑', kArrowDown = U'↓', kArrowLeft = U'←', kArrowRight = U'→';
}  // namespace glyph

struct Cell {
  char32_t ch = U' ';
  Colour colour;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Inclusive rectangle of cells, as screen layouts give them (top, left, bottom, right).
struct Rect {
  int top = 0;
  int left = 0;
  int bottom = -1;
  int right = -1;
  bool empty() const { return bottom < top || right < left; }
  bool contains(int row, int col) const {
    return row >= top && row <= bottom && col >= left && col <= right;
  }
  // The smallest rectangle holding both.
  Rect united(const Rect& other) const;
  // The part inside the screen.
  Rect clipped() const;
  friend bool operator==(const Rect&, const Rect&) = default;
};
inline constexpr Rect kWholeScreen{0, 0, kRows - 1, kCols - 1};

enum class CursorShape { Hidden, Normal, Insert, Special, Special2 };

struct Cursor {
  int row = 0;
  int col = 0;
  CursorShape shape = CursorShape::Normal;
  friend bool operator==(const Cursor&, const Cursor&) = default;
};

// A saved part of the screen with the colour set and cursor of that moment.
struct ScreenRegion {
  Rect area;
  std::vector<Cell> cells;
  ColourSet colours;
  Cursor cursor;
};

class Screen {
 public:
  Screen();

  const Cell& at(int row, int col) const;
  // Writes UTF-8 text from (row, col), one cell per character, cut at the right
  // edge (the console never wraps a SAY). Returns the column after the text.
  int put(int row, int col, std::string_view text, Colour colour);
  void put(int row, int col, char32_t ch, Colour colour);
  void fill(Rect area, char32_t ch, Colour colour);

  const ColourSet& colours() const { return colours_; }
  void set_colours(const ColourSet& colours) { colours_ = colours; }
  // The pairs the string names change; the others stay.
  void apply_colours(std::string_view text) { colours_.apply(text); }
  Colour standard() const { return colours_.standard(); }

  const Cursor& cursor() const { return cursor_; }
  void move_cursor(int row, int col);
  void set_cursor_shape(CursorShape shape);
  void set_cursor(const Cursor& cursor);

  ScreenRegion save(Rect area = kWholeScreen) const;
  // Puts back the cells, colour set and cursor of the saved region.
  void restore(const ScreenRegion& region);

  // A row as UTF-8 text, trailing blanks kept (100 characters).
  std::string line(int row) const;
  // The 36 rows joined with "\n".
  std::string text() const;

  // Cells changed since the last clear_dirty(), and whether the cursor moved.
  const Rect& dirty() const { return dirty_; }
  bool cursor_dirty() const { return cursor_dirty_; }
  void clear_dirty();
  // Marks everything for a full repaint (a backend's first frame).
  void invalidate();

 private:
  Cell& cell(int row, int col) { return cells_[row * kCols + col]; }
  void touch(int row, int col);

  std::vector<Cell> cells_;
  ColourSet colours_;
  Cursor cursor_;
  Rect dirty_;
  bool cursor_dirty_ = true;
};

// UTF-8 <-> code points for cell text. Malformed bytes read as U+FFFD.
std::u32string decode_utf8(std::string_view text);
std::string encode_utf8(std::u32string_view text);
// Number of cells a UTF-8 text takes.
int text_width(std::string_view text);

}  // namespace ventas::kit
