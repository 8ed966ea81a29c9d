// Script runner: drives a program on the headless console from a text file.
//
// One action per line; "#" starts a comment line; blank lines are skipped.
//   key NAME...           keys by name ("key F6 Ctrl+F6 Enter")
//   type TEXT             the characters of TEXT
//   wait SECONDS          virtual time passes with no key
//   expect-screen TEXT    TEXT is on the screen when the program next waits for a key
//   expect-message TEXT   a message with TEXT was shown after the one the previous
//                         expect-message matched (docs/script-runner.md)
//   dump                  prints the screen
//   include FILE          the actions of another script, FILE relative to this
//                         script's folder (includes nest; a cycle is an error)
//   touch FILE            creates FILE when the program next waits for input
//   wait-file SECONDS FILE  when the program next waits for input, waits (real
//                         time, up to SECONDS) until FILE exists: two scripts run
//                         side by side meet through files
//   answer TEXT           answers the next question box, input box or alert
//                         (yes/no, a text, a button number; 0 is Esc)
//   window TITLE          actions for the next window with that title, up to
//   ...                   end-window: set CONTROL VALUE, click CONTROL, select
//   end-window            CONTROL ROW, cell GRID ROW COL VALUE, menu CONTROL ENTRY,
//                         key NAME..., expect-control CONTROL TEXT, close (and
//                         double-click GRID ROW, header GRID COL, wait SECONDS,
//                         expect-message TEXT)
// Expectations are checked when the program next waits for input (or when it
// ends), i.e. on the screen the user would be looking at. Information boxes
// close by themselves; their texts are messages for expect-message.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "kit/headless/forms_headless.h"
#include "kit/headless/headless_backend.h"

namespace ventas::kit {

// A line of the script that cannot be read.
class ScriptSyntaxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An expectation that was not met; ends the run.
class ExpectationFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ScriptAction {
  enum class Verb {
    Key,
    Type,
    Wait,
    ExpectScreen,
    ExpectMessage,
    Dump,
    Answer,
    Window,
    Touch,
    WaitFile
  };
  Verb verb;
  int line = 0;
  std::vector<Key> keys;   // Verb::Key
  std::string text;        // Type, ExpectScreen, ExpectMessage, Answer; the file of Touch, WaitFile
  Clock::Duration wait{};  // Wait (virtual time); WaitFile (real time)
  WindowBlock window;      // Verb::Window
  std::string file;        // the included script it came from; empty for the outermost
};

// Throws ScriptSyntaxError naming the line (and the file, for a script read
// from `file`). `file` is where the text came from: includes are read relative
// to its folder (the working directory when empty).
std::vector<ScriptAction> parse_script(std::string_view text,
                                       const std::filesystem::path& file = {});

// Runs the program on a headless console fed by the actions; reports to `out`.
// Returns 0 when the program ended with every expectation met, 1 otherwise (the
// reason and the screen are written to `out`).
int run_script(const std::vector<ScriptAction>& actions, const std::function<void()>& program,
               HeadlessBackend& backend, std::ostream& out);

// The script file at `path` on a console whose virtual clock starts now; 2 when
// the file cannot be read or parsed.
int run_script(const std::filesystem::path& path, const std::function<void()>& program);

}  // namespace ventas::kit
