/*
 * Draws the console's standard furniture on the screen of console(): frames, separators, the
 * status line, and the modal message and yes/no boxes. The two boxes hold a ScreenGuard over the
 * rows they cover while they run. They draw, refresh, name themselves and their text to the
 * backend through shown(), and sound a tone before they wait for keys. wait_for_any loops on
 * inkey() until one of the wanted keys arrives and drops every other key.
 */
#include "kit/routines.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "base/text.h"
#include "kit/console.h"

namespace ventas::kit {

namespace {

// The six glyphs of a frame; the tees of the separators are not part of it.
struct Frame {
  char32_t top_left, horizontal, top_right, vertical, bottom_right, bottom_left;
};
constexpr Frame kSingle{glyph::kTopLeft,  glyph::kHorizontal,  glyph::kTopRight,
                        glyph::kVertical, glyph::kBottomRight, glyph::kBottomLeft};
constexpr Frame kDouble{glyph::kDoubleTopLeft,     glyph::kDoubleHorizontal,
                        glyph::kDoubleTopRight,    glyph::kDoubleVertical,
                        glyph::kDoubleBottomRight, glyph::kDoubleBottomLeft};

// Edges first and corners last, so a box of one row or column still ends in corners.
void draw_frame(Screen& screen, Rect box, Colour colour, bool fill, const Frame& frame) {
  // Only the interior is filled. For a box one row or column thick the interior rectangle is
  // inverted, and fill's loops do nothing.
  if (fill) screen.fill({box.top + 1, box.left + 1, box.bottom - 1, box.right - 1}, U' ', colour);
  // The edge loops skip the corner cells, which are put last below.
  for (int col = box.left + 1; col < box.right; ++col) {
    screen.put(box.top, col, frame.horizontal, colour);
    screen.put(box.bottom, col, frame.horizontal, colour);
  }
  for (int row = box.top + 1; row < box.bottom; ++row) {
    screen.put(row, box.left, frame.vertical, colour);
    screen.put(row, box.right, frame.vertical, colour);
  }
  screen.put(box.top, box.left, frame.top_left, colour);
  screen.put(box.top, box.right, frame.top_right, colour);
  screen.put(box.bottom, box.left, frame.bottom_left, colour);
  screen.put(box.bottom, box.right, frame.bottom_right, colour);
}

// The text cut to `width` cells.
std::u32string cut(std::string_view text, int width) {
  // Counts code points, not display width; a width of zero or less gives an empty string.
  std::u32string chars = decode_utf8(text);
  if (static_cast<int>(chars.size()) > width) chars.resize(std::max(width, 0));
  return chars;
}

// Writes the text centred between the columns `left` and `right`.
void say_centred(int row, int left, int right, std::string_view text, Colour colour) {
  // Between columns 0 and 9 (ten cells), a 4-character text starts at column 3. Text wider than
  // the gap is cut first.
  std::u32string chars = cut(text, right - left + 1);
  int col = left + (right - left + 1 - static_cast<int>(chars.size())) / 2;
  console().screen().put(row, col, encode_utf8(chars), colour);
}

// Has no timeout: it returns only when a listed key comes.
Key wait_for_any(std::initializer_list<Key> wanted) {
  while (true) {
    Key key = inkey();
    if (std::find(wanted.begin(), wanted.end(), key) != wanted.end()) return key;
  }
}

}  // namespace

void BOX(int top, int left, int bottom, int right, std::string_view colour, bool shadow,
         bool no_shadow, bool fill, bool double_frame) {
  Screen& screen = console().screen();
  // The shadow is a filled black single frame shifted one row and one column. It is drawn before
  // the box, so the box covers all of it except the row below and the column to the right.
  if (shadow && !no_shadow)
    draw_frame(screen, {top + 1, left + 1, bottom + 1, right + 1}, parse_colour("n/n"), true,
               kSingle);
  draw_frame(screen, {top, left, bottom, right}, colour_of(colour), fill,
             double_frame ? kDouble : kSingle);
  screen.move_cursor(top, left);
}

void OPENBOX(int top, int left, int bottom, int right, bool shadow) {
  // The animation is meant to be seen: a short pause between steps.
  constexpr auto kStep = std::chrono::milliseconds(8);
  // Starts as the single centre cell: rows 5 to 15 and columns 10 to 30 start at (10, 20).
  Rect box{(top + bottom) / 2, (left + right) / 2, (top + bottom) / 2, (left + right) / 2};
  while (true) {
    // An empty colour means the current standard colour.
    BOX(box.top, box.left, box.bottom, box.right, {}, shadow);
    // Returns right after the full-size box is drawn, without a refresh or a pause.
    if (box == Rect{top, left, bottom, right}) return;
    console().refresh();
    console().clock().sleep(kStep);
    // Each side grows by one cell until it reaches its target. A wide, short box therefore stops
    // growing in height many steps before it stops growing in width.
    box = Rect{std::max(box.top - 1, top), std::max(box.left - 1, left),
               std::min(box.bottom + 1, bottom), std::min(box.right + 1, right)};
  }
}

void DISPLINEA(int row, int left, int right, std::string_view colour, bool double_line) {
  Screen& screen = console().screen();
  Colour pair = colour_of(colour);
  for (int col = left + 1; col < right; ++col)
    screen.put(row, col, double_line ? glyph::kDoubleHorizontal : glyph::kHorizontal, pair);
  // The end tees overwrite the box's frame so the line joins its sides.
  screen.put(row, left, double_line ? glyph::kDoubleTeeRight : glyph::kTeeRight, pair);
  screen.put(row, right, double_line ? glyph::kDoubleTeeLeft : glyph::kTeeLeft, pair);
}

void DISPVLINEA(int top, int bottom, int col, std::string_view colour) {
  Screen& screen = console().screen();
  Colour pair = colour_of(colour);
  // Like DISPLINEA, the line's interior skips its ends, and the tees join the top and bottom
  // frame.
  for (int row = top + 1; row < bottom; ++row) screen.put(row, col, glyph::kVertical, pair);
  screen.put(top, col, glyph::kTeeDown, pair);
  screen.put(bottom, col, glyph::kTeeUp, pair);
}

void MSG(std::string_view text, int row, int col, int width, std::string_view colour,
         std::string_view key_colour) {
  Colour plain = colour.empty() ? parse_colour("w/b") : colour_of(colour);
  // With colour "W/R" and no key colour, keys take "+W/R"; with neither colour given, keys take
  // "+GR/R" on the "w/b" text.
  Colour keys = !key_colour.empty() ? colour_of(key_colour)
                : colour.empty()    ? parse_colour("+GR/R")
                                    : colour_of("+" + std::string(colour));
  Screen& screen = console().screen();
  // Blanks the whole width first, so nothing of a longer earlier message is left.
  screen.fill({row, col, row, col + width - 1}, U' ', plain);
  std::u32string chars = cut(text, width);
  int at = col + (width - static_cast<int>(chars.size())) / 2;
  bool in_key = false;
  for (char32_t ch : chars) {
    // The brackets themselves take the key colour: '[' switches before it is put and ']' switches
    // back after.
    if (ch == U'[') in_key = true;
    screen.put(row, at++, ch, in_key ? keys : plain);
    if (ch == U']') in_key = false;
  }
}

bool MSGBOX2(std::string_view text) {
  Console& con = console();
  // Leaves two cells for the frame's sides, so the box always fits across the screen.
  std::u32string chars = cut(text, kCols - 2);
  int width = static_cast<int>(chars.size()) + 2;
  // A box three rows tall whose text sits on its middle row, about halfway down the screen.
  int top = MAXROW() / 2 - 2;
  int left = (kCols - width) / 2;
  ScreenGuard keep(top, left, top + 2, left + width - 1);
  con.screen().set_cursor_shape(CursorShape::Hidden);
  BOX(top, left, top + 2, left + width - 1, "+W/R");
  con.screen().put(top + 1, left + 1, encode_utf8(chars), parse_colour("+GR/R"));
  con.refresh();
  con.backend().shown("MSGBOX2", text);
  con.backend().tone(100, 3);
  // Waits for at most three seconds for any key.
  con.inkey(std::chrono::seconds(3));
  // Always false, so a failed input check can return it directly.
  return false;
}

bool ESPERASN() {
  Key answer = wait_for_any(
      {Key::character(U'S'), Key::character(U's'), Key::character(U'N'), Key::character(U'n')});
  // The answer can only be one of the four letters, so anything other than S or s means N.
  return answer.ch() == U'S' || answer.ch() == U's';
}

Key ESPERAKEY(Key first, Key second) {
  return wait_for_any({first, second});
}

bool CONFIRMA(std::string_view question, bool extra_line) {
  constexpr std::string_view kAgain = "¿ Confirma ?";
  Console& con = console();
  // Trimmed before measuring: the default " ¿ Confirma ? " becomes "¿ Confirma ?".
  std::string asked(trim(question));
  // Adds a blank on each side of the wider of the question and kAgain, capped so the frame fits: a
  // 20-cell question gives an inner width of 22 and a box 24 cells wide.
  int inner = std::max(text_width(asked), text_width(kAgain)) + 2;
  inner = std::min(inner, kCols - 2);
  int left = (kCols - inner - 2) / 2;
  int right = left + inner + 1;
  // The box always takes rows 10 to 15: question, optional second line, then the S and N options.
  ScreenGuard keep(10, left, 15, right);
  con.screen().set_cursor_shape(CursorShape::Hidden);
  BOX(10, left, 15, right, "+W/R");
  say_centred(11, left + 1, right - 1, asked, parse_colour("+gr/r"));
  if (extra_line) say_centred(12, left + 1, right - 1, kAgain, parse_colour("+gr/r"));
  const Colour option = parse_colour("W/R"), letter = parse_colour("+W/R");
  // Both options are 8 cells wide and centred in the box. text[2] is their letter, redrawn bright
  // at col + 2.
  int col = left + (inner + 2 - 8) / 2;
  for (auto [row, text] : {std::pair{13, "[ S ] SI"}, std::pair{14, "[ N ] NO"}}) {
    con.screen().put(row, col, text, option);
    con.screen().put(row, col + 2, static_cast<char32_t>(text[2]), letter);
  }
  con.refresh();
  con.backend().shown("CONFIRMA", asked);
  con.backend().tone(500, 2);
  return ESPERASN();
}

}  // namespace ventas::kit
