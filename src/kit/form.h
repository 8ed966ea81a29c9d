// Windows of the desktop side: a form with its controls addressed by name. The
// model holds every caption, value and event; a WindowBackend shows it (Qt
// widgets, or a script in a headless run) and feeds the user's actions back
// through the same methods screen code calls, so a window behaves the same
// whichever backend runs it.
//
// Layout fields (geometry, fonts, columns...) are plain members set before the
// window opens; a change while it is open is followed by changed() so the view
// catches up. Values (text, selection, cells) change through methods that tell
// the view themselves.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/clock.h"
#include "base/date.h"
#include "base/decimal.h"
#include "kit/keys.h"

namespace ventas::kit {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(Rgb, Rgb) = default;
};

struct Font {
  std::string name = "Arial";
  int size = 9;  // points
  bool bold = false;
};

// Pixels inside the window's client area.
struct Geometry {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct Size {
  int width = 0;
  int height = 0;
};

enum class Align { Left, Centre, Right };

using Action = std::function<void()>;

struct MenuEntry {
  MenuEntry(std::string caption = "", Action action = {}, std::vector<MenuEntry> submenu = {})
      : caption(std::move(caption)), action(std::move(action)), submenu(std::move(submenu)) {}

  std::string caption;  // empty: a separator line
  Action action;
  std::vector<MenuEntry> submenu;
  bool enabled = true;
  bool is_separator() const { return caption.empty() && submenu.empty(); }
};
using MenuItems = std::vector<MenuEntry>;
inline MenuEntry menu_separator() {
  return {};
}

// The entry whose caption reads `caption` (the part before a TAB counts, so
// "Ver Stock" finds "Ver Stock\t(F5)"), searching submenus too; nullptr when none.
const MenuEntry* find_menu_entry(const MenuItems& menu, std::string_view caption);

class Form;

enum class ControlKind {
  Label,
  TextBox,
  ComboBox,
  CheckBox,
  RadioGroup,
  DatePicker,
  EditBox,
  Button,
  Frame,
  Tabs,
  Grid
};

class Control {
 public:
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& name() const { return name_; }
  ControlKind kind() const { return kind_; }
  Form& form() const { return form_; }

  Geometry geometry;
  Font font;
  std::optional<Rgb> foreground;
  std::optional<Rgb> background;
  std::string tooltip;
  bool visible = true;
  bool enabled = true;
  // The tab page the control sits on: the Tabs control's name and the page's
  // index; an empty name puts it on the window itself.
  std::string tabs;
  int page = 0;
  // Right-click menu; a script picks from it with `menu CONTROL ENTRY`.
  MenuItems context_menu;
  // Keys the control handles while it has the focus (Ins, Del, Enter on a grid).
  std::map<Key, Action> keys;

  // The value as the user reads it; what a script's expect-control compares.
  virtual std::string text() const = 0;
  // The user typed or picked `value`: stores it and runs the change event.
  // False, with nothing changed, when the value does not fit the control (an
  // item a combo does not have, a malformed date, a control that takes no value).
  virtual bool user_set(std::string_view value) = 0;

  // Tells an open window's view that layout fields changed.
  void changed();

 protected:
  Control(Form& form, std::string name, ControlKind kind);

 private:
  Form& form_;
  std::string name_;
  ControlKind kind_;
};

class Label : public Control {
 public:
  Label(Form& form, std::string name) : Control(form, std::move(name), ControlKind::Label) {}
  const std::string& caption() const { return caption_; }
  void set_caption(std::string_view caption);
  Align align = Align::Left;
  bool border = false;

  std::string text() const override { return caption_; }
  bool user_set(std::string_view) override { return false; }

 private:
  std::string caption_;
};

class TextBox : public Control {
 public:
  TextBox(Form& form, std::string name) : Control(form, std::move(name), ControlKind::TextBox) {}

  std::string picture;  // mask the value is shown and read through ("@E 999,999.99")
  bool numeric = false;
  bool read_only = false;
  bool password = false;  // shown masked; never written to a transcript
  int max_length = 0;     // characters; 0 is no limit
  Align align = Align::Left;
  Action on_enter;   // Enter pressed in the box
  Action on_change;  // the user changed the value

  const std::string& value() const { return value_; }
  void set_value(std::string_view value);
  // Numeric boxes: the value read through the picture (0 when blank or unreadable).
  Decimal number() const;
  void set_number(Decimal value);

  std::string text() const override;
  bool user_set(std::string_view value) override;

 private:
  std::string value_;
};

class ComboBox : public Control {
 public:
  ComboBox(Form& form, std::string name) : Control(form, std::move(name), ControlKind::ComboBox) {}

  const std::vector<std::string>& items() const { return items_; }
  // Replaces the items; the selection goes to none.
  void set_items(std::vector<std::string> items);
  // 0-based; -1 is none. select() runs no event: only the user's choice does.
  int selected() const { return selected_; }
  void select(int index);
  Action on_change;

  std::string text() const override;
  // The item with that text, or its number counting from 1.
  bool user_set(std::string_view value) override;

 private:
  std::vector<std::string> items_;
  int selected_ = -1;
};

class CheckBox : public Control {
 public:
  CheckBox(Form& form, std::string name) : Control(form, std::move(name), ControlKind::CheckBox) {}

  std::string caption;
  bool checked() const { return checked_; }
  void set_checked(bool checked);
  Action on_change;

  std::string text() const override { return checked_ ? "SI" : "NO"; }
  // "SI"/"NO", "S"/"N", "1"/"0", "true"/"false", any case.
  bool user_set(std::string_view value) override;

 private:
  bool checked_ = false;
};

class RadioGroup : public Control {
 public:
  RadioGroup(Form& form, std::string name)
      : Control(form, std::move(name), ControlKind::RadioGroup) {}

  std::vector<std::string> items;
  bool horizontal = false;
  int selected() const { return selected_; }  // 0-based; -1 is none
  void select(int index);
  Action on_change;

  std::string text() const override;
  bool user_set(std::string_view value) override;

 private:
  int selected_ = -1;
};

class DatePicker : public Control {
 public:
  DatePicker(Form& form, std::string name)
      : Control(form, std::move(name), ControlKind::DatePicker) {}

  Date value() const { return value_; }
  void set_value(Date value);
  Action on_change;

  std::string text() const override { return value_.empty() ? "" : value_.dmy(); }
  bool user_set(std::string_view value) override;  // "dd/mm/yyyy"

 private:
  Date value_;
};

// Multi-line text; `rich` asks for a rich-text box.
class EditBox : public Control {
 public:
  EditBox(Form& form, std::string name) : Control(form, std::move(name), ControlKind::EditBox) {}

  bool rich = false;
  bool read_only = false;
  bool word_wrap = true;
  const std::string& value() const { return value_; }
  void set_value(std::string_view value);
  Action on_change;

  std::string text() const override { return value_; }
  bool user_set(std::string_view value) override;

 private:
  std::string value_;
};

class Button : public Control {
 public:
  Button(Form& form, std::string name) : Control(form, std::move(name), ControlKind::Button) {}

  std::string caption;
  // Alt+letter presses the button; nullopt for none.
  std::optional<char32_t> accelerator;
  bool is_default = false;  // Enter presses it when the focus is not on a text box that acts
  Action on_click;
  // Presses the button: its action runs when it is visible and enabled.
  void click();

  std::string text() const override { return caption; }
  bool user_set(std::string_view) override { return false; }
};

class Frame : public Control {
 public:
  Frame(Form& form, std::string name) : Control(form, std::move(name), ControlKind::Frame) {}
  std::string caption;
  std::string text() const override { return caption; }
  bool user_set(std::string_view) override { return false; }
};

class Tabs : public Control {
 public:
  Tabs(Form& form, std::string name) : Control(form, std::move(name), ControlKind::Tabs) {}

  std::vector<std::string> pages;
  int current() const { return current_; }
  void select(int page);  // runs on_change when the page changes
  Action on_change;

  std::string text() const override;
  bool user_set(std::string_view value) override;

 private:
  int current_ = 0;
};

// A grid cell holds what the screen put in it: a text, a number, a date, a
// logical, or nothing. Sorting and exports go by the value, not by how it shows.
using CellValue = std::variant<std::monostate, std::string, Decimal, Date, bool>;

struct GridColumn {
  GridColumn(std::string header = "", int width = 80, Align align = Align::Left,
             std::string picture = "", bool editable = false)
      : header(std::move(header)),
        width(width),
        align(align),
        picture(std::move(picture)),
        editable(editable) {}

  std::string header;
  int width = 80;  // pixels; 0 hides the column (it keeps its values)
  Align align = Align::Left;
  std::string picture;  // how numbers show ("@E 999,999,999")
  bool editable = false;
};

struct GridCell {
  CellValue value;
  std::optional<Rgb> foreground;
  std::optional<Rgb> background;
};

enum class GridExport { Excel, OpenOffice };

class Grid : public Control {
 public:
  Grid(Form& form, std::string name) : Control(form, std::move(name), ControlKind::Grid) {}

  std::vector<GridColumn> columns;
  int column_count() const { return static_cast<int>(columns.size()); }
  void set_column_width(int col, int width);
  bool column_hidden(int col) const { return columns.at(col).width == 0; }
  // Visible columns take the width of their widest shown text or header.
  void fit_columns();

  int row_count() const { return static_cast<int>(rows_.size()); }
  // A row of values, one per column (missing ones stay empty); returns its index.
  int add_row(std::vector<CellValue> values);
  void remove_row(int row);
  void clear();
  const GridCell& cell(int row, int col) const;
  const CellValue& value(int row, int col) const { return cell(row, col).value; }
  void set_value(int row, int col, CellValue value);
  void set_cell_colours(int row, int col, std::optional<Rgb> foreground,
                        std::optional<Rgb> background);
  void set_row_colours(int row, std::optional<Rgb> foreground, std::optional<Rgb> background);
  // The cell as shown: numbers through the column's picture, dates dd/mm/yyyy,
  // logicals "SI"/"NO".
  std::string cell_text(int row, int col) const;

  // 0-based; -1 is none. Moving the selection runs on_row_change.
  int selected_row() const { return selected_; }
  void select_row(int row);
  std::function<void(int row)> on_row_change;
  // The user double-clicked a row: it is selected and on_double_click runs.
  void double_click(int row);
  Action on_double_click;

  // The user typed `text` into a cell. It is read as the kind of value the cell
  // holds (a number through Decimal, a date dd/mm/yyyy, "SI"/"NO"); the column
  // must be editable and validate_edit must accept it. Refused, the old value
  // stays and the result is false.
  bool edit_cell(int row, int col, std::string_view text);
  std::function<bool(int row, int col, const CellValue& value)> validate_edit;
  std::function<void(int row, int col)> on_cell_edited;

  // A click on a column header: on_header_click when set, otherwise a sort by
  // that column (ascending, descending on a second click). Rows keep their
  // colours and the selection follows its row.
  void click_header(int col);
  bool sort_on_header_click = true;
  std::function<void(int col)> on_header_click;
  void sort_by(int col, bool ascending);
  Action on_sorted;  // after every sort (screens colour their rows again)
  int sort_column() const { return sort_column_; }
  bool sort_ascending() const { return sort_ascending_; }

  // The rows to a spreadsheet through the exporter the program installed; false
  // (with a message) when none is installed or it fails.
  bool export_rows(GridExport format, std::string_view title) const;

  // The selected row's shown cells of the visible columns, joined with " | ".
  std::string text() const override;
  bool user_set(std::string_view) override { return false; }

 private:
  std::vector<std::vector<GridCell>> rows_;
  int selected_ = -1;
  int sort_column_ = -1;
  bool sort_ascending_ = true;
};

// Writes a grid to a spreadsheet file (.xlsx or .ods) and opens it.
using GridExporter = std::function<bool(const Grid&, GridExport, std::string_view title)>;
// Installs the exporter and returns the previous one.
GridExporter install_grid_exporter(GridExporter exporter);

struct FormTimer {
  std::string name;
  Clock::Duration interval{};
  Action on_tick;
  bool enabled = true;
};

// What a view does for the model: the backend showing a form installs one.
class FormView {
 public:
  virtual ~FormView() = default;
  // A control's value or layout changed (nullptr: the window's own fields).
  virtual void update(const Control* control) = 0;
  // The form asked to close (a button's action, a timer): end the window.
  virtual void close() = 0;
};

struct WindowFlags {
  bool no_caption = false;
  bool topmost = false;
  bool no_resize = false;
  bool esc_closes = false;
  bool no_system_menu = false;
  bool no_minimize_maximize = false;
};

class Form {
 public:
  // How a scripted run treats the window. Standard boxes say what they are so a
  // script need not describe them: an information box is recorded and closes by
  // itself; a question takes the script's next `answer`.
  enum class Role { Window, Information, Question, Progress };

  Form(std::string name, std::string title, int width, int height);
  ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& name() const { return name_; }
  const std::string& title() const { return title_; }
  void set_title(std::string_view title);

  Size size;
  std::optional<Geometry> position;  // x and y on the desktop; centred when empty
  std::optional<Rgb> background;
  WindowFlags flags;

  // Adds a control; names are unique in a window (std::invalid_argument otherwise).
  template <std::derived_from<Control> T>
  T& add(std::string name, Geometry geometry = {}) {
    auto control = std::make_unique<T>(*this, std::move(name));
    control->geometry = geometry;
    T& added = *control;
    adopt(std::move(control));
    return added;
  }
  Control* find(std::string_view name) const;
  // The control of that name and kind; std::out_of_range when there is none.
  template <std::derived_from<Control> T>
  T& get(std::string_view name) const {
    T* control = dynamic_cast<T*>(find(name));
    if (!control) missing(name);
    return *control;
  }
  const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

  // The control with the keyboard focus ("" for the window itself).
  const std::string& focused() const { return focused_; }
  void focus(std::string_view name);

  MenuItems menu_bar;
  // Keys the window handles whatever has the focus.
  std::map<Key, Action> keys;
  Action on_open;   // the window is on screen, before the user acts
  Action on_close;  // the window is going away
  FormTimer& add_timer(std::string name, Clock::Duration interval, Action on_tick);
  std::vector<FormTimer>& timers() { return timers_; }

  // Scripted runs: what the transcript records for a standard box (the routine's
  // name and its text) and how an `answer` applies (false when it does not fit).
  Role role = Role::Window;
  std::string transcript_kind;
  std::string transcript_text;
  std::function<bool(std::string_view answer)> apply_answer;

  // Shows the window modally on the current window backend; returns when it closes.
  void run();
  // Shows it without waiting (a progress window); close() takes it away.
  void show();
  // Ends run() (or takes a shown window away) once the current event is over.
  void close();
  bool is_open() const { return open_; }
  // close() was asked since the window opened (a backend checks it after on_open).
  bool close_requested() const { return close_requested_; }

  // A key the focused control's widget did not use: the control's keys, the
  // window's keys, Alt+accelerators, Esc (when it closes the window), Enter (the
  // focused text box's action, else the default button), then the program's hot
  // keys. False when nothing took it.
  bool press_key(Key key);

  // Backends only: the view the open window talks to, and the moments it opens
  // and closes.
  void attach(FormView* view) { view_ = view; }
  FormView* view() const { return view_; }
  void opened();
  void closed();
  void notify(const Control* control);

 private:
  void adopt(std::unique_ptr<Control> control);
  [[noreturn]] void missing(std::string_view name) const;
  bool press_enter();

  std::string name_;
  std::string title_;
  std::vector<std::unique_ptr<Control>> controls_;
  std::vector<FormTimer> timers_;
  std::string focused_;
  FormView* view_ = nullptr;
  bool open_ = false;
  bool close_requested_ = false;
};

// Whether a window of that name is open (several routines do nothing then).
bool is_window_open(std::string_view name);
Form* open_window(std::string_view name);

// Runs forms: Qt widgets, or the headless script.
class WindowBackend {
 public:
  virtual ~WindowBackend() = default;
  // Shows the form modally and returns when it has closed. The backend attaches
  // a view, calls form.opened() once the window is up and form.closed() at the end.
  virtual void run_modal(Form& form) = 0;
  // Shows the form and returns at once; hide() takes it away.
  virtual void show(Form& form) = 0;
  virtual void hide(Form& form) = 0;
  // The usable desktop, for windows sized from it.
  virtual Size desktop() const = 0;
};

// The current window backend; std::logic_error when none is installed.
WindowBackend& window_backend();
bool has_window_backend();

// Makes `backend` the current window backend for its lifetime.
class WindowScope {
 public:
  explicit WindowScope(WindowBackend& backend);
  ~WindowScope();
  WindowScope(const WindowScope&) = delete;
  WindowScope& operator=(const WindowScope&) = delete;

 private:
  WindowBackend* previous_;
};

}  // namespace ventas::kit
