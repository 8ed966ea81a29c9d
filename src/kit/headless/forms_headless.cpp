/*
 * Drives windows during a headless run that has no screen. It parses the lines of a script's
 * window blocks into WindowAction values. When the program opens a modal window, HeadlessWindows
 * records it, picks the earliest unused block with that title and has a Run perform each action
 * against the form's controls. A Run also stands in for passing time: it advances the backend's
 * virtual clock to each timer's due time, so a window that closes itself from a timer can finish.
 * Without a block, an information box is closed with Enter and a question takes queued answers.
 * Blocks and answers draw from one counter, so take_block can tell which came first in the script.
 */
#include "kit/headless/forms_headless.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "kit/modal_attachment.h"

namespace ventas::kit {

namespace {

// A window's timers get this much virtual time to close it after its block.
constexpr Clock::Duration kTimerAllowance = std::chrono::minutes(10);

std::string in_quotes(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// Prefix for every parse error here, e.g. at_line(7) gives "línea 7: ".
std::string at_line(int line) {
  return "línea " + std::to_string(line) + ": ";
}

// Splits off the first word of `rest`.
std::string_view take_word(std::string_view& rest) {
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  // Leading blanks were already dropped, so end is the word's length, or npos when the word runs
  // to the end; e.g. rest "12 abc" gives word "12" and leaves "abc" once the following blanks are
  // skipped.
  std::size_t end = rest.find_first_of(" \t");
  std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  return word;
}

int take_number(std::string_view& rest, int line, std::string_view what) {
  std::string_view word = take_word(rest);
  int number = 0;
  // from_chars must use up the whole word and give at least 1, since rows and columns count from
  // 1; "0", "3x" or an empty word all throw std::invalid_argument naming what.
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
  if (error != std::errc{} || end != word.data() + word.size() || number < 1)
    throw std::invalid_argument(at_line(line) + std::string(what) + " no válido " +
                                in_quotes(word));
  return number;
}

std::string_view take_control(std::string_view& rest, int line) {
  std::string_view control = take_word(rest);
  if (control.empty()) throw std::invalid_argument(at_line(line) + "falta el control");
  return control;
}

// Names may be separated by any run of whitespace; one unknown name rejects the whole line, and a
// line with no names is an error.
std::vector<Key> parse_key_names(std::string_view names, int line) {
  std::vector<Key> keys;
  std::istringstream words{std::string(names)};
  std::string word;
  while (words >> word) {
    std::optional<Key> key = Key::from_name(word);
    if (!key) throw std::invalid_argument(at_line(line) + "tecla desconocida " + in_quotes(word));
    keys.push_back(*key);
  }
  if (keys.empty()) throw std::invalid_argument(at_line(line) + "key sin teclas");
  return keys;
}

Clock::Duration parse_wait(std::string_view text, int line) {
  double seconds = -1;
  // seconds starts at -1 and the test is written as !(seconds >= 0), so negatives and NaN are both
  // rejected; fractions are allowed, e.g. "1.5" becomes 1.5 s cast to Clock::Duration.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (error != std::errc{} || end != text.data() + text.size() || !(seconds >= 0))
    throw std::invalid_argument(at_line(line) + "segundos no válidos " + in_quotes(text));
  return std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(seconds));
}

using Verb = WindowAction::Verb;

// Linear search of a fixed table; nullopt lets the caller report an unknown verb in its own words.
std::optional<Verb> verb_of(std::string_view word) {
  static const std::pair<std::string_view, Verb> kVerbs[] = {
      {"set", Verb::Set},
      {"click", Verb::Click},
      {"double-click", Verb::DoubleClick},
      {"select", Verb::Select},
      {"cell", Verb::Cell},
      {"header", Verb::Header},
      {"menu", Verb::Menu},
      {"key", Verb::Key},
      {"expect-control", Verb::ExpectControl},
      {"expect-message", Verb::ExpectMessage},
      {"wait", Verb::Wait},
      {"close", Verb::Close},
  };
  for (const auto& [name, verb] : kVerbs)
    if (name == word) return verb;
  return std::nullopt;
}

// The parts each verb takes after its name.
void parse_arguments(WindowAction& action, std::string_view rest) {
  const int line = action.line;
  // Verbs whose arguments are free text or nothing return early; every other verb begins with a
  // control name.
  switch (action.verb) {
    case Verb::Key:
      action.keys = parse_key_names(rest, line);
      return;
    case Verb::Wait:
      action.wait = parse_wait(rest, line);
      return;
    case Verb::ExpectMessage:
      // The whole rest, inner spaces included, is the text to look for.
      action.value = rest;
      return;
    case Verb::Close:
      if (!rest.empty()) throw std::invalid_argument(at_line(line) + "close no lleva argumentos");
      return;
    default:
      break;
  }
  // The remaining parts come in a fixed order: control, then row for select, double-click and
  // cell, then column for cell and header, then whatever is left as the value. E.g. "cell Lineas 2
  // 3 10,50" gives control "Lineas", row 2, col 3 and value "10,50".
  action.control = take_control(rest, line);
  if (action.verb == Verb::Select || action.verb == Verb::DoubleClick || action.verb == Verb::Cell)
    action.row = take_number(rest, line, "fila");
  if (action.verb == Verb::Cell || action.verb == Verb::Header)
    action.col = take_number(rest, line, "columna");
  action.value = rest;
  // Only menu requires a value; set and the others accept an empty one.
  if (action.verb == Verb::Menu && rest.empty())
    throw std::invalid_argument(at_line(line) + "menu sin opción");
}

// The view a modal form is attached to during a headless run; it draws nothing and leaves the end
// of the window to the form's close request.
class ModalView final : public FormView {
 public:
  void update(const Control*) override {}
  void close() override {}  // the script's loop sees form.close_requested()
};

// Puts the action's script line in front of the message; WindowScriptError ends the run.
[[noreturn]] void fail(const WindowAction& action, const std::string& what) {
  throw WindowScriptError(at_line(action.line) + what);
}

// Looks the name up and checks the control is a T, so a verb aimed at a control of the wrong kind
// fails with the script line instead of acting on it.
template <typename T>
T& control_of(Form& form, const WindowAction& action) {
  Control* control = form.find(action.control);
  if (!control)
    fail(action, "la ventana " + in_quotes(form.title()) + " no tiene " + action.control);
  T* typed = dynamic_cast<T*>(control);
  if (!typed) fail(action, action.control + " no admite esta acción");
  return *typed;
}

// The 1-based row is checked against row_count(); parsing already ensured row >= 1, so valid rows
// run from 1 to row_count(). Callers subtract 1 when passing it on.
Grid& grid_row(Form& form, const WindowAction& action) {
  Grid& grid = control_of<Grid>(form, action);
  if (action.row > grid.row_count())
    fail(action, action.control + " no tiene la fila " + std::to_string(action.row));
  return grid;
}

}  // namespace

// nullopt only for an unknown verb; bad arguments throw std::invalid_argument from
// parse_arguments.
std::optional<WindowAction> parse_window_action(std::string_view verb, std::string_view rest,
                                                int line) {
  std::optional<Verb> known = verb_of(verb);
  if (!known) return std::nullopt;
  WindowAction action;
  action.verb = *known;
  action.line = line;
  parse_arguments(action, rest);
  return action;
}

// One open window being driven by its block: the actions, the timers on the
// virtual clock and where its expect-message reads on in the messages.
class HeadlessWindows::Run {
 public:
  // mark_ starts at the transcript's current end, so this window's expect-message only matches
  // messages shown after it opened.
  Run(Form& form, HeadlessBackend& backend)
      : form_(form), backend_(backend), mark_(backend.transcript().size()) {}

  void perform(const WindowAction& action);
  // Lets the window's timers run until it closes; false when none can close it.
  bool run_timers(Clock::Duration allowance);

 private:
  void click(const WindowAction& action);
  void select(const WindowAction& action);
  void menu(const WindowAction& action);
  void expect_control(const WindowAction& action);
  void expect_message(const WindowAction& action);
  void fire_due_timers();

  Form& form_;
  HeadlessBackend& backend_;
  // Transcript index where the next expect-message starts searching; take_message moves it past
  // each match.
  std::size_t mark_;
  // due_[i] is the next virtual time at which form_.timers()[i] fires; run_timers grows it to
  // match the number of timers.
  std::vector<Clock::TimePoint> due_;
};

void HeadlessWindows::Run::perform(const WindowAction& action) {
  // Any action after a close request fails, so a script cannot keep acting on a window that has
  // gone.
  if (form_.close_requested())
    fail(action, "la ventana " + in_quotes(form_.title()) + " ya se cerró");
  switch (action.verb) {
    case Verb::Set: {
      Control& control = control_of<Control>(form_, action);
      // Focus moves first, as a user must focus a control before typing into it.
      form_.focus(control.name());
      if (!control.user_set(action.value))
        fail(action, action.control + " no acepta " + in_quotes(action.value));
      break;
    }
    case Verb::Click:
      click(action);
      break;
    case Verb::DoubleClick:
      // Script rows count from 1 and grid rows from 0.
      grid_row(form_, action).double_click(action.row - 1);
      break;
    case Verb::Select:
      select(action);
      break;
    case Verb::Cell:
      // A refused edit is the program's business (it says why); the script goes on.
      grid_row(form_, action).edit_cell(action.row - 1, action.col - 1, action.value);
      break;
    case Verb::Header:
      control_of<Grid>(form_, action).click_header(action.col - 1);
      break;
    case Verb::Menu:
      menu(action);
      break;
    case Verb::Key:
      // Keys stop being pressed once one of them closes the window; the remaining keys are
      // dropped.
      for (Key key : action.keys)
        if (!form_.close_requested()) form_.press_key(key);
      break;
    case Verb::ExpectControl:
      expect_control(action);
      break;
    case Verb::ExpectMessage:
      expect_message(action);
      break;
    case Verb::Wait:
      // The result is ignored: a wait that ends with the window still open is not an error, unlike
      // the end of a block.
      run_timers(action.wait);
      break;
    case Verb::Close:
      form_.close();
      break;
  }
}

void HeadlessWindows::Run::click(const WindowAction& action) {
  Control& control = control_of<Control>(form_, action);
  form_.focus(control.name());
  // A button is pressed, and a check box toggles by giving user_set the opposite of its state; any
  // other control fails.
  if (auto* button = dynamic_cast<Button*>(&control))
    button->click();
  else if (auto* check = dynamic_cast<CheckBox*>(&control))
    check->user_set(check->checked() ? "NO" : "SI");
  else
    fail(action, action.control + " no se puede pulsar");
}

void HeadlessWindows::Run::select(const WindowAction& action) {
  Control& control = control_of<Control>(form_, action);
  form_.focus(control.name());
  // A grid row goes through grid_row's bounds check; any other control gets the 1-based number as
  // text through user_set, which decides whether such an item exists.
  if (dynamic_cast<Grid*>(&control))
    grid_row(form_, action).select_row(action.row - 1);
  else if (!control.user_set(std::to_string(action.row)))
    fail(action, action.control + " no tiene el elemento " + std::to_string(action.row));
}

void HeadlessWindows::Run::menu(const WindowAction& action) {
  const MenuItems* menu = nullptr;
  // Naming the window itself selects its menu bar; any other name is looked up as a control and
  // its context menu is used.
  if (action.control == form_.name())
    menu = &form_.menu_bar;
  else
    menu = &control_of<Control>(form_, action).context_menu;
  const MenuEntry* entry = find_menu_entry(*menu, action.value);
  // A disabled entry, or one with no action, fails the same way as a missing one.
  if (!entry || !entry->enabled || !entry->action)
    fail(action, "el menú de " + action.control + " no tiene " + in_quotes(action.value));
  entry->action();
}

void HeadlessWindows::Run::expect_control(const WindowAction& action) {
  const std::string shown = control_of<Control>(form_, action).text();
  if (shown != action.value)
    fail(action, action.control + " muestra " + in_quotes(shown) + ", se esperaba " +
                     in_quotes(action.value));
}

void HeadlessWindows::Run::expect_message(const WindowAction& action) {
  // Same matching as the script-level expect-message, but with this window's own mark.
  if (!take_message(backend_, mark_, action.value))
    fail(action, "no se mostró el mensaje: " + action.value);
}

void HeadlessWindows::Run::fire_due_timers() {
  std::vector<FormTimer>& timers = form_.timers();
  const Clock::TimePoint now = backend_.clock().now();
  // Each enabled timer whose due time has passed fires and is rescheduled one interval after now,
  // not after its old due time; the loop stops as soon as a tick closes the window.
  for (std::size_t i = 0; i < timers.size() && !form_.close_requested(); ++i) {
    if (!timers[i].enabled || due_[i] > now) continue;
    due_[i] = now + timers[i].interval;
    if (timers[i].on_tick) timers[i].on_tick();
  }
}

// Jumps the virtual clock to the earliest due enabled timer and fires it, over and over, until the
// window closes or nothing is due by now + allowance. E.g. with a 10-minute allowance and one 2 s
// timer that closes the form on its third tick, the clock moves 2 s three times and the result is
// true.
bool HeadlessWindows::Run::run_timers(Clock::Duration allowance) {
  const Clock::TimePoint end = backend_.clock().now() + allowance;
  while (!form_.close_requested()) {
    std::vector<FormTimer>& timers = form_.timers();
    // Timers added since the last pass, including by a tick, get their first due time one interval
    // from now.
    while (due_.size() < timers.size())
      due_.push_back(backend_.clock().now() + timers[due_.size()].interval);
    std::optional<Clock::TimePoint> next;
    for (std::size_t i = 0; i < timers.size(); ++i)
      if (timers[i].enabled && (!next || due_[i] < *next)) next = due_[i];
    // When nothing is due in time, the clock still moves to the end, so the whole allowance has
    // passed while the window stays open.
    if (!next || *next > end) {
      backend_.virtual_clock().advance(std::max(end - backend_.clock().now(), Clock::Duration{}));
      return false;
    }
    // max with zero keeps the clock from going backwards when a due time is already past.
    backend_.virtual_clock().advance(std::max(*next - backend_.clock().now(), Clock::Duration{}));
    fire_due_timers();
  }
  return true;
}

// A window shown without waiting (the progress window) until it is closed.
class HeadlessWindows::ShownView final : public FormView {
 public:
  explicit ShownView(Form& form) : form_(form) {}
  void update(const Control*) override {}
  // Detaches this view from the form first, so the form no longer points at it, then runs the
  // form's closed handling.
  void close() override {
    form_.attach(nullptr);
    form_.closed();
  }

 private:
  Form& form_;
};

HeadlessWindows::HeadlessWindows(HeadlessBackend& backend) : backend_(backend) {}

HeadlessWindows::~HeadlessWindows() = default;

// Keeps the name, title, size and each control's geometry for tests to inspect later.
void HeadlessWindows::record_open(const Form& form) {
  OpenedWindow opened{form.name(), form.title(), form.size, {}};
  for (const auto& control : form.controls())
    opened.controls.emplace_back(control->name(), control->geometry);
  opened_.push_back(std::move(opened));
}

std::string HeadlessWindows::unused_script() const {
  std::string text;
  // Comma-separated, all unused blocks first and then all answers, not in script order.
  for (const WindowBlock& block : blocks_)
    text += (text.empty() ? "" : ", ") + ("window " + block.title);
  for (const auto& [order, given] : answers_)
    text += (text.empty() ? "" : ", ") + ("answer " + given);
  return text;
}

void HeadlessWindows::add_block(WindowBlock block) {
  // order_ is shared with add_answer, so a block and an answer can be compared by their place in
  // the script.
  block.order = ++order_;
  blocks_.push_back(std::move(block));
}

void HeadlessWindows::add_answer(std::string answer) {
  answers_.emplace_back(++order_, std::move(answer));
}

// The earliest unused block with the window's title; a question leaves it for
// later when an answer comes before it in the script.
std::optional<WindowBlock> HeadlessWindows::take_block(const Form& form) {
  auto found = std::find_if(blocks_.begin(), blocks_.end(), [&form](const WindowBlock& block) {
    return block.title == form.title();
  });
  if (found == blocks_.end()) return std::nullopt;
  // A question gives way to an earlier answer. E.g. "answer S" (order 1) before "window Confirma"
  // (order 2): the first Confirma question takes S, and the block waits for a later window.
  if (form.role == Form::Role::Question && !answers_.empty() &&
      answers_.front().first < found->order)
    return std::nullopt;
  WindowBlock block = std::move(*found);
  blocks_.erase(found);
  return block;
}

// The view is attached, and the window recorded and put in the transcript, before opened() runs; a
// form that asks to close while opening is not driven at all.
void HeadlessWindows::run_modal(Form& form) {
  ModalView view;
  const ModalAttachment attached(form, view);
  record_open(form);
  if (!form.transcript_kind.empty()) backend_.shown(form.transcript_kind, form.transcript_text);
  form.opened();
  if (form.close_requested()) return;
  Run run(form, backend_);
  drive(form, run);
}

// A block written for the window comes first; otherwise an information box is
// read and closed, and a question takes the next answer.
void HeadlessWindows::drive(Form& form, Run& run) {
  if (std::optional<WindowBlock> block = take_block(form)) {
    for (const WindowAction& action : block->actions) run.perform(action);
    // After the block's actions, timers get kTimerAllowance of virtual time to close the window; a
    // window still open after that is an error naming the block's line.
    if (!form.close_requested() && !run.run_timers(kTimerAllowance))
      throw WindowScriptError("la ventana " + in_quotes(form.title()) + " (" + form.name() +
                              ") sigue abierta al terminar su bloque de la línea " +
                              std::to_string(block->line));
    return;
  }
  if (form.role == Form::Role::Information) {
    // The user reads it and presses Enter: the box's own default button answers.
    form.press_key(Key::Enter);
    // If Enter did not close the box, its close box is used.
    if (!form.close_requested()) form.close();
    return;
  }
  if (form.role == Form::Role::Question) return answer(form);
  throw WindowScriptError("se abrió la ventana " + in_quotes(form.title()) + " (" + form.name() +
                          ") y el guion no tiene un bloque window para ella");
}

void HeadlessWindows::answer(Form& form) {
  // Answers are used one at a time until the form asks to close; an answer the form rejects, or a
  // form with no apply_answer, is an error, not a retry.
  while (!form.close_requested()) {
    if (answers_.empty())
      throw WindowScriptError("la ventana " + in_quotes(form.title()) + " (" + form.name() +
                              ") espera una respuesta y el guion no tiene más (answer)");
    std::string given = std::move(answers_.front().second);
    answers_.pop_front();
    if (!form.apply_answer || !form.apply_answer(given))
      throw WindowScriptError("la respuesta " + in_quotes(given) + " no sirve para la ventana " +
                              in_quotes(form.title()));
  }
}

// shown_ owns the view; nothing here removes it, so it lives as long as this HeadlessWindows, even
// after its form closes.
void HeadlessWindows::show(Form& form) {
  shown_.push_back(std::make_unique<ShownView>(form));
  form.attach(shown_.back().get());
  record_open(form);
  if (!form.transcript_kind.empty()) backend_.shown(form.transcript_kind, form.transcript_text);
  form.opened();
}

// In a headless run, hiding a window closes it.
void HeadlessWindows::hide(Form& form) {
  form.close();
}

}  // namespace ventas::kit
