/*
 * Builds the toolkit's standard windows on the form model. Most functions size a Form from their
 * text, add labels and buttons whose click handlers write a local result variable captured by
 * reference and close the form, then call run() and return that local; MSGINFO2, MSGSTOP and
 * WINVERTEXTO return nothing from their buttons. make_box tags each window with a role, a kind and
 * its text, and apply_answer lets a typed answer press the same buttons a user would. The progress
 * window instead lives in a function-local static between OPENWINPROCESO and CLOSEWINPROCESO, and
 * the supervisor password comes from an installed provider. The file also writes a grid as a
 * tab-separated file and reads the workstation's addresses, login and host name.
 */
#include "kit/windows.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/clock.h"
#include "base/codepage.h"
#include "base/files.h"
#include "base/text.h"
#include "kit/console.h"
#include "kit/screen.h"

namespace ventas::kit {

namespace {

// Band behind MSGINFO2's text; the next two are the progress window's background and its text
// colour.
constexpr Rgb kBand{248, 244, 199};
constexpr Rgb kProgressBackground{242, 255, 204};
constexpr Rgb kBlue{0, 0, 255};

// Counts code points, not bytes, so "sí" is 2 wide although it takes 3 bytes; window widths below
// are derived from this.
int chars(std::string_view text) {
  return static_cast<int>(decode_utf8(text).size());
}

// Zero for an empty vector, which the min widths of each box then cover.
int longest(const std::vector<std::string>& texts) {
  int widest = 0;
  for (const std::string& text : texts) widest = std::max(widest, chars(text));
  return widest;
}

// The separator goes only between items: {"a","b"} with "\n" gives "a\nb", and an empty vector
// gives "".
std::string join(const std::vector<std::string>& lines, std::string_view separator) {
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) joined += separator;
    joined += lines[i];
  }
  return joined;
}

// Lines at LF, CR dropped; a final line break opens no further line.
std::vector<std::string> split_lines(std::string_view text) {
  // Starts with one line so an empty text still yields one line, keeping every count-based height
  // at least one row tall.
  std::vector<std::string> lines(1);
  for (char ch : text) {
    if (ch == '\n')
      lines.emplace_back();
    else if (ch != '\r')
      lines.back() += ch;
  }
  // Trace "a\nb\n": the loop gives {"a","b",""} and the trailing empty line is dropped; "\n" alone
  // gives {""}.
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  return lines;
}

// Every CR becomes CR LF and a doubled LF is one: texts that come with CR, LF or
// CR LF breaks all end up with one break per line.
std::string normalise_breaks(std::string_view text) {
  // First pass, e.g. "a\r\nb" becomes "a\r\n\nb" and "a\rb" becomes "a\r\nb".
  std::string crlf;
  for (char ch : text) {
    crlf += ch;
    if (ch == '\r') crlf += '\n';
  }
  std::string single;
  // Second pass collapses "\n\n" to one LF, so "a\r\n\nb" returns to "a\r\nb"; split_lines then
  // drops the CR.
  for (std::size_t i = 0; i < crlf.size(); ++i) {
    single += crlf[i];
    if (crlf[i] == '\n' && i + 1 < crlf.size() && crlf[i + 1] == '\n') ++i;
  }
  return single;
}

// Trims first, then folds only A to Z; bytes of multi-byte UTF-8 characters pass through
// unchanged.
std::string lower(std::string_view text) {
  std::string lowered(trim(text));
  for (char& ch : lowered)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return lowered;
}

// Words a script or user may type as yes; " OK " and "Y" match after trimming and lowering.
bool is_yes(std::string_view answer) {
  const std::string word = lower(answer);
  return word == "yes" || word == "y" || word == "si" || word == "sí" || word == "s" ||
         word == "ok";
}

bool is_no(std::string_view answer) {
  const std::string word = lower(answer);
  return word == "no" || word == "n" || word == "salir";
}

// The font defaults to a value-initialised Font when none is given.
Label& add_label(Form& form, std::string name, std::string_view caption, Geometry at,
                 Font font = {}) {
  Label& label = form.add<Label>(std::move(name), at);
  label.set_caption(caption);
  label.font = std::move(font);
  return label;
}

Button& add_button(Form& form, std::string name, std::string caption, Geometry at, Action click) {
  Button& button = form.add<Button>(std::move(name), at);
  // The accelerator is the caption's first code point ("Salir" gives 'S'); an empty caption gets
  // none.
  button.accelerator =
      decode_utf8(caption).empty() ? std::nullopt : std::optional(decode_utf8(caption)[0]);
  button.caption = std::move(caption);
  button.on_click = std::move(click);
  return button;
}

// A button that ends the window, after storing what it means.
template <typename T>
Button& add_result_button(Form& form, std::string name, std::string caption, Geometry at, T& result,
                          T value) {
  // The form and result are captured by reference, so both must outlive run(); value is captured
  // by copy.
  return add_button(form, std::move(name), std::move(caption), at, [&form, &result, value] {
    result = value;
    form.close();
  });
}

// Every box calls this before run() or show(), recording its role, a kind naming the calling
// function, and the text it was given.
void make_box(Form& form, Form::Role role, std::string_view kind, std::string_view text) {
  form.role = role;
  form.transcript_kind = kind;
  form.transcript_text = text;
}

Date today() {
  return session_clock().today();
}

// Without a window backend a fixed 1280 by 800 desktop is assumed, so full-screen sizes can still
// be computed.
Size desktop() {
  return has_window_backend() ? window_backend().desktop() : Size{1280, 800};
}

// A function-local static holding no callable until install_master_key_provider swaps one in.
MasterKeyProvider& master_key_provider() {
  static MasterKeyProvider provider;
  return provider;
}

std::string master_key() {
  // An empty std::function is tested first, so no provider reads as an empty key rather than
  // throwing.
  return master_key_provider() ? master_key_provider()() : std::string();
}

// One slot shared by OPENWINPROCESO and CLOSEWINPROCESO, holding the progress form while it is
// shown.
std::unique_ptr<Form>& progress_window() {
  static std::unique_ptr<Form> form;
  return form;
}

// Maps each alternative of the cell variant to text; a bool becomes "SI" or "NO" and any other
// alternative "?".
std::string spreadsheet_cell(const CellValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* number = std::get_if<Decimal>(&value)) return number->str();
  if (const auto* date = std::get_if<Date>(&value)) return date->dmy();
  if (const auto* logical = std::get_if<bool>(&value)) return *logical ? "SI" : "NO";
  return "?";
}

// A header row from the column headers, then one row per grid row; every cell, including the last,
// is followed by a tab, and rows end in CR LF.
std::string spreadsheet_text(const Grid& grid) {
  std::string text;
  for (const GridColumn& column : grid.columns) text += column.header + '\t';
  text += "\r\n";
  for (int row = 0; row < grid.row_count(); ++row) {
    for (int col = 0; col < grid.column_count(); ++col)
      text += spreadsheet_cell(grid.value(row, col)) + '\t';
    text += "\r\n";
  }
  return text;
}

// False when there is no console; otherwise whatever the backend's open_file reports.
bool open_with_desktop(const std::filesystem::path& file) {
  return has_console() && console().backend().open_file(file);
}

}  // namespace

bool MSGINFO2(std::string_view text, std::string_view title, int seconds, Rgb background,
              bool monospaced, bool topmost) {
  // Lines are split before the open check, so the width and height below use the normalised lines.
  const std::vector<std::string> lines = split_lines(normalise_breaks(text));
  // A second information box while "_Win_1" is open shows nothing and still returns false.
  if (is_window_open("_Win_1")) return false;
  const int count = static_cast<int>(lines.size());
  // 12 pixels per character of the longest line or title, at least 100: a 20-character line gives
  // 240.
  const int width = std::max(100, 12 * std::max(longest(lines), chars(title)));
  // 135 pixels of frame, title and button plus 20 per line: three lines give 195.
  const int height = 135 + 20 * count;
  Form form("_Win_1", std::string(title), width, height);
  form.background = background;
  form.flags = {
      .topmost = topmost, .no_resize = true, .esc_closes = true, .no_minimize_maximize = true};
  add_label(form, "lbl_titulo", title, {0, 8, width, 30}, {"Times NEW Roman", 18}).align =
      Align::Centre;
  Frame& band = form.add<Frame>("frm_texto", {10, 42, width - 20, 20 * count + 16});
  band.font = {"Arial", 13, true};
  band.background = kBand;
  add_label(form, "lbl_texto", join(lines, "\n"), {16, 50, width - 32, 20 * count},
            {monospaced ? "Courier New" : "Times NEW Roman", 12});
  Button& ok = add_button(form, "btn_ok", "OK", {(width - 60) / 2, height - 60, 60, 25},
                          [&form] { form.close(); });
  ok.is_default = true;
  form.focus("btn_ok");
  // Zero or negative seconds add no timer, so the box waits for OK or Esc.
  if (seconds >= 1)
    form.add_timer("tmr_cierre", std::chrono::seconds(seconds), [&form] { form.close(); });
  make_box(form, Form::Role::Information, "MSGINFO2", text);
  form.run();
  return false;
}

bool MSGCONFIRMA(std::string_view text, std::string_view title, Rgb background) {
  const std::vector<std::string> lines = split_lines(normalise_breaks(text));
  const int count = static_cast<int>(lines.size());
  const int width = std::max(100, 12 * std::max(longest(lines), chars(title)));
  const int height = 115 + 20 * count;
  Form form("form_MsgConfirma", std::string(title), width, height);
  form.background = background;
  form.flags = {.no_caption = true, .topmost = true, .no_resize = true, .esc_closes = true};
  add_label(form, "lbl_texto", join(lines, "\n"), {10, 10, width - 20, 20 * count + 10},
            {"Courier New", 12});
  bool confirmed = false;
  add_result_button(form, "btn_ok", "OK", {width / 2 - 85, height - 50, 80, 25}, confirmed, true);
  add_result_button(form, "btn_salir", "Salir", {width / 2 + 5, height - 50, 80, 25}, confirmed,
                    false);
  // Enter is bound to a plain close that skips btn_ok, so it leaves confirmed false.
  form.keys[Key::Enter] = [&form] { form.close(); };
  form.focus("btn_ok");
  make_box(form, Form::Role::Question, "MSGCONFIRMA", text);
  // Yes words press OK and no words press Salir; any other answer returns false so it is not
  // taken.
  form.apply_answer = [&form](std::string_view answer) {
    if (!is_yes(answer) && !is_no(answer)) return false;
    form.get<Button>(is_yes(answer) ? "btn_ok" : "btn_salir").click();
    return true;
  };
  form.run();
  return confirmed;
}

bool MSGSTOP(std::string_view text, std::string_view title) {
  const std::vector<std::string> lines = split_lines(normalise_breaks(text));
  const int count = static_cast<int>(lines.size());
  // 8 pixels per character plus 60, at least 250: a 30-character line gives 300.
  const int width = std::max(250, 8 * longest(lines) + 60);
  const int height = 100 + 20 * count;
  Form form("form_MsgStop", std::string(title), width, height);
  form.flags = {.no_resize = true, .esc_closes = true, .no_minimize_maximize = true};
  Label& label = add_label(form, "lbl_texto", join(lines, "\n"),
                           {20, 15, width - 40, 20 * count + 5}, {"Arial", 10, true});
  // The stop box's text is drawn in dark red.
  label.foreground = Rgb{192, 0, 0};
  Button& ok = add_button(form, "btn_ok", "OK", {(width - 80) / 2, height - 50, 80, 25},
                          [&form] { form.close(); });
  ok.is_default = true;
  form.focus("btn_ok");
  make_box(form, Form::Role::Information, "MSGSTOP", text);
  form.run();
  return false;
}

bool CONFIRMAWIN(std::string_view question) {
  const std::vector<std::string> lines = split_lines(normalise_breaks(question));
  const int count = static_cast<int>(lines.size());
  const int width = std::max(260, 8 * longest(lines) + 60);
  const int height = 105 + 20 * count;
  Form form("form_ConfirmaWin", "Confirmar", width, height);
  form.flags = {.no_resize = true, .esc_closes = true, .no_minimize_maximize = true};
  add_label(form, "lbl_pregunta", join(lines, "\n"), {20, 15, width - 40, 20 * count + 5},
            {"Arial", 10})
      .align = Align::Centre;
  // Starts false, so closing by Esc returns no.
  bool yes = false;
  add_result_button(form, "btn_si", "Si", {width / 2 - 85, height - 50, 80, 25}, yes, true);
  add_result_button(form, "btn_no", "No", {width / 2 + 5, height - 50, 80, 25}, yes, false);
  form.focus("btn_si");
  make_box(form, Form::Role::Question, "CONFIRMAWIN", question);
  form.apply_answer = [&form](std::string_view answer) {
    if (!is_yes(answer) && !is_no(answer)) return false;
    form.get<Button>(is_yes(answer) ? "btn_si" : "btn_no").click();
    return true;
  };
  form.run();
  return yes;
}

AlertLayout walert_layout(const std::vector<std::string>& lines,
                          const std::vector<std::string>& buttons) {
  AlertLayout layout;
  const int count = static_cast<int>(buttons.size());
  layout.button_width = std::max(8 * longest(buttons), 59);
  const int text_width = static_cast<int>(std::lround(8.1 * longest(lines)));
  layout.width = std::max({count * layout.button_width + (count + 1) * 15, text_width + 30, 150});
  layout.height = 118 + 18 * (static_cast<int>(lines.size()) - 1);
  return layout;
}

namespace {

// Splits at ';' and trims each piece; an empty piece becomes " ", so "a;;b" gives {"a"," ","b"},
// and the result always has at least one line.
std::vector<std::string> alert_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::string_view rest = text;
  while (true) {
    std::size_t end = rest.find(';');
    std::string line(trim(rest.substr(0, end)));
    lines.push_back(line.empty() ? " " : line);
    if (end == std::string_view::npos) return lines;
    rest.remove_prefix(end + 1);
  }
}

// An answer picks a button by its number (0 closes) or by its caption.
bool answer_alert(Form& form, const std::vector<std::string>& captions, std::string_view answer) {
  // A number from 0 to the button count picks by position; anything else, including out-of-range
  // numbers, falls to the caption match.
  std::optional<Decimal> number = Decimal::parse(answer);
  int index = -1;
  if (number && *number >= 0 && *number <= static_cast<int>(captions.size()))
    index = static_cast<int>(number->to_int());
  for (std::size_t i = 0; i < captions.size() && index < 0; ++i)
    if (lower(captions[i]) == lower(answer)) index = static_cast<int>(i) + 1;
  if (index < 0) return false;
  // Index 0 closes without pressing a button, so WALERT returns 0.
  if (index == 0)
    form.close();
  else
    form.get<Button>("btn_" + std::to_string(index)).click();
  return true;
}

}  // namespace

int WALERT(std::string_view text, const std::vector<std::string>& buttons, std::string_view title) {
  const std::vector<std::string> lines = alert_lines(text);
  // No buttons means a single "OK"; more than five are cut to the first five.
  std::vector<std::string> captions = buttons.empty() ? std::vector<std::string>{"OK"} : buttons;
  if (captions.size() > 5) captions.resize(5);
  const AlertLayout layout = walert_layout(lines, captions);
  const std::string caption =
      title.empty() ? std::string(buttons.empty() ? "Información..." : "Seleccione...")
                    : std::string(title);
  Form form("form_WAlert", caption, layout.width, layout.height);
  form.flags = {.no_resize = true, .esc_closes = true, .no_minimize_maximize = true};
  const int count = static_cast<int>(lines.size());
  for (int i = 1; i <= count; ++i)
    add_label(form, "lbl_" + std::to_string(i), lines[i - 1], {0, 18 * i - 2, layout.width, 18},
              {"Calibri", 10})
        .align = Align::Centre;
  const int buttons_count = static_cast<int>(captions.size());
  // Buttons are spaced 5 pixels apart and centred: two 59-wide buttons in 163 give a row of 123
  // starting at 20.
  const int row_width = buttons_count * layout.button_width + (buttons_count - 1) * 5;
  const int first = (layout.width - row_width) / 2;
  int pressed = 0;
  for (int n = 1; n <= buttons_count; ++n) {
    // The button row sits 22 pixels below the last text line.
    Geometry at{first + (layout.button_width + 5) * (n - 1), 18 * count + 22, layout.button_width,
                25};
    Button& button =
        add_result_button(form, "btn_" + std::to_string(n), captions[n - 1], at, pressed, n);
    button.font = {"Calibri", 9};
    // With one button the tooltip is a fixed prompt rather than its caption.
    button.tooltip = buttons_count >= 2 ? captions[n - 1] : "pulse aqui para continuar";
  }
  form.focus("btn_1");
  // Without given buttons the alert counts as information, otherwise as a question.
  make_box(form, buttons.empty() ? Form::Role::Information : Form::Role::Question, "WALERT", text);
  // captions is copied into the handler, which answers by button number or caption.
  form.apply_answer = [&form, captions](std::string_view answer) {
    return answer_alert(form, captions, answer);
  };
  form.run();
  return pressed;
}

void OPENWINPROCESO(std::string_view title, std::string_view text) {
  std::unique_ptr<Form>& progress = progress_window();
  // An open window is kept and nothing changes; a closed one left in the slot is replaced.
  if (progress && progress->is_open()) return;
  progress = std::make_unique<Form>("frmProceso", std::string(title), 650, 100);
  progress->background = kProgressBackground;
  progress->flags = {.no_resize = true, .no_system_menu = true};
  Label& label = add_label(*progress, "lbl_texto", text, {5, 35, 640, 25}, {"Arial", 10, true});
  label.foreground = kBlue;
  label.align = Align::Centre;
  make_box(*progress, Form::Role::Progress, "OPENWINPROCESO", text);
  // show() rather than run(): the call returns at once and the form stays in the static slot until
  // CLOSEWINPROCESO.
  progress->show();
}

void CLOSEWINPROCESO() {
  std::unique_ptr<Form>& progress = progress_window();
  // Does nothing when no progress window was opened; otherwise closes and destroys it.
  if (!progress) return;
  progress->close();
  progress.reset();
}

std::string WINVERMEMO(std::string_view text, std::string_view title, int width, int height,
                       bool full_screen, bool editable, bool monospaced, int font_size,
                       Rgb text_colour, std::optional<Rgb> background) {
  // A second text window while one is open shows nothing and returns the text unchanged.
  if (is_window_open("Form_AuxVerMemo")) return std::string(text);
  if (full_screen) {
    // The passed width and height are overridden: a 1280 by 800 desktop gives 1220 by 700.
    width = desktop().width - 60;
    height = desktop().height - 100;
  }
  Form form("Form_AuxVerMemo", std::string(title), width, height);
  form.flags.esc_closes = true;
  form.background = background;
  EditBox& box = form.add<EditBox>("edt_texto", {10, 10, width - 25, height - 100});
  box.font = {monospaced ? "Courier New" : "Arial", font_size};
  box.foreground = text_colour;
  box.read_only = !editable;
  box.set_value(text);
  // Initialised to the given text, so closing without "Aceptar" returns the text as passed.
  std::string result(text);
  Button& accept =
      add_button(form, "btn_aceptar", "Aceptar", {(width - 90) / 2, height - 70, 90, 25}, [&] {
        result = box.value();
        form.close();
      });
  // Aceptar is made the default only for a read-only box.
  accept.is_default = !editable;
  form.focus(editable ? "edt_texto" : "btn_aceptar");
  // An editable memo is recorded as a plain window, a read-only one as information.
  make_box(form, editable ? Form::Role::Window : Form::Role::Information, "WINVERMEMO", text);
  form.run();
  return result;
}

std::string INPUTMEMO(std::string_view title, int width, int height, std::string_view button,
                      std::string_view initial) {
  Form form("Form_InputMemo", std::string(title), width, height);
  EditBox& box = form.add<EditBox>("edt_texto", {20, 20, width - 40, height - 110});
  box.rich = true;
  box.set_value(initial);
  // Stays empty unless "Aceptar" copies the box's value.
  std::string result;
  add_button(form, "btn_aceptar", std::string(button), {width / 2 - 105, height - 70, 100, 25},
             [&] {
               result = box.value();
               form.close();
             });
  add_button(form, "btn_salir", "Salir", {width / 2 + 5, height - 70, 100, 25},
             [&form] { form.close(); });
  form.focus("edt_texto");
  make_box(form, Form::Role::Question, "INPUTMEMO", title);
  // Any answer becomes the box's text and is accepted, so this handler always returns true.
  form.apply_answer = [&form, &box](std::string_view answer) {
    box.user_set(answer);
    form.get<Button>("btn_aceptar").click();
    return true;
  };
  form.run();
  return result;
}

void WINVERTEXTO(std::string_view text, std::string_view title) {
  // Sized from the desktop: 1280 by 800 gives 1180 by 650.
  const int width = desktop().width - 100, height = desktop().height - 150;
  Form form("Form_VerMemo", std::string(title), width, height);
  form.flags.esc_closes = true;
  EditBox& box = form.add<EditBox>("edt_texto", {10, 10, width - 25, height - 80});
  box.font = {"Courier New", 9};
  box.read_only = true;
  box.word_wrap = false;
  box.set_value(text);
  add_button(form, "btn_salir", "Salir", {(width - 90) / 2, height - 60, 90, 25}, [&form] {
    form.close();
  }).is_default = true;
  form.focus("btn_salir");
  make_box(form, Form::Role::Information, "WINVERTEXTO", text);
  form.run();
}

Date GET_FECHA(std::optional<Date> date, std::string_view title) {
  Form form("form_GetFecha", std::string(title), 300, 150);
  form.flags = {.no_resize = true, .esc_closes = true, .no_minimize_maximize = true};
  DatePicker& picker = form.add<DatePicker>("dpk_fecha", {90, 25, 120, 24});
  picker.set_value(date.value_or(today()));
  // A default-constructed Date, returned when "Salir" or Esc closes the window.
  Date result;
  add_button(form, "btn_aceptar", "Aceptar", {40, 75, 100, 25}, [&] {
    result = picker.value();
    form.close();
  });
  add_button(form, "btn_salir", "Salir", {160, 75, 100, 25}, [&form] { form.close(); });
  form.focus("dpk_fecha");
  make_box(form, Form::Role::Question, "GET_FECHA", title);
  form.apply_answer = [&form, &picker](std::string_view answer) {
    // A no word leaves with Salir before any attempt to read it as a date.
    if (is_no(answer)) {
      form.get<Button>("btn_salir").click();
      return true;
    }
    // An answer the picker cannot take is refused and the window stays open.
    if (!picker.user_set(answer)) return false;
    form.get<Button>("btn_aceptar").click();
    return true;
  };
  form.run();
  return result;
}

MasterKeyProvider install_master_key_provider(MasterKeyProvider provider) {
  // Swaps the new provider in and returns the old one, so a caller can put it back later.
  std::swap(master_key_provider(), provider);
  return provider;
}

bool WINPASSROOT(std::string_view title) {
  Form form("form_PassRoot", std::string(title), 300, 150);
  form.flags = {.no_resize = true, .esc_closes = true, .no_minimize_maximize = true};
  add_label(form, "lbl_password", "Password Supervisor", {20, 15, 260, 20}, {"Arial", 10, true});
  TextBox& box = form.add<TextBox>("txt_password", {20, 40, 260, 24});
  box.password = true;
  bool accepted = false;
  Button& accept = add_button(form, "btn_aceptar", "Aceptar", {40, 80, 100, 25}, [&] {
    // Read at click time, so a provider installed while the window is open is used.
    const std::string key = master_key();
    if (key.empty()) {
      // Without a configured key a stop box is shown and the window stays open.
      MSGSTOP("Clave maestra no configurada para esta empresa");
      return;
    }
    // The key is trimmed before comparing; the typed value is compared as typed.
    if (box.value() == trim(key)) {
      accepted = true;
      form.close();
      return;
    }
    MSGSTOP("Password incorrecta");
    // A wrong password clears the field and puts focus back for another try.
    box.set_value("");
    form.focus("txt_password");
  });
  add_button(form, "btn_salir", "Salir", {160, 80, 100, 25}, [&form] { form.close(); });
  // Enter on an empty field does nothing; otherwise it acts as "Aceptar".
  box.on_enter = [&box, &accept] {
    if (!box.value().empty()) accept.click();
  };
  form.focus("txt_password");
  make_box(form, Form::Role::Question, "WINPASSROOT", title);
  // Always returns true; whether the typed password is accepted is decided by accept's check.
  form.apply_answer = [&box, &accept](std::string_view answer) {
    box.user_set(answer);
    accept.click();
    return true;
  };
  form.run();
  return accepted;
}

std::string InputBox(std::string_view prompt, std::string_view title, std::string_view initial) {
  // 8 pixels per prompt character plus 40, at least 350: a 50-character prompt gives 440.
  const int width = std::max(350, 8 * chars(prompt) + 40);
  Form form("form_InputBox", std::string(title), width, 130);
  form.flags = {.no_resize = true, .esc_closes = true, .no_minimize_maximize = true};
  add_label(form, "lbl_prompt", prompt, {15, 12, width - 30, 20});
  TextBox& box = form.add<TextBox>("txt_valor", {15, 36, width - 30, 24});
  box.set_value(initial);
  // Stays empty on "Cancelar" or Esc, the same as an empty accepted value.
  std::string result;
  Button& accept = add_button(form, "btn_aceptar", "Aceptar", {width / 2 - 105, 75, 100, 25}, [&] {
    result = box.value();
    form.close();
  });
  add_button(form, "btn_cancelar", "Cancelar", {width / 2 + 5, 75, 100, 25},
             [&form] { form.close(); });
  box.on_enter = [&accept] { accept.click(); };
  form.focus("txt_valor");
  make_box(form, Form::Role::Question, "InputBox", prompt);
  form.apply_answer = [&box, &accept](std::string_view answer) {
    box.user_set(answer);
    accept.click();
    return true;
  };
  form.run();
  return result;
}

namespace {

void add_input_field(Form& form, int n, std::string_view label, std::string_view value,
                     const std::vector<std::string>* items) {
  // Rows are 30 pixels apart: field 3 starts at 75.
  const int top = 15 + 30 * (n - 1);
  add_label(form, "lbl_" + std::to_string(n), label, {15, top + 3, 130, 20});
  Geometry field{150, top, form.size.width - 165, 24};
  // A non-empty item list makes a combo named "cmb_n", otherwise a text box "txt_n"; the reading
  // loop in InputWindow relies on these names.
  if (items && !items->empty()) {
    ComboBox& combo = form.add<ComboBox>("cmb_" + std::to_string(n), field);
    combo.set_items(*items);
    auto found = std::find(items->begin(), items->end(), value);
    // The value is preselected only when it equals an item exactly; otherwise nothing is selected.
    if (found != items->end()) combo.select(static_cast<int>(found - items->begin()));
  } else {
    form.add<TextBox>("txt_" + std::to_string(n), field).set_value(value);
  }
}

}  // namespace

std::vector<std::string> InputWindow(std::string_view title, const std::vector<std::string>& labels,
                                     const std::vector<std::string>& values,
                                     const std::vector<std::vector<std::string>>& combos) {
  const int count = static_cast<int>(labels.size());
  // 90 pixels plus 30 per field: three fields give 180.
  Form form("form_InputWindow", std::string(title), 460, 30 * count + 90);
  form.flags = {.no_resize = true, .esc_closes = true, .no_minimize_maximize = true};
  for (int n = 1; n <= count; ++n)
    add_input_field(form, n, labels[n - 1],
                    n - 1 < static_cast<int>(values.size()) ? values[n - 1] : "",
                    n - 1 < static_cast<int>(combos.size()) ? &combos[n - 1] : nullptr);
  std::vector<std::string> result;
  const int buttons_top = 30 * count + 25;
  add_button(form, "btn_aceptar", "Aceptar", {125, buttons_top, 100, 25}, [&] {
    // Each field is read back as a text box when "txt_n" exists, otherwise as the combo's text.
    for (int n = 1; n <= count; ++n)
      result.push_back(form.find("txt_" + std::to_string(n))
                           ? form.get<TextBox>("txt_" + std::to_string(n)).value()
                           : form.get<ComboBox>("cmb_" + std::to_string(n)).text());
    form.close();
  }).is_default = true;
  add_button(form, "btn_cancelar", "Cancelar", {235, buttons_top, 100, 25},
             [&form] { form.close(); });
  form.run();
  // Empty when cancelled; with no labels "Aceptar" also gives an empty array.
  return result;
}

std::string CREAPLANILLA(const Grid& grid, const std::filesystem::path& folder) {
  Clock& clock = session_clock();
  // The file name comes from NOMARCH with the "xls" kind, the folder and the session clock.
  std::string path = NOMARCH("xls", folder.string(), clock);
  // The UTF-8 text is converted to CP1252 before writing.
  if (!WRITEFILE(path, utf8_to_cp1252(spreadsheet_text(grid)))) {
    MSGSTOP("No se puede crear archivo " + path);
    return "";
  }
  // The opening result is not checked; the path is returned whether or not a program opened it.
  open_with_desktop(path);
  return path;
}

void ANCHOCOLUMNASGRID(const Grid& grid) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(grid.column_count()));
  for (int col = 0; col < grid.column_count(); ++col)
    lines.push_back(std::to_string(col + 1) + " " + grid.columns[col].header + ": " +
                    std::to_string(grid.columns[col].width));
  // Shown monospaced and without a timer.
  MSGINFO2(join(lines, "\n"), "Ancho de columnas", 0, kMsgInfoBackground, true);
}

bool VERHTML(const std::filesystem::path& file) {
  return open_with_desktop(file);
}

// The title is not used; the file is opened as with VERHTML.
bool VERLISTADOHTML(std::string_view, const std::filesystem::path& file) {
  return open_with_desktop(file);
}

std::string IP_USER(bool first_only) {
  ifaddrs* interfaces = nullptr;
  // A failing interface query gives an empty text.
  if (getifaddrs(&interfaces) != 0) return "";
  std::vector<std::string> addresses;
  for (ifaddrs* it = interfaces; it; it = it->ifa_next) {
    // Only interfaces with an IPv4 address that are not loopback are kept.
    if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET || (it->ifa_flags & IFF_LOOPBACK))
      continue;
    char text[INET_ADDRSTRLEN] = {};
    const auto* address = reinterpret_cast<const sockaddr_in*>(it->ifa_addr);
    if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text)) addresses.emplace_back(text);
  }
  // The list from getifaddrs is freed once the addresses are copied out.
  freeifaddrs(interfaces);
  // With first_only just the first address found is kept.
  if (first_only && !addresses.empty()) addresses.resize(1);
  return join(addresses, " ");
}

std::string LOGIN_USER() {
  // The name from the password entry of the effective user id, else the USER variable, else empty.
  if (const passwd* entry = getpwuid(geteuid())) return entry->pw_name;
  const char* user = std::getenv("USER");
  return user ? user : "";
}

std::string GET_NOMBREPC() {
  char name[256] = {};
  // The buffer is zeroed and one byte is held back, so the name stays terminated even when cut.
  if (gethostname(name, sizeof name - 1) != 0) return "";
  return name;
}

}  // namespace ventas::kit
