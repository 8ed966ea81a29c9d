/*
 * Draws an interactive bar chart inside a screen rectangle and runs its key loop until Esc.
 * GRAFICO fixes the input (bars, captions, picture, colour, largest value) in a ChartInput and
 * keeps what keys change (area, selected bar, value mode, grid glyph) in a ChartState. Each pass
 * restores the saved screen, computes a Layout from both, redraws everything and then applies one
 * key. The screen under the chart is restored on leaving.
 */
#include "kit/chart.h"

#include <algorithm>

#include "base/picture.h"
#include "base/text.h"
#include "kit/console.h"
#include "kit/routines.h"

namespace ventas::kit {

namespace {

constexpr std::string_view kStatus = "[←][→] Detalle   [F7] Formato   [F8] Fondo   [Escape] Salida";
constexpr std::string_view kTooSmall = "Imposible mostrar gráfico - Seleccione ampliar pantalla";
// Alt-arrow shrinking stops once the area is this many rows high.
constexpr int kMinRows = 5;

enum class ValueMode { Off, Largest, Every };

struct ChartState {
  Rect area;
  // Right and Left cycle this value through 0..bars, so one extra step past the last bar clears
  // the selection.
  int selected = 0;  // bar number from 1; 0 = none
  ValueMode mode = ValueMode::Off;
  // F8 toggles this between the horizontal line and a blank.
  char32_t grid = glyph::kHorizontal;
};

struct ChartInput {
  const std::vector<ChartBar>& data;
  std::string_view title, y_caption, x_caption, picture;
  std::string_view colour_text;
  Colour colour;
  bool show_labels;
  Decimal largest;
};

// Where everything goes for the current area and value mode.
struct Layout {
  Rect frame;
  int axis = 0;       // column of the value axis
  int base = 0;       // row of the base line
  // bar_col steps by bar_width + 1, so each bar slot is followed by one blank separating column.
  int bar_width = 0;  // cells from one bar to the next, less one blank
  int scale_rows = 0;
  int bar_col(int i) const { return axis + 2 + (bar_width + 1) * i; }
};

std::u32string cut_text(std::string_view text, int width) {
  std::u32string chars = decode_utf8(text);
  chars.resize(std::min<std::size_t>(chars.size(), static_cast<std::size_t>(std::max(width, 0))));
  return chars;
}

std::string value_text(const ChartInput& in, Decimal value) {
  return format_picture(value, in.picture);
}

// The axis sits right of the largest value's text: its plain text when values are off, its picture
// text otherwise, so turning values on can leave the bars no room. Example: frame columns 0..79,
// text width 5, 10 bars give bar_width (79-0-5-4-10+1)/10 = 6; frame rows 1..20 give 15 scale
// rows.
Layout layout(const ChartState& state, const ChartInput& in) {
  Layout at;
  at.frame = state.area;
  // The title takes the area's first row, so the frame starts below it.
  if (!in.title.empty()) at.frame.top += 1;
  const std::string widest =
      state.mode == ValueMode::Off ? in.largest.str() : value_text(in, in.largest);
  const int w = text_width(widest);
  const int n = static_cast<int>(in.data.size());
  at.axis = at.frame.left + w + 1;
  at.base = at.frame.bottom - 2;
  // n is never zero here because GRAFICO returns early on empty data.
  at.bar_width = (at.frame.right - at.frame.left - w - 4 - n + 1) / n;
  at.scale_rows = at.frame.bottom - at.frame.top - 4;
  return at;
}

// Rows a bar rises above its foot: value / (largest / rows), computed exactly
// on the raw integers so the largest bar always reaches the top.
int bar_height(const Layout& at, const ChartInput& in, Decimal value) {
  // Such a bar still fills its foot row in draw_bar, because head then equals foot.
  if (in.largest.sign() <= 0 || value.sign() <= 0 || at.scale_rows <= 0) return 0;
  // Example: largest raw 1000, value raw 250, 12 scale rows: 250*12/1000 = 3 rows; the division
  // truncates.
  const Decimal::Raw rows = value.raw() * at.scale_rows / in.largest.raw();
  return static_cast<int>(std::min<Decimal::Raw>(rows, at.scale_rows));
}

void draw_axes(const Layout& at, const ChartState& state, const ChartInput& in) {
  Screen& screen = console().screen();
  const Rect& f = at.frame;
  const Colour colour = in.colour;
  BOX(f.top, f.left, f.bottom, f.right, in.colour_text);
  // The grid fills the plot area above the base line, using the current grid glyph.
  screen.fill({f.top + 1, at.axis + 1, f.bottom - 3, f.right - 1}, state.grid, colour);
  for (int row = f.top + 1; row < f.bottom; ++row)
    screen.put(row, at.axis, glyph::kVertical, colour);
  for (int col = f.left + 1; col < f.right; ++col)
    screen.put(at.base, col, glyph::kHorizontal, colour);
  // The cross is drawn last so it overwrites the point where the axis and the base line meet.
  screen.put(at.base, at.axis, glyph::kCross, colour);
}

void draw_bar(const Layout& at, const ChartInput& in, int i, bool selected) {
  Screen& screen = console().screen();
  const Colour colour = parse_colour(selected ? "+bg/n" : "bg/n");
  // A bar wider than one cell gives its last cell to a shade column; a one-cell bar is solid.
  const int cells = at.bar_width > 1 ? at.bar_width - 1 : at.bar_width;
  const int foot = at.base - 1;
  const int head = foot - bar_height(at, in, in.data[i].value);
  const int col = at.bar_col(i);
  for (int row = head; row <= foot; ++row) {
    for (int c = 0; c < cells; ++c) screen.put(row, col + c, glyph::kFullBlock, colour);
    if (at.bar_width > 1) screen.put(row, col + cells, glyph::kShade, colour);
  }
}

std::string centred_label(const ChartInput& in, const Layout& at, int i) {
  std::u32string label = cut_text(trim(in.data[i].label), at.bar_width);
  std::u32string cell(static_cast<std::size_t>(at.bar_width), U' ');
  // The label is centred in its slot: width 6 and label "ABC" start at offset (6-3)/2 = 1. With
  // labels hidden the slot stays blank.
  if (in.show_labels) cell.replace((cell.size() - label.size()) / 2, label.size(), label);
  return encode_utf8(cell);
}

void draw_values(const Layout& at, const ChartInput& in, const ChartState& state) {
  Screen& screen = console().screen();
  if (state.mode == ValueMode::Every)
    for (std::size_t i = 0; i < in.data.size(); ++i) {
      // In Every mode each value is printed at the frame's left edge on its bar's head row, not
      // above the bar.
      const int head = at.base - 1 - bar_height(at, in, in.data[i].value);
      screen.put(head, at.frame.left + 1, value_text(in, in.data[i].value), in.colour);
    }
  if (state.mode != ValueMode::Off)
    screen.put(at.frame.top + 1, at.frame.left + 1, value_text(in, in.largest), in.colour);
}

void draw_captions(const Layout& at, const ChartInput& in) {
  Screen& screen = console().screen();
  const Colour caption = parse_colour("+gr/n");
  if (!in.y_caption.empty())
    screen.put(at.frame.top, at.axis + 1, "< " + std::string(in.y_caption) + " >", caption);
  if (!in.x_caption.empty()) {
    const std::string text = "< " + std::string(in.x_caption) + " >";
    // The x caption is right-aligned on the base line so that it ends at the frame's right border.
    screen.put(at.base, at.frame.right - text_width(text), text, caption);
  }
}

// The selected bar's label lights up and its value shows above it (with the
// label too when labels are hidden, so the user still learns which bar it is).
void draw_selection(const Layout& at, const ChartInput& in, const ChartState& state) {
  if (state.selected == 0) return;
  Screen& screen = console().screen();
  const int i = state.selected - 1;
  const ChartBar& bar = in.data[static_cast<std::size_t>(i)];
  const int col = at.bar_col(i);
  // This repaints the selected label over the normal one, so it must run after the labels are
  // drawn.
  screen.put(at.frame.bottom - 1, col, centred_label(in, at, i), parse_colour("+gr/n"));
  std::string shown(trim(value_text(in, bar.value)));
  if (!in.show_labels) shown = std::string(trim(bar.label)) + " " + shown;
  const int head = at.base - 1 - bar_height(at, in, bar.value);
  // The text goes one row above the bar's head, but never above the frame's top row.
  const int row = std::max(head - 1, at.frame.top);
  // The start column keeps the text inside the frame on both sides; anything still too long is cut
  // at the right border.
  const int start = std::max(std::min(col, at.frame.right - text_width(shown)), at.frame.left + 1);
  screen.put(row, start, encode_utf8(cut_text(shown, at.frame.right - start)),
             parse_colour("+gr/r"));
}

// Draws the chart; false when the bars do not fit the area.
bool draw_chart(const ChartState& state, const ChartInput& in) {
  const Layout at = layout(state, in);
  // The check comes before anything is drawn, so a failed pass leaves only the restored screen.
  if (at.bar_width < 1) return false;
  Screen& screen = console().screen();
  if (!in.title.empty()) {
    const std::u32string title = cut_text(in.title, state.area.right - state.area.left + 1);
    const int width = static_cast<int>(title.size());
    // The title is centred over the whole area, not over the frame.
    const int col = state.area.left + (state.area.right - state.area.left + 1 - width) / 2;
    screen.put(state.area.top, col, encode_utf8(title), parse_colour("+w/b"));
  }
  MSG(kStatus);
  draw_axes(at, state, in);
  for (std::size_t i = 0; i < in.data.size(); ++i)
    draw_bar(at, in, static_cast<int>(i), state.selected == static_cast<int>(i) + 1);
  draw_values(at, in, state);
  for (std::size_t i = 0; i < in.data.size(); ++i)
    screen.put(at.frame.bottom - 1, at.bar_col(static_cast<int>(i)),
               centred_label(in, at, static_cast<int>(i)), in.colour);
  draw_captions(at, in);
  draw_selection(at, in, state);
  return true;
}

void resize(ChartState& state, Key key, int bars) {
  Rect& a = state.area;
  // Both limits are measured before the key applies: shrinking stops at 5 rows or at bars + 15
  // columns.
  const bool taller = a.bottom - a.top + 1 > kMinRows;
  const bool wider = a.right - a.left + 1 > bars + 15;
  // Ctrl-arrows grow the area toward the screen edges, clamped to rows 0..MAXROW()-1 and columns
  // 0..MAXCOL().
  if (key == ctrl(Key::Up)) a.top = std::max(a.top - 1, 0);
  if (key == ctrl(Key::Down)) a.bottom = std::min(a.bottom + 1, MAXROW() - 1);
  if (key == ctrl(Key::Left)) a.left = std::max(a.left - 1, 0);
  if (key == ctrl(Key::Right)) a.right = std::min(a.right + 1, MAXCOL());
  // Alt+Up raises the bottom and Alt+Down lowers the top, so both shrink the area.
  if (key == alt(Key::Up) && taller) --a.bottom;
  if (key == alt(Key::Down) && taller) ++a.top;
  if (key == alt(Key::Left) && wider) --a.right;
  if (key == alt(Key::Right) && wider) ++a.left;
}

void apply_key(ChartState& state, Key key, int bars) {
  // Example with 3 bars: Right goes 0→1→2→3→0, and Left goes 0→3→2.
  if (key == Key::Right) state.selected = (state.selected + 1) % (bars + 1);
  if (key == Key::Left) state.selected = (state.selected + bars) % (bars + 1);
  if (key == Key::F7)
    state.mode = state.mode == ValueMode::Off       ? ValueMode::Largest
                 : state.mode == ValueMode::Largest ? ValueMode::Every
                                                    : ValueMode::Off;
  if (key == Key::F8) state.grid = state.grid == glyph::kHorizontal ? U' ' : glyph::kHorizontal;
  // Every key reaches resize; a key that is not a Ctrl or Alt arrow changes nothing there.
  resize(state, key, bars);
}

Decimal largest_value(const std::vector<ChartBar>& data) {
  Decimal largest;
  for (const ChartBar& bar : data) largest = std::max(largest, bar.value);
  return largest;
}

}  // namespace

void GRAFICO(int top, int left, int bottom, int right, const std::vector<ChartBar>& data,
             std::string_view title, std::string_view y_caption, std::string_view x_caption,
             std::string_view picture, std::string_view colour, bool show_labels) {
  // Empty data returns before the screen is saved or drawn, which also keeps layout's division by
  // the bar count from dividing by zero.
  if (data.empty()) return;
  Screen& screen = console().screen();
  // Restoring this region at the start of each pass erases the previous drawing, which matters
  // after the area shrinks.
  const ScreenRegion saved = screen.save();
  const ChartInput in{data,
                      title,
                      y_caption,
                      x_caption,
                      picture,
                      colour,
                      colour_of(colour),
                      show_labels,
                      largest_value(data)};
  // Drawing starts with no bar selected, values off and the horizontal grid.
  ChartState state{{top, left, bottom, right}};
  const int bars = static_cast<int>(data.size());
  screen.set_cursor_shape(CursorShape::Hidden);
  while (true) {
    screen.restore(saved);
    screen.set_cursor_shape(CursorShape::Hidden);
    if (!draw_chart(state, in)) {
      // Values on the axis take room: without them the bars may still fit.
      if (state.mode != ValueMode::Off) {
        state.mode = ValueMode::Off;
        continue;
      }
      // Bars that do not fit even without values end the chart with this message; a resize that
      // leaves them too little room also lands here.
      MSGBOX2(kTooSmall);
      break;
    }
    const Key key = inkey();
    if (key == Key::Esc) break;
    apply_key(state, key, bars);
  }
  screen.restore(saved);
}

}  // namespace ventas::kit
