// Title bars, the alert, the text viewer and the progress mark.
#include <algorithm>
#include <cctype>
#include <string>

#include "base/text.h"
#include "kit/console.h"
#include "kit/routines.h"

namespace ventas::kit {

namespace {

std::string upper_ascii(std::string_view text) {
  std::string result(text);
  // The cast to unsigned char keeps bytes above 127 valid for toupper; in the default C locale
  // those bytes, UTF-8 included, stay as they are.
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

// The title bar's colour tells at a glance which company the session is in.
std::string_view company_bar_colour(std::string_view company) {
  // Upper-casing makes the match ignore case; the names are tried in order, the first substring
  // found decides, and any other company gets 15/5.
  std::string name = upper_ascii(company);
  if (name.find("TARVOS") != std::string::npos) return "15/4";
  if (name.find("DOSTREL") != std::string::npos) return "15/6";
  if (name.find("QUORVA") != std::string::npos) return "15/2";
  return "15/5";
}

std::vector<std::string> split_at(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  while (true) {
    auto at = text.find(separator);
    std::string piece(text.substr(0, at));
    // Carriage returns are dropped from each piece, so CR LF line ends split the same as LF alone.
    std::erase(piece, '\r');
    pieces.push_back(std::move(piece));
    // A text without the separator, even an empty one, gives one piece; a trailing separator gives
    // a final empty piece.
    if (at == std::string_view::npos) return pieces;
    text.remove_prefix(at + 1);
  }
}

// Lines of a text broken to `width` cells, as the viewer shows them.
std::vector<std::u32string> wrap(std::string_view text, int width) {
  std::vector<std::u32string> rows;
  for (const std::string& line : split_at(text, '\n')) {
    std::u32string chars = decode_utf8(line);
    // The do-while keeps an empty line as one empty row; a 170-character line at width 76 gives
    // rows of 76, 76 and 18.
    do {
      rows.push_back(chars.substr(0, width));
      chars.erase(0, std::min<std::size_t>(chars.size(), width));
    } while (!chars.empty());
  }
  return rows;
}

struct AlertLayout {
  std::vector<std::string> lines;
  std::vector<std::string> options;
  Rect box;
  int options_col = 0;
};

std::string option_label(const std::string& option) {
  return " " + option + " ";
}

AlertLayout layout_alert(std::string_view text, const std::vector<std::string>& options) {
  AlertLayout layout;
  for (const std::string& line : split_at(text, ';'))
    layout.lines.emplace_back(line.empty() ? " " : std::string(trim(line)));
  // With no options the alert offers a single Ok button.
  layout.options = options.empty() ? std::vector<std::string>{"Ok"} : options;
  // Starting at -2 counts the 2-cell gaps only between buttons: labels of 4 and 6 cells give -2 +
  // 6 + 8 = 10.
  int options_width = -2;
  for (const std::string& option : layout.options)
    options_width += text_width(option_label(option)) + 2;
  int inner = options_width;
  for (const std::string& line : layout.lines) inner = std::max(inner, text_width(line));
  // Adds 2 cells of margin on each side, capped so the box and its frame fit within kCols.
  inner = std::min(inner + 4, kCols - 2);
  // The height is the text lines plus the top frame, a blank row, the button row and the bottom
  // frame.
  int height = static_cast<int>(layout.lines.size()) + 4;
  int top = (kRows - height) / 2;
  int left = (kCols - inner - 2) / 2;
  layout.box = Rect{top, left, top + height - 1, left + inner + 1};
  // Centres the buttons inside the frame; integer division leaves an odd spare cell on the right.
  layout.options_col = left + 1 + (inner - options_width) / 2;
  return layout;
}

void draw_alert_options(const AlertLayout& layout, std::size_t chosen) {
  Screen& screen = console().screen();
  int col = layout.options_col;
  for (std::size_t i = 0; i < layout.options.size(); ++i) {
    Colour colour = parse_colour(i == chosen ? "+W/B" : "+W/R");
    // Each label starts 2 cells after the column that put returns for the previous one, matching
    // the width layout_alert counted.
    col = screen.put(layout.box.bottom - 1, col, option_label(layout.options[i]), colour) + 2;
  }
}

// The option whose first letter is `ch`, if any.
std::optional<std::size_t> option_by_letter(const AlertLayout& layout, char32_t ch) {
  // Only ASCII is folded to lower case; other characters must match exactly.
  auto fold = [](char32_t c) { return c < 128 ? std::tolower(static_cast<int>(c)) : c; };
  for (std::size_t i = 0; i < layout.options.size(); ++i) {
    std::u32string chars = decode_utf8(trim(layout.options[i]));
    // Options are trimmed first, so the letter is the first non-blank one; the first option with
    // that letter wins.
    if (!chars.empty() && fold(chars[0]) == fold(ch)) return i;
  }
  return std::nullopt;
}

}  // namespace

int ALERT(std::string_view text, const std::vector<std::string>& options) {
  Console& con = console();
  AlertLayout layout = layout_alert(text, options);
  ScreenGuard keep(layout.box);
  con.screen().set_cursor_shape(CursorShape::Hidden);
  BOX(layout.box.top, layout.box.left, layout.box.bottom, layout.box.right, "+W/R");
  for (std::size_t i = 0; i < layout.lines.size(); ++i)
    say(layout.box.top + 1 + static_cast<int>(i), layout.box.left + 2, layout.lines[i], "+W/R");
  std::string joined;
  // The backend hears the lines joined with newlines instead of the caller's ';'.
  for (const std::string& line : layout.lines) joined += (joined.empty() ? "" : "\n") + line;
  con.backend().shown("ALERT", joined);
  std::size_t chosen = 0;
  const std::size_t count = layout.options.size();
  while (true) {
    draw_alert_options(layout, chosen);
    Key key = con.inkey();
    // Esc gives 0 and Enter the highlighted option's number from 1.
    if (key == Key::Esc) return 0;
    if (key == Key::Enter) return static_cast<int>(chosen) + 1;
    if (key == Key::Right) chosen = (chosen + 1) % count;
    // Adding count before subtracting avoids unsigned wrap at 0: Left on the first of 3 options
    // goes to the third.
    if (key == Key::Left) chosen = (chosen + count - 1) % count;
    // A letter matching an option chooses it at once, without Enter.
    if (auto picked = option_by_letter(layout, key.ch())) return static_cast<int>(*picked) + 1;
  }
}

void PANTALLA(std::string_view company, std::string_view title, std::string_view user,
              bool clear_all) {
  Console& con = console();
  Colour bar = parse_colour(company_bar_colour(company));
  if (clear_all) clear_area(kWholeScreen, "b/b");
  // The two top rows are filled in the company's colour before the texts are laid over them.
  con.screen().fill({0, 0, 1, MAXCOL()}, U' ', bar);
  con.screen().put(0, 0, company, bar);
  con.screen().put(1, 0, title, bar);
  con.screen().put(0, MAXCOL() - 9, con.clock().today().dmy(), bar);
  // The user name is right-aligned on row 1 by its display width, below the date near the end of
  // row 0.
  con.screen().put(1, kCols - text_width(user), user, bar);
}

void TITULO(std::string_view title, bool clear) {
  constexpr int kBandLeft = 30, kBandWidth = 50;
  Screen& screen = console().screen();
  // Clearing starts at row 2, leaving the two title rows that PANTALLA draws.
  if (clear) clear_area({2, 0, MAXROW(), MAXCOL()}, "b/b");
  screen.fill({1, kBandLeft, 1, kBandLeft + kBandWidth - 1}, U' ', parse_colour("15/5"));
  std::u32string chars = decode_utf8(title);
  chars.resize(std::min<std::size_t>(chars.size(), kBandWidth));
  // The title is cut to 50 characters and centred in the band; a 20-character title starts at
  // column 30 + 15 = 45.
  int col = kBandLeft + (kBandWidth - static_cast<int>(chars.size())) / 2;
  screen.put(1, col, encode_utf8(chars), parse_colour("+gr/5"));
}

namespace {

constexpr Rect kMemoBox{6, 2, 30, MAXCOL() - 2};
// The text area is the box minus its one-cell frame on every side.
constexpr Rect kMemoText{7, 3, 29, MAXCOL() - 3};

void draw_memo_page(const std::vector<std::u32string>& rows, int first, Colour colour) {
  Screen& screen = console().screen();
  screen.fill(kMemoText, U' ', colour);
  for (int row = kMemoText.top; row <= kMemoText.bottom; ++row) {
    // first is the wrapped row shown on the top line of the page.
    std::size_t index = static_cast<std::size_t>(first + row - kMemoText.top);
    if (index < rows.size()) screen.put(row, kMemoText.left, encode_utf8(rows[index]), colour);
  }
}

// The first row shown after a key, kept within the text.
int scrolled(Key key, int first, int last_first) {
  const int page = kMemoText.bottom - kMemoText.top + 1;
  if (key == Key::Up)
    first -= 1;
  else if (key == Key::Down)
    first += 1;
  else if (key == Key::PgUp)
    first -= page;
  else if (key == Key::PgDn)
    first += page;
  else if (key == Key::Home || key == ctrl(Key::PgUp))
    first = 0;
  else if (key == Key::End || key == ctrl(Key::PgDn))
    first = last_first;
  // Clamping keeps a full last page: with 30 rows and a page of 23, last_first is 7. Keys that do
  // not scroll leave first as it was.
  return std::clamp(first, 0, last_first);
}

}  // namespace

void VERMEMO(std::string_view text, std::string_view colour) {
  Console& con = console();
  ScreenGuard keep(kMemoBox);
  // The colour is set before standard() is read, so the page is drawn in the caller's standard
  // pair.
  set_colour(colour);
  con.screen().set_cursor_shape(CursorShape::Hidden);
  Colour standard = con.screen().standard();
  BOX(kMemoBox.top, kMemoBox.left, kMemoBox.bottom, kMemoBox.right);
  std::vector<std::u32string> rows = wrap(text, kMemoText.right - kMemoText.left + 1);
  const int page = kMemoText.bottom - kMemoText.top + 1;
  // Zero when the text fits on one page, so no key scrolls it.
  const int last_first = std::max(static_cast<int>(rows.size()) - page, 0);
  con.backend().shown("VERMEMO", text);
  int first = 0;
  while (true) {
    draw_memo_page(rows, first, standard);
    Key key = con.inkey();
    // Only Esc leaves; every other key goes through scrolled().
    if (key == Key::Esc) return;
    first = scrolled(key, first, last_first);
  }
}

bool MOLINO2(int row, int col, std::string_view colour, Clock::Duration interval) {
  constexpr int kFrames = 7, kWidth = 6;
  // One progress mark at a time: the state belongs to the console, not to a call.
  Console& con = console();
  std::optional<Clock::TimePoint>& last_drawn = con.state().mark_drawn;
  int& frame = con.state().mark_frame;
  Clock::TimePoint now = con.clock().now();
  // Draws at most once per interval, timed from the last draw kept in the console state; a time
  // earlier than that draw redraws at once.
  if (last_drawn && now >= *last_drawn && now - *last_drawn < interval) return true;
  last_drawn = now;
  std::u32string cells(kWidth, U' ');
  // frame runs 0..6 and fills that many of the 6 cells: 0 is blank, 3 is half full, 6 is full,
  // then it goes back to 0.
  std::fill_n(cells.begin(), frame, glyph::kSmallSquare);
  con.screen().put(row, col, encode_utf8(cells), colour_of(colour));
  frame = (frame + 1) % kFrames;
  con.refresh();
  // The result is true on every path.
  return true;
}

}  // namespace ventas::kit
