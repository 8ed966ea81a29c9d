/*
 * Implements the current console, its key loop and the scope guards around it. A file-level
 * pointer names the current console; ConsoleScope sets it and installs show_notification as the
 * message handler, and puts both back when it ends. Console::inkey takes keys from the type-ahead
 * buffer or the backend, offers each to HotKeys::dispatch, and returns only keys that no action
 * consumed. HotKeys keeps a stack of keys whose actions are running so an action's own key is not
 * dispatched again; HotKeyReentry blanks that key's stack slot for one scope.
 */
#include "kit/console.h"

#include <algorithm>
#include <stdexcept>

#include "kit/routines.h"
#include "kit/windows.h"

namespace ventas::kit {

namespace {

// Null until a ConsoleScope is created; console() throws while it is null.
Console* current_console = nullptr;

// Messages of the lower layers. Information, stop boxes and long texts belong to
// the window toolkit; a run without windows shows them on the console, so no
// message is ever lost.
void show_notification(notify::Kind kind, const std::string& text) {
  const bool windows = has_window_backend();
  switch (kind) {
    case notify::Kind::Alert:
      ALERT(text);
      break;
    case notify::Kind::TextWindow:
      // Casting to void gives both branches of the conditional the same type, whatever WINVERMEMO
      // returns.
      windows ? void(WINVERMEMO(text)) : VERMEMO(text);
      break;
    case notify::Kind::Info:
      windows ? MSGINFO2(text) : MSGBOX2(text);
      break;
    case notify::Kind::Error:
      windows ? MSGSTOP(text) : MSGBOX2(text);
      break;
    case notify::Kind::Console:
      MSGBOX2(text);
      break;
  }
}

}  // namespace

HotKeyAction HotKeys::install(Key key, HotKeyAction action) {
  // Removing first hands back the old action; an empty action leaves the key unbound, which is how
  // ScopedHotKey restores a key that had no action.
  HotKeyAction previous = remove(key);
  if (action) actions_[key] = std::move(action);
  return previous;
}

HotKeyAction HotKeys::remove(Key key) {
  auto found = actions_.find(key);
  if (found == actions_.end()) return {};
  HotKeyAction previous = std::move(found->second);
  actions_.erase(found);
  return previous;
}

bool HotKeys::dispatch(Key key) {
  auto found = actions_.find(key);
  if (found == actions_.end()) return false;
  // A key already on the running stack is reported as unbound, so inkey hands it to the caller as
  // an ordinary key.
  if (std::find(running_.begin(), running_.end(), key) != running_.end()) return false;
  // A copy: the action may rebind or remove its own key while it runs.
  HotKeyAction action = found->second;
  running_.push_back(key);
  // The guard pops the key even when the action throws, keeping running_ balanced with the push
  // above.
  struct Done {
    std::vector<Key>& running;
    ~Done() { running.pop_back(); }
  } done{running_};
  action();
  return true;
}

std::optional<std::size_t> HotKeys::release_running(Key key) {
  // Only the first matching slot is released.
  auto found = std::find(running_.begin(), running_.end(), key);
  if (found == running_.end()) return std::nullopt;
  *found = Key{};  // the slot stays, so the dispatch that pushed it still pops it
  return static_cast<std::size_t>(found - running_.begin());
}

void HotKeys::resume_running(std::size_t slot, Key key) {
  // A slot past the end of the stack is ignored.
  if (slot < running_.size()) running_[slot] = key;
}

Console::Console(Backend& backend) : backend_(backend) {}

Key Console::inkey(Clock::Duration timeout) {
  const bool forever = timeout == kForever;
  // The deadline is fixed once, so time spent in hot key actions counts against the timeout: with
  // 5 s and a 2 s action, the next wait gets about 3 s.
  const Clock::TimePoint deadline = forever ? Clock::TimePoint::max() : clock().now() + timeout;
  while (true) {
    Key key = next_key(forever ? kForever : std::max(deadline - clock().now(), Clock::Duration{}));
    // A Key::None from a timeout, or a key no action took, is recorded as the last key; keys
    // consumed by hot keys never are.
    if (!key || !hot_keys_.dispatch(key)) {
      last_key_ = key;
      return key;
    }
    // Once an action has used up the time, the wait ends with Key::None rather than waiting again
    // with zero.
    if (!forever && clock().now() >= deadline) return Key::None;
  }
}

Key Console::next_key(Clock::Duration timeout) {
  if (!typeahead_.empty()) {
    Key key = typeahead_.front();
    typeahead_.pop_front();
    return key;
  }
  // Only a real wait draws the screen first; keys from the type-ahead buffer come back without a
  // refresh.
  refresh();
  return backend_.wait_key(timeout);
}

void Console::push_key(Key key) {
  typeahead_.push_back(key);
}

void Console::push_text(std::string_view text) {
  for (char32_t ch : decode_utf8(text)) push_key(Key::character(ch));
}

void Console::refresh() {
  // When nothing changed the backend is not called at all.
  if (screen_.dirty().empty() && !screen_.cursor_dirty()) return;
  backend_.present(screen_);
  screen_.clear_dirty();
}

Console& console() {
  if (!current_console) throw std::logic_error("no hay consola activa");
  return *current_console;
}

bool has_console() {
  return current_console != nullptr;
}

Clock& session_clock() {
  // The cast gives both branches of the conditional the common Clock& type.
  return has_console() ? console().clock() : static_cast<Clock&>(real_clock());
}

// previous_ and previous_handler_ are taken before the body replaces the current console, so they
// capture what was current.
ConsoleScope::ConsoleScope(Backend& backend)
    : console_(std::make_unique<Console>(backend)),
      previous_(current_console),
      previous_handler_(notify::install(show_notification)) {
  current_console = console_.get();
}

ConsoleScope::~ConsoleScope() {
  // Puts back what was current at construction, so nested scopes unwind correctly when they end in
  // reverse order.
  current_console = previous_;
  notify::install(std::move(previous_handler_));
}

// The region is saved and later restored through console(), so the same console must be current
// when the guard ends.
ScreenGuard::ScreenGuard(Rect area) : saved_(console().screen().save(area)) {}

ScreenGuard::~ScreenGuard() {
  console().screen().restore(saved_);
}

ScopedHotKey::ScopedHotKey(Key key, HotKeyAction action)
    : key_(key), previous_(console().hot_keys().install(key, std::move(action))) {}

ScopedHotKey::~ScopedHotKey() {
  // Reinstalling an empty previous action leaves the key unbound again.
  console().hot_keys().install(key_, std::move(previous_));
}

HotKeyReentry::HotKeyReentry(Key key)
    : key_(key), slot_(console().hot_keys().release_running(key)) {}

HotKeyReentry::~HotKeyReentry() {
  // A key that was not running at construction has no slot, and nothing is put back.
  if (slot_) console().hot_keys().resume_running(*slot_, key_);
}

Colour colour_of(std::string_view text) {
  if (text.empty()) return console().screen().standard();
  // The text is applied over a copy of the current set, so a string whose first pair is empty,
  // such as ",+w/r", yields the current standard colour.
  return ColourSet(console().screen().colours()).apply(text).standard();
}

void say(int row, int col, std::string_view text, std::string_view colour) {
  Screen& screen = console().screen();
  int end = screen.put(row, col, text, colour_of(colour));
  // The cursor column is capped at MAXCOL() when the text runs past the right edge.
  screen.move_cursor(row, std::min(end, MAXCOL()));
}

void clear_area(Rect area, std::string_view colour) {
  console().screen().fill(area, U' ', colour_of(colour));
}

ColourSet set_colour(std::string_view text) {
  Screen& screen = console().screen();
  ColourSet previous = screen.colours();
  screen.apply_colours(text);
  return previous;
}

bool KEYENTER(int n) {
  // Zero or a negative n pushes nothing; the result is always true.
  for (int i = 0; i < n; ++i) console().push_key(Key::Enter);
  return true;
}

bool KEYSPACE() {
  console().push_key(Key::Space);
  return true;
}

}  // namespace ventas::kit
