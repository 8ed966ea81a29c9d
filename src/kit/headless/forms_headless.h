// Windows in a headless run: a window that opens is handled by the script's
// `window TITLE` block (the earliest unused block with that title); without
// one, a question box takes the next `answer` and an information box closes by
// itself. Standard boxes record their text in the transcript. A window nobody describes ends the
// run with an error naming it: a script never hangs on a window.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/form.h"
#include "kit/headless/headless_backend.h"

namespace ventas::kit {

// A window the script cannot handle, or a window action that failed; ends the run.
class WindowScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One line inside a `window` block. Rows and columns count from 1, as the user
// sees them.
struct WindowAction {
  enum class Verb {
    Set,            // set CONTROL VALUE
    Click,          // click CONTROL (a button; a check box toggles)
    DoubleClick,    // double-click GRID ROW
    Select,         // select CONTROL ROW (grid row, combo/radio item, tab page)
    Cell,           // cell GRID ROW COL VALUE (in-cell edit)
    Header,         // header GRID COL (a click on the column header)
    Menu,           // menu CONTROL ENTRY (context menu; the window's name: its menu bar)
    Key,            // key NAME...
    ExpectControl,  // expect-control CONTROL TEXT
    ExpectMessage,  // expect-message TEXT
    Wait,           // wait SECONDS (the window's timers run)
    Close,          // close (the window's close box)
  };
  Verb verb = Verb::Close;
  int line = 0;
  std::string control;
  std::string value;
  int row = 0;
  int col = 0;
  std::vector<Key> keys;
  Clock::Duration wait{};
};

struct WindowBlock {
  std::string title;
  int line = 0;
  std::vector<WindowAction> actions;
  int order = 0;  // place among blocks and answers, as the script gives them
};

// Reads one line of a block (verb and the rest of the line); nullopt for a verb
// that is not a window action. Throws std::invalid_argument for a malformed line.
std::optional<WindowAction> parse_window_action(std::string_view verb, std::string_view rest,
                                                int line);

// What a headless run knows about a window that opened (tests check sizes here).
struct OpenedWindow {
  std::string name;
  std::string title;
  Size size;
  std::vector<std::pair<std::string, Geometry>> controls;
};

class HeadlessWindows final : public WindowBackend {
 public:
  explicit HeadlessWindows(HeadlessBackend& backend);
  ~HeadlessWindows() override;

  void add_block(WindowBlock block);
  void add_answer(std::string answer);
  bool script_left() const { return !blocks_.empty() || !answers_.empty(); }
  // The blocks and answers no window used ("window Aplicaciones", "answer S").
  std::string unused_script() const;
  const std::vector<OpenedWindow>& opened() const { return opened_; }

  void run_modal(Form& form) override;
  void show(Form& form) override;
  void hide(Form& form) override;
  Size desktop() const override { return {1366, 768}; }

 private:
  class Run;
  class ShownView;

  void record_open(const Form& form);
  std::optional<WindowBlock> take_block(const Form& form);
  void drive(Form& form, Run& run);
  void answer(Form& form);

  HeadlessBackend& backend_;
  std::deque<WindowBlock> blocks_;
  std::deque<std::pair<int, std::string>> answers_;  // with their order
  int order_ = 0;
  std::vector<OpenedWindow> opened_;
  std::vector<std::unique_ptr<ShownView>> shown_;
};

}  // namespace ventas::kit
