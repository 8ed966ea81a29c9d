/*
 * Reads a text script into ScriptActions and plays it against a program on a HeadlessBackend.
 * ScriptReader splits the lines into verbs, collects window ... end-window blocks, follows include
 * lines relative to the including file and refuses circular ones; parse errors throw
 * ScriptSyntaxError. run_script queues the whole script before the program starts: keys, text and
 * waits as input, answers and window blocks with HeadlessWindows, and expectations, dumps and file
 * steps as checks that run when the program next waits. A run returns 1 when the program throws or
 * ends with script left over, and 2 when the script cannot be read or parsed.
 */
#include "kit/headless/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "kit/console.h"

namespace ventas::kit {

namespace {

std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // A trailing '\r' is also dropped, so scripts with CRLF line ends read the same.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

[[noreturn]] void syntax_error(int line, const std::string& what) {
  throw ScriptSyntaxError("línea " + std::to_string(line) + ": " + what);
}

// Same rules as the window parser's key list, but errors are ScriptSyntaxError.
std::vector<Key> parse_keys(std::string_view names, int line) {
  std::vector<Key> keys;
  std::istringstream words{std::string(names)};
  std::string word;
  while (words >> word) {
    std::optional<Key> key = Key::from_name(word);
    if (!key) syntax_error(line, "tecla desconocida \"" + word + "\"");
    keys.push_back(*key);
  }
  if (keys.empty()) syntax_error(line, "key sin teclas");
  return keys;
}

Clock::Duration parse_seconds(std::string_view text, int line) {
  double seconds = -1;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (error != std::errc{} || end != text.data() + text.size() || !(seconds >= 0))
    syntax_error(line, "segundos no válidos \"" + std::string(text) + "\"");
  return std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(seconds));
}

ScriptAction parse_action(std::string_view verb, std::string_view rest, int line) {
  using Verb = ScriptAction::Verb;
  // The action starts as Dump, so a bare "dump" line needs no branch of its own; any other unknown
  // verb, or dump with arguments, is a syntax error.
  ScriptAction action{Verb::Dump, line, {}, {}, {}, {}, {}};
  if (verb == "key") {
    action.verb = Verb::Key;
    action.keys = parse_keys(rest, line);
  } else if (verb == "type" || verb == "expect-screen" || verb == "expect-message") {
    if (rest.empty()) syntax_error(line, std::string(verb) + " sin texto");
    action.verb = verb == "type"            ? Verb::Type
                  : verb == "expect-screen" ? Verb::ExpectScreen
                                            : Verb::ExpectMessage;
    action.text = std::string(rest);
  } else if (verb == "answer") {
    action.verb = Verb::Answer;
    // Unlike type and the expectations, answer accepts empty text.
    action.text = std::string(rest);
  } else if (verb == "wait") {
    action.verb = Verb::Wait;
    action.wait = parse_seconds(rest, line);
  } else if (verb == "touch") {
    if (rest.empty()) syntax_error(line, "touch sin archivo");
    action.verb = Verb::Touch;
    action.text = std::string(rest);
  } else if (verb == "wait-file") {
    // The first word is the seconds and the trimmed rest is the file; e.g. "wait-file 30
    // listo.txt" gives 30 s and "listo.txt".
    const auto space = rest.find_first_of(" \t");
    if (space == std::string_view::npos) syntax_error(line, "wait-file sin segundos y archivo");
    action.verb = Verb::WaitFile;
    action.wait = parse_seconds(rest.substr(0, space), line);
    action.text = std::string(trim_blanks(rest.substr(space)));
  } else if (verb != "dump" || !rest.empty()) {
    syntax_error(line, "acción desconocida \"" + std::string(verb) + "\"");
  }
  return action;
}

WindowAction parse_in_window(std::string_view verb, std::string_view rest, int line) {
  std::optional<WindowAction> action;
  try {
    action = parse_window_action(verb, rest, line);
  } catch (const std::invalid_argument& error) {
    throw ScriptSyntaxError(error.what());
  }
  if (!action) syntax_error(line, "acción de ventana desconocida \"" + std::string(verb) + "\"");
  return *action;
}

// The screen as the user sees it, rows numbered, trailing blanks dropped.
void dump_screen(const Screen& screen, std::ostream& out) {
  out << "--- pantalla ---\n";
  for (int row = 0; row < kRows; ++row) {
    std::string line = screen.line(row);
    // On an all-blank line find_last_not_of gives npos, and npos + 1 wraps to 0, which empties the
    // line.
    line.erase(line.find_last_not_of(' ') + 1);
    char number[4];
    std::snprintf(number, sizeof number, "%02d", row);
    out << number << '|' << line << '\n';
  }
  out << "----------------\n";
}

// "línea N" of the script, after the included file's name for its actions.
std::string where(const ScriptAction& action) {
  const std::string line = "línea " + std::to_string(action.line);
  // Actions from the main script carry no file, so their messages give only the line.
  return action.file.empty() ? line : action.file + ": " + line;
}

void touch_file(const ScriptAction& action) {
  // Append mode creates the file if it is absent and leaves any existing contents.
  std::ofstream file(action.text, std::ios::app);
  if (!file) throw ExpectationFailed(where(action) + ": no se puede crear " + action.text);
}

// The one step that runs on the real clock: another process (the other
// script's program) is what makes the file appear.
void wait_for_file(const ScriptAction& action) {
  // Polls every 20 ms against steady_clock, not the virtual clock, until the file exists or
  // action.wait has passed.
  const auto limit = std::chrono::steady_clock::now() + action.wait;
  while (!std::filesystem::exists(action.text)) {
    if (std::chrono::steady_clock::now() >= limit)
      throw ExpectationFailed(where(action) + ": no apareció el archivo " + action.text);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool screen_has(const Screen& screen, const std::string& text) {
  for (int row = 0; row < kRows; ++row)
    if (screen.line(row).find(text) != std::string::npos) return true;
  return false;
}

// Queues the actions as the user's input; expectations become checks that run
// when the program next waits, comparing what the user would see at that moment.
void feed(const std::vector<ScriptAction>& actions, HeadlessBackend& backend,
          HeadlessWindows& windows, std::ostream& out) {
  // One mark on the heap, shared by every expect-message check through its copied pointer, so
  // messages are matched in script order and each display counts only once.
  auto mark = std::make_shared<std::size_t>(0);
  for (const ScriptAction& action : actions) {
    switch (action.verb) {
      case ScriptAction::Verb::Key:
        for (Key key : action.keys) backend.add_key(key);
        break;
      case ScriptAction::Verb::Type:
        backend.add_text(action.text);
        break;
      case ScriptAction::Verb::Wait:
        backend.add_wait(action.wait);
        break;
      case ScriptAction::Verb::Answer:
        windows.add_answer(action.text);
        break;
      case ScriptAction::Verb::Window:
        windows.add_block(action.window);
        break;
      case ScriptAction::Verb::Dump:
        // backend and out are captured by reference; run_script keeps both alive while the checks
        // run.
        backend.add_check([&backend, &out] { dump_screen(backend.shown_screen(), out); });
        break;
      case ScriptAction::Verb::ExpectScreen:
        // The action is captured by copy for its text and line.
        backend.add_check([&backend, action] {
          if (!screen_has(backend.shown_screen(), action.text))
            throw ExpectationFailed(where(action) + ": no está en pantalla: " + action.text);
        });
        break;
      case ScriptAction::Verb::ExpectMessage:
        backend.add_check([&backend, mark, action] {
          if (!take_message(backend, *mark, action.text))
            throw ExpectationFailed(where(action) + ": no se mostró el mensaje: " + action.text);
        });
        break;
      case ScriptAction::Verb::Touch:
        backend.add_check([action] { touch_file(action); });
        break;
      case ScriptAction::Verb::WaitFile:
        backend.add_check([action] { wait_for_file(action); });
        break;
    }
  }
}

}  // namespace

namespace {

// Reads a script and the scripts it includes, in order. `chain_` holds the
// files being read, outermost first, so an include that comes back to one of
// them is refused instead of recursing for ever.
class ScriptReader {
 public:
  std::vector<ScriptAction> read(std::string_view text, const std::filesystem::path& file) {
    read_text(text, file);
    // actions_ is moved out, so each reader gives its actions once.
    return std::move(actions_);
  }

 private:
  // Errors name `file` when the text came from one. Actions of included files
  // carry their file's name for the run's failure messages.
  void read_text(std::string_view text, const std::filesystem::path& file) {
    const std::string label = file.string();
    // Canonical paths let the circular-include test recognise one file reached by different
    // relative paths; text with no file is stored as an empty path.
    chain_.push_back(file.empty() ? file : std::filesystem::weakly_canonical(file));
    // Only actions from included files carry a file name, so failures in the main script just say
    // "línea N".
    const std::string action_file = chain_.size() > 1 ? label : "";
    std::optional<ScriptAction> window;  // the window block being read
    int line_number = 0;
    while (!text.empty()) {
      auto end = text.find('\n');
      std::string_view line = trim_blanks(text.substr(0, end));
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      ++line_number;
      if (line.empty() || line.front() == '#') continue;
      auto space = line.find_first_of(" \t");
      std::string_view verb = line.substr(0, space);
      std::string_view rest =
          space == std::string_view::npos ? "" : trim_blanks(line.substr(space));
      // Inside a window block, include gets no special treatment: it goes to the window parser,
      // which rejects it as an unknown window action.
      if (verb == "include" && !window) {
        include(rest, file, label, line_number);
        continue;
      }
      try {
        read_line(verb, rest, line_number, window, action_file);
      } catch (const ScriptSyntaxError& error) {
        // Errors are prefixed with the file they came from, when there is one.
        throw labelled(label, error.what());
      }
    }
    // A window block still open at the end of a file is an error naming the line where it began.
    if (window)
      throw labelled(label, "línea " + std::to_string(window->line) + ": window sin end-window");
    chain_.pop_back();
  }

  void read_line(std::string_view verb, std::string_view rest, int line_number,
                 std::optional<ScriptAction>& window, const std::string& action_file) {
    if (verb == "end-window") {
      if (!window || !rest.empty()) syntax_error(line_number, "end-window sin window");
      actions_.push_back(std::move(*window));
      window.reset();
    } else if (window) {
      // Inside a block every line except end-window, "window" included, is a window action.
      window->window.actions.push_back(parse_in_window(verb, rest, line_number));
    } else if (verb == "window") {
      if (rest.empty()) syntax_error(line_number, "window sin título");
      window = ScriptAction{ScriptAction::Verb::Window, line_number, {}, {}, {}, {}, action_file};
      window->window = WindowBlock{std::string(rest), line_number, {}};
    } else {
      actions_.push_back(parse_action(verb, rest, line_number));
      actions_.back().file = action_file;
    }
  }

  // The actions of the script `name`, a path relative to the including file's folder.
  void include(std::string_view name, const std::filesystem::path& from, const std::string& label,
               int line) {
    const std::string at = "línea " + std::to_string(line) + ": ";
    if (name.empty()) throw labelled(label, at + "include sin archivo");
    // The path is relative to the including file's folder; e.g. "comun/login.txt" included from
    // "guiones/alta.txt" reads "guiones/comun/login.txt".
    const std::filesystem::path path = (from.parent_path() / name).lexically_normal();
    std::ifstream in(path, std::ios::binary);
    if (!in) throw labelled(label, at + "no se puede leer el guion incluido " + path.string());
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path);
    // The cycle check runs only after the file is known to open, so an unreadable file is reported
    // as such.
    if (std::find(chain_.begin(), chain_.end(), canonical) != chain_.end())
      throw labelled(label, at + "inclusión circular de " + path.string());
    std::stringstream text;
    text << in.rdbuf();
    read_text(text.str(), path);
  }

  static ScriptSyntaxError labelled(const std::string& label, const std::string& what) {
    return ScriptSyntaxError(label.empty() ? what : label + ": " + what);
  }

  std::vector<ScriptAction> actions_;
  std::vector<std::filesystem::path> chain_;
};

}  // namespace

std::vector<ScriptAction> parse_script(std::string_view text, const std::filesystem::path& file) {
  return ScriptReader().read(text, file);
}

// The whole script is queued by feed before the program starts; expectations only act when the
// program waits or when the remaining checks run after it returns.
int run_script(const std::vector<ScriptAction>& actions, const std::function<void()>& program,
               HeadlessBackend& backend, std::ostream& out) {
  ConsoleScope scope(backend);
  HeadlessWindows windows(backend);
  WindowScope window_scope(windows);
  feed(actions, backend, windows, out);
  try {
    program();
    scope.console().refresh();
    // Checks still queued run only after a final console refresh, once the program has returned.
    backend.run_pending_checks();
  } catch (const std::exception& failure) {
    scope.console().refresh();
    out << "FALLA: " << failure.what() << '\n';
    dump_screen(backend.shown_screen(), out);
    return 1;
  }
  // Leftover keys, waits, blocks or answers mean the program ended before it used the whole
  // script, which also fails.
  if (backend.input_left() || windows.script_left()) {
    out << "FALLA: el programa terminó antes que el guion\n";
    dump_screen(backend.shown_screen(), out);
    return 1;
  }
  return 0;
}

// Returns 2 when the script cannot be read or parsed, with the reason on standard error; otherwise
// the run's result, reported on standard output.
int run_script(const std::filesystem::path& path, const std::function<void()>& program) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::cerr << "No se puede leer el guion " << path.string() << '\n';
    return 2;
  }
  std::stringstream text;
  text << file.rdbuf();
  std::vector<ScriptAction> actions;
  try {
    actions = parse_script(text.str(), path);
  } catch (const ScriptSyntaxError& error) {
    std::cerr << error.what() << '\n';
    return 2;
  }
  // The virtual day starts at the real local time, so dates on screen are today's.
  HeadlessBackend backend(real_clock().today(), real_clock().time_of_day());
  return run_script(actions, program, backend, std::cout);
}

}  // namespace ventas::kit
