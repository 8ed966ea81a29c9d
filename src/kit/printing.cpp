/*
 * Sends report text to printer ports and drives the print menu that routes a report to a port, the
 * screen viewer, the desktop or a file. A report is a callable that writes to a stream; produce
 * runs it into a string while a box names the destination. PrinterPorts::print converts that
 * string to Windows-1252 and appends it to a device or pipes it to a command. view_listing scrolls
 * it on screen, and the file choices write it through WRITEFILE. IMPRIMIR loops over a two-item
 * light bar; its second item opens the seven-item options menu, whose Outcome tells IMPRIMIR
 * whether to return or show the menu again.
 */
#include "kit/printing.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/codepage.h"
#include "base/files.h"
#include "base/text.h"
#include "kit/console.h"
#include "kit/routines.h"

namespace ventas::kit {

// --- Printer ports ---

const PrinterTarget* PrinterPorts::target(std::string_view port) const {
  // An exact route wins. The fallback is used only when it has a destination, so after clear() no
  // port prints anywhere.
  if (auto found = routes_.find(port); found != routes_.end()) return &found->second;
  return fallback_.where.empty() ? nullptr : &fallback_;
}

std::string PrinterPorts::destination(std::string_view port) const {
  const PrinterTarget* to = target(port);
  return to ? to->where : std::string();
}

namespace {

// Append mode adds the bytes to a device or file without truncating it. Checking fail() after
// close() catches a failed open, write or flush alike.
bool write_device(const std::string& path, const std::string& bytes) {
  std::ofstream device(path, std::ios::binary | std::ios::app);
  device.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  device.close();
  return !device.fail();
}

// The command comes from the settings file, never from what a user typed.
bool write_command(const std::string& command, const std::string& bytes) {
  // A command that stops reading early must not take the program down with it.
  auto previous = std::signal(SIGPIPE, SIG_IGN);
  // popen and pclose are POSIX. pclose runs even after a short write, so the child is always
  // waited for. The result is true only when every byte went in and the command exited with status
  // 0.
  FILE* pipe = popen(command.c_str(), "w");
  bool written =
      pipe != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), pipe) == bytes.size();
  if (pipe != nullptr) written = pclose(pipe) == 0 && written;
  std::signal(SIGPIPE, previous);
  return written;
}

}  // namespace

bool PrinterPorts::print(std::string_view port, std::string_view text) const {
  const PrinterTarget* to = target(port);
  if (to == nullptr) return false;
  const std::string bytes = utf8_to_cp1252(text);
  return to->kind == PrinterTarget::Kind::Device ? write_device(to->where, bytes)
                                                 : write_command(to->where, bytes);
}

PrinterPorts& printer_ports() {
  static PrinterPorts ports;
  return ports;
}

// --- Listing viewer ---

namespace {

// Splits on '\n' and drops '\r', so CRLF and LF text give the same lines. One trailing newline
// adds no empty line: "a\nb\n" gives {"a", "b"}. An empty text gives one empty line.
std::vector<std::u32string> listing_lines(std::string_view text) {
  std::vector<std::u32string> lines(1);
  for (char32_t ch : decode_utf8(text)) {
    if (ch == U'\n')
      lines.emplace_back();
    else if (ch != U'\r')
      lines.back() += ch;
  }
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  return lines;
}

struct ListingView {
  int first_line = 0;
  int first_col = 0;
};

// Clears the screen rows, then draws each visible line from first_col, cut to kCols characters.
// Rows past the last line stay blank.
void draw_listing(const std::vector<std::u32string>& lines, const ListingView& view) {
  Screen& screen = console().screen();
  const Colour colour = screen.standard();
  screen.fill({0, 0, MAXROW() - 1, MAXCOL()}, U' ', colour);
  for (int row = 0; row < MAXROW(); ++row) {
    const std::size_t index =
        static_cast<std::size_t>(view.first_line) + static_cast<std::size_t>(row);
    if (index >= lines.size()) break;
    const std::u32string& line = lines[index];
    if (static_cast<std::size_t>(view.first_col) < line.size())
      screen.put(row, 0, encode_utf8(line.substr(static_cast<std::size_t>(view.first_col), kCols)),
                 colour);
  }
}

// last_line keeps the final page full: 100 lines on a 24-row page give a highest first_line of 76.
// Clamping after every move keeps Up at the top at 0 and stops PgDn at last_line. last_col is
// derived the same way from the widest line.
void scroll_listing(ListingView& view, Key key, int line_count, int widest) {
  const int page = MAXROW();
  const int last_line = std::max(line_count - page, 0);
  const int last_col = std::max(widest - kCols, 0);
  if (key == Key::Up) --view.first_line;
  if (key == Key::Down) ++view.first_line;
  if (key == Key::PgUp) view.first_line -= page;
  if (key == Key::PgDn) view.first_line += page;
  if (key == Key::Home || key == ctrl(Key::PgUp)) view.first_line = 0;
  if (key == Key::End || key == ctrl(Key::PgDn)) view.first_line = last_line;
  if (key == Key::Left) --view.first_col;
  if (key == Key::Right) ++view.first_col;
  view.first_line = std::clamp(view.first_line, 0, last_line);
  view.first_col = std::clamp(view.first_col, 0, last_col);
}

}  // namespace

// Redraws the whole listing after every key; keys that scroll_listing ignores just redraw the same
// view.
void view_listing(std::string_view text) {
  ScreenGuard keep;
  Console& con = console();
  con.screen().set_cursor_shape(CursorShape::Hidden);
  const std::vector<std::u32string> lines = listing_lines(text);
  int widest = 0;
  // Widths are counted in code points, matching the decoded lines and kCols in the column clamp.
  for (const std::u32string& line : lines) widest = std::max(widest, static_cast<int>(line.size()));
  MSG("[↑][↓] [←][→]   [Escape] Fin");
  con.backend().shown("LISTADO", text);
  ListingView view;
  while (true) {
    draw_listing(lines, view);
    const Key key = con.inkey();
    if (key == Key::Esc) return;
    scroll_listing(view, key, static_cast<int>(lines.size()), widest);
  }
}

// --- Print menu ---

namespace {

constexpr Rect kMenuBox{6, 12, 20, 66};
constexpr Rect kPrintingBox{21, 10, 24, 70};

struct MenuItem {
  int row;
  int col;
  std::string text;
};

// Light bar over fixed items: Up/Down wrap, Enter picks (1..n), Esc gives 0.
int light_bar(const std::vector<MenuItem>& items, int chosen) {
  Console& con = console();
  const int count = static_cast<int>(items.size());
  while (true) {
    for (int i = 0; i < count; ++i) {
      const Colour colour =
          i + 1 == chosen ? con.screen().colours().selected() : con.screen().colours().standard();
      con.screen().put(items[i].row, items[i].col, items[i].text, colour);
    }
    const Key key = con.inkey();
    if (key == Key::Esc) return 0;
    if (key == Key::Enter) return chosen;
    if (key == Key::Down) chosen = chosen % count + 1;
    if (key == Key::Up) chosen = (chosen + count - 2) % count + 1;
    if (key == Key::Home) chosen = 1;
    if (key == Key::End) chosen = count;
  }
}

std::vector<MenuItem> main_menu() {
  return {{8, 29, "   I M P R I M I R   "}, {9, 29, "Opciones de impresión"}};
}

std::vector<MenuItem> options_menu() {
  const char* texts[] = {" Imprimir en impresora LPT1   ", " Imprimir en impresora LPT2   ",
                         " Imprimir en impresora LPT3   ", " Ver listado por pantalla     ",
                         " Ver listado en forma externa ", " Exportar a Word              ",
                         " Enviar a un archivo de texto "};
  std::vector<MenuItem> items;
  items.reserve(7);
  // Rows 11 to 17; item i + 1 matches the case of the same number in options().
  for (int i = 0; i < 7; ++i) items.push_back({11 + i, 24, texts[i]});
  return items;
}

void draw_menu_box() {
  BOX(kMenuBox.top, kMenuBox.left, kMenuBox.bottom, kMenuBox.right, "n/bg");
  say(6, 20, "< M O D U L O   D E   I M P R E S I O N >", "+w/bg");
}

// Runs the report with its output captured, while the box tells where it goes.
std::string produce(const TextListing& report, std::string_view name, std::string_view device) {
  ScreenGuard keep(kPrintingBox);
  BOX(kPrintingBox.top, kPrintingBox.left, kPrintingBox.bottom, kPrintingBox.right, "+gr/r");
  say(22, 12, "Imprimiendo listado  " + std::string(name), "+gr/r");
  say(23, 12, "Destino [" + std::string(device) + "]", "+gr/r");
  console().refresh();
  std::ostringstream out;
  report(out);
  return out.str();
}

bool print_on(std::string_view port, const TextListing& report, std::string_view name) {
  const std::string text = produce(report, name, port);
  if (printer_ports().print(port, text)) return true;
  return MSGBOX2("No se pudo imprimir en " + std::string(port));
}

bool write_listing(const std::string& path, std::string_view text) {
  if (WRITEFILE(path, utf8_to_cp1252(text))) return true;
  return MSGBOX2("No se pudo crear archivo " + path);
}

// Directory errors are ignored; a folder that cannot be made shows up later as a failed write.
std::string new_file_name(std::string_view extension, std::string_view folder) {
  std::error_code ignored;
  std::filesystem::create_directories(std::string(folder), ignored);
  return NOMARCH(extension, folder, console().clock());
}

// The listing goes to a file first, whose path is shown as the destination. Printing afterwards
// goes to LPT1, and its result is ignored. The file is removed after viewing, and the result is
// true whenever the file was written.
bool view_on_screen(const TextListing& report, std::string_view name, std::string_view folder) {
  const std::string path = new_file_name("txt", folder);
  const std::string text = produce(report, name, path);
  if (!write_listing(path, text)) return false;
  view_listing(text);
  if (CONFIRMA("¿ Desea imprimir este listado ?")) printer_ports().print("LPT1", text);
  std::filesystem::remove(path);
  return true;
}

// The file is kept unless the user agrees to delete it after the desktop program has been opened
// on it.
bool view_outside(const TextListing& report, std::string_view name, std::string_view folder,
                  std::string_view extension) {
  const std::string path = new_file_name(extension, folder);
  const std::string text = produce(report, name, path);
  if (!write_listing(path, text)) return false;
  console().backend().open_file(path);
  if (CONFIRMA("Desea eliminar archivo generado")) std::filesystem::remove(path);
  return true;
}

// One-line entry of a file name: 60 characters shown 34 at a time; Enter
// accepts, Esc gives nothing.
std::optional<std::string> ask_file_name(std::string_view name) {
  constexpr int kRow = 19, kLabelCol = 14, kCol = 23, kShown = 34, kLongest = 60;
  Console& con = console();
  say(kRow, kLabelCol, "Archivo:", "n/bg");
  std::u32string chars = decode_utf8(name);
  chars.resize(std::min<std::size_t>(chars.size(), kLongest));
  std::size_t at = chars.size();
  con.screen().set_cursor_shape(CursorShape::Normal);
  while (true) {
    const std::size_t first = at >= kShown ? at - kShown + 1 : 0;
    std::u32string shown = chars.substr(first, kShown);
    shown.resize(kShown, U' ');
    con.screen().put(kRow, kCol, encode_utf8(shown), con.screen().colours().selected());
    con.screen().move_cursor(kRow, kCol + static_cast<int>(at - first));
    const Key key = con.inkey();
    if (key == Key::Esc) return std::nullopt;
    if (key == Key::Enter) return std::string(trim(encode_utf8(chars)));
    if (key == Key::Left && at > 0) --at;
    if (key == Key::Right && at < chars.size()) ++at;
    if (key == Key::Home) at = 0;
    if (key == Key::End) at = chars.size();
    if (key == Key::Backspace && at > 0) chars.erase(--at, 1);
    if (key == Key::Del && at < chars.size()) chars.erase(at, 1);
    // Any character key is inserted at the cursor, not only those valid in a file name.
    if (key.is_char() && chars.size() < kLongest) chars.insert(at++, 1, key.ch());
  }
}

bool write_text_file(const TextListing& report, std::string_view name, std::string_view folder) {
  MSG("Confirme o modifique el nombre del archivo    [Escape] Cancela");
  // The suggested name is a fresh NOMARCH path in the folder; Esc or a blank name returns false
  // without writing.
  const std::optional<std::string> path = ask_file_name(new_file_name("txt", folder));
  console().screen().set_cursor_shape(CursorShape::Hidden);
  if (!path || path->empty()) return false;
  return write_listing(*path, produce(report, name, *path));
}

enum class Next { Menu, End };

// next tells IMPRIMIR whether to show the first menu again or return; done tells whether something
// was printed or written.
struct Outcome {
  Next next = Next::Menu;
  bool done = false;
};

// One choice of the options menu; Esc there goes back to the first menu.
Outcome options(const TextListing& report, std::string_view name, std::string_view folder) {
  static const char* kPorts[] = {"LPT1", "LPT2", "LPT3"};
  // The light bar starts on item 4. Redrawing the box afterwards erases the option items from the
  // menu area.
  const int choice = light_bar(options_menu(), 4);
  draw_menu_box();
  switch (choice) {
    case 1:
    case 2:
    case 3:
      // Declining the confirmation still ends the whole menu, with nothing printed.
      if (!CONFIRMA("¿ Confirma imprimir listado ?")) return {Next::End, false};
      return {Next::End, print_on(kPorts[choice - 1], report, name)};
    case 4:
      return {Next::Menu, view_on_screen(report, name, folder)};
    case 5:
      return {Next::Menu, view_outside(report, name, folder, "txt")};
    case 6:
      return {Next::Menu, view_outside(report, name, folder, "doc")};
    case 7: {
      const bool written = write_text_file(report, name, folder);
      // Writing a file ends the menu only on success; a cancelled or failed write goes back to the
      // first menu.
      return {written ? Next::End : Next::Menu, written};
    }
  }
  // Reached when Esc gives 0, which returns to the first menu.
  return {Next::Menu, false};
}

}  // namespace

// done accumulates with OR. print_on runs before `|| done`, and a later failure cannot clear an
// earlier success. Esc on the first menu returns the accumulated value.
bool IMPRIMIR(const TextListing& report, std::string_view name, bool more_options,
              std::string_view folder) {
  ScreenGuard keep;
  set_colour("w/b,+w/r");
  console().screen().set_cursor_shape(CursorShape::Hidden);
  bool done = false;
  while (true) {
    draw_menu_box();
    const int choice = light_bar(main_menu(), 1);
    if (choice == 0) return done;
    if (choice == 1) {
      if (CONFIRMA("¿ Confirma imprimir listado ?")) done = print_on("LPT1", report, name) || done;
      continue;
    }
    // Without more_options, the second item only shows a message and the menu stays.
    if (!more_options) {
      MSGBOX2("Opciones no disponibles...");
      continue;
    }
    const Outcome outcome = options(report, name, folder);
    done = outcome.done || done;
    if (outcome.next == Next::End) return done;
  }
}

}  // namespace ventas::kit
