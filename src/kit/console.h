// The console every screen writes to: the screen, the keyboard (with its
// type-ahead buffer and hot keys) and the backend behind them. There is one
// current console in the program; screen routines reach it through console().
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "base/notify.h"
#include "kit/backend.h"
#include "kit/keys.h"
#include "kit/screen.h"

namespace ventas::kit {

using HotKeyAction = std::function<void()>;

// Keys bound to an action while the console waits for keys (SET KEY). A binding
// holds for the session until removed; ScopedHotKey binds for one screen.
class HotKeys {
 public:
  // Binds the key and returns the action it had (empty when none).
  HotKeyAction install(Key key, HotKeyAction action);
  HotKeyAction remove(Key key);
  bool bound(Key key) const { return actions_.contains(key); }
  // Runs the key's action; false when the key is not bound. While an action runs,
  // its own key is not dispatched again (a hot key never re-enters itself).
  bool dispatch(Key key);
  // Lets a running action's key be dispatched again until resume_running gives
  // the returned slot back (see HotKeyReentry); none when the key is not running.
  std::optional<std::size_t> release_running(Key key);
  void resume_running(std::size_t slot, Key key);

 private:
  std::map<Key, HotKeyAction> actions_;
  std::vector<Key> running_;
};

// What the toolkit's routines keep between calls while a console lives: the
// SET-like switches, the field a READ is editing, the progress mark's frame.
struct ConsoleState {
  bool wrap_menus = true;                      // SET WRAP
  bool confirm_exit = true;                    // SET CONFIRM
  bool insert_mode = false;                    // SET INSERT
  std::string active_field;                    // name of the field being edited
  std::optional<Clock::TimePoint> mark_drawn;  // MOLINO2's last frame
  int mark_frame = 0;
};

class Console {
 public:
  explicit Console(Backend& backend);

  Screen& screen() { return screen_; }
  Backend& backend() { return backend_; }
  Clock& clock() { return backend_.clock(); }
  HotKeys& hot_keys() { return hot_keys_; }
  ConsoleState& state() { return state_; }

  // Next key: from the type-ahead buffer, else from the user within `timeout`
  // (Key::None when none came). Shows the screen before waiting. Hot keys run
  // their action here and the wait goes on for the time that is left.
  Key inkey(Clock::Duration timeout = kForever);
  // Puts keys in the type-ahead buffer (they come before anything typed).
  void push_key(Key key);
  // Each character of the UTF-8 text as a typed key.
  void push_text(std::string_view text);
  void clear_typeahead() { typeahead_.clear(); }
  bool has_typeahead() const { return !typeahead_.empty(); }
  // The key the last inkey() returned (LASTKEY).
  Key last_key() const { return last_key_; }

  // Shows what changed on the screen now (animations and progress between waits).
  void refresh();

 private:
  Key next_key(Clock::Duration timeout);

  Backend& backend_;
  Screen screen_;
  HotKeys hot_keys_;
  ConsoleState state_;
  std::deque<Key> typeahead_;
  Key last_key_;
};

// The current console; throws std::logic_error when none is installed.
Console& console();
bool has_console();
// The clock of the current console (virtual in tests); the real one when none
// is installed.
Clock& session_clock();

// Makes a console on `backend` the current one for its lifetime, and routes the
// messages of lower layers (ventas::notify) to the console's message routines.
// The previous console and message handler come back when it ends.
class ConsoleScope {
 public:
  explicit ConsoleScope(Backend& backend);
  ~ConsoleScope();
  ConsoleScope(const ConsoleScope&) = delete;
  ConsoleScope& operator=(const ConsoleScope&) = delete;
  Console& console() { return *console_; }

 private:
  std::unique_ptr<Console> console_;
  Console* previous_;
  notify::Handler previous_handler_;
};

// Saves a region of the screen (all of it by default) with the colour set and
// the cursor, and puts them back when the scope ends: how a screen leaves
// everything as it found it.
class ScreenGuard {
 public:
  explicit ScreenGuard(Rect area = kWholeScreen);
  ScreenGuard(int top, int left, int bottom, int right)
      : ScreenGuard(Rect{top, left, bottom, right}) {}
  ~ScreenGuard();
  ScreenGuard(const ScreenGuard&) = delete;
  ScreenGuard& operator=(const ScreenGuard&) = delete;

 private:
  ScreenRegion saved_;
};

// Binds a hot key for one screen; the key's previous action (or none) comes back
// when the scope ends.
class ScopedHotKey {
 public:
  ScopedHotKey(Key key, HotKeyAction action);
  ~ScopedHotKey();
  ScopedHotKey(const ScopedHotKey&) = delete;
  ScopedHotKey& operator=(const ScopedHotKey&) = delete;

 private:
  Key key_;
  HotKeyAction previous_;
};

// Lets the running action of a hot key be started again from inside it for one
// scope: an action that has finished its own guarded part (a window closed) and
// now runs a screen in which the same key should work once more.
class HotKeyReentry {
 public:
  explicit HotKeyReentry(Key key);
  ~HotKeyReentry();
  HotKeyReentry(const HotKeyReentry&) = delete;
  HotKeyReentry& operator=(const HotKeyReentry&) = delete;

 private:
  Key key_;
  std::optional<std::size_t> slot_;
};

// Shortcuts on the current console for screen code.
inline Key inkey(Clock::Duration timeout = kForever) {
  return console().inkey(timeout);
}
// Writes text at (row, col) in the colour string's first pair (the current
// standard colour when empty); the cursor goes to the end of the text.
void say(int row, int col, std::string_view text, std::string_view colour = {});
// Paints the area with blanks in the colour (the current standard colour when empty).
void clear_area(Rect area, std::string_view colour = {});
// Changes the current colour set (SETCOLOR) and returns the previous one.
ColourSet set_colour(std::string_view text);
// The first pair of a colour string, or the current standard colour when empty.
Colour colour_of(std::string_view text);

// Type-ahead that input-field callbacks use to move on by themselves.
bool KEYENTER(int n = 1);
bool KEYSPACE();

}  // namespace ventas::kit
