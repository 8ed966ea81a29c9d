/*
 * Keeps the console's grid of kRows by kCols cells in memory, along with the cursor, the colours
 * and a dirty rectangle covering every cell changed since clear_dirty. Writes go through put,
 * which ignores cells off the screen and skips cells that already hold the same character and
 * colour, so a redraw marks only what changed. save copies a clipped region with the colours and
 * cursor; restore writes it back through put, so restored cells become dirty too. A new screen
 * starts wholly invalidated.
 */
#include "kit/screen.h"

#include <algorithm>
#include <stdexcept>

#include "base/utf8.h"

namespace ventas::kit {

// An empty rectangle counts as nothing, so the dirty area can start empty. The result is the
// bounding box: {2,3,2,3} with {5,1,5,1} gives {2,1,5,3}.
Rect Rect::united(const Rect& other) const {
  if (empty()) return other;
  if (other.empty()) return *this;
  return Rect{std::min(top, other.top), std::min(left, other.left), std::max(bottom, other.bottom),
              std::max(right, other.right)};
}

// A rectangle wholly off the screen clips to an inverted one, over which the callers' loops run
// zero times.
Rect Rect::clipped() const {
  return Rect{std::max(top, 0), std::max(left, 0), std::min(bottom, kRows - 1),
              std::min(right, kCols - 1)};
}

Screen::Screen() : cells_(static_cast<std::size_t>(kRows) * kCols) {
  invalidate();
}

const Cell& Screen::at(int row, int col) const {
  // Reading outside the screen throws, while put ignores writes outside it.
  if (!kWholeScreen.contains(row, col)) throw std::out_of_range("celda fuera de pantalla");
  return cells_[row * kCols + col];
}

// The dirty area grows to a bounding box, so two distant changes also mark every cell between
// them.
void Screen::touch(int row, int col) {
  dirty_ = dirty_.united(Rect{row, col, row, col});
}

void Screen::put(int row, int col, char32_t ch, Colour colour) {
  if (!kWholeScreen.contains(row, col)) return;
  Cell& target = cell(row, col);
  Cell wanted{ch, colour};
  if (target == wanted) return;
  target = wanted;
  touch(row, col);
}

int Screen::put(int row, int col, std::string_view text, Colour colour) {
  // Each code point takes one column. Returns the column after the last character, even past the
  // screen's edge.
  for (char32_t ch : decode_utf8(text)) put(row, col++, ch, colour);
  return col;
}

void Screen::fill(Rect area, char32_t ch, Colour colour) {
  area = area.clipped();
  for (int row = area.top; row <= area.bottom; ++row)
    for (int col = area.left; col <= area.right; ++col) put(row, col, ch, colour);
}

void Screen::move_cursor(int row, int col) {
  if (cursor_.row == row && cursor_.col == col) return;
  cursor_.row = row;
  cursor_.col = col;
  cursor_dirty_ = true;
}

void Screen::set_cursor_shape(CursorShape shape) {
  if (cursor_.shape == shape) return;
  cursor_.shape = shape;
  cursor_dirty_ = true;
}

void Screen::set_cursor(const Cursor& cursor) {
  move_cursor(cursor.row, cursor.col);
  set_cursor_shape(cursor.shape);
}

ScreenRegion Screen::save(Rect area) const {
  // The clipped area is recorded, so restore walks exactly the cells save pushed, in the same
  // row-major order.
  ScreenRegion region{area.clipped(), {}, colours_, cursor_};
  const Rect& kept = region.area;
  for (int row = kept.top; row <= kept.bottom; ++row)
    for (int col = kept.left; col <= kept.right; ++col) region.cells.push_back(at(row, col));
  return region;
}

void Screen::restore(const ScreenRegion& region) {
  const Rect& area = region.area;
  auto next = region.cells.begin();
  for (int row = area.top; row <= area.bottom; ++row)
    for (int col = area.left; col <= area.right; ++col, ++next)
      put(row, col, next->ch, next->colour);
  colours_ = region.colours;
  // The cursor goes through set_cursor, so the cursor is marked dirty only if it really changes.
  set_cursor(region.cursor);
}

std::string Screen::line(int row) const {
  std::u32string chars;
  for (int col = 0; col < kCols; ++col) chars += at(row, col).ch;
  return encode_utf8(chars);
}

std::string Screen::text() const {
  std::string result;
  for (int row = 0; row < kRows; ++row) {
    if (row > 0) result += '\n';
    result += line(row);
  }
  return result;
}

void Screen::clear_dirty() {
  dirty_ = Rect{};
  cursor_dirty_ = false;
}

void Screen::invalidate() {
  dirty_ = kWholeScreen;
  cursor_dirty_ = true;
}

// The console's names for base's UTF-8 helpers.
std::u32string decode_utf8(std::string_view text) {
  return ventas::decode_utf8(text);
}

std::string encode_utf8(std::u32string_view text) {
  return ventas::encode_utf8(text);
}

// Counts code points, matching one cell per character in put.
int text_width(std::string_view text) {
  return static_cast<int>(utf8_length(text));
}

}  // namespace ventas::kit
