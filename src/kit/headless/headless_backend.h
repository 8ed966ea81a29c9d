// The console without a window: keys come from a script, time from a virtual
// clock, and everything shown to the user (messages, tones, opened files, the
// title) goes to a transcript that tests and the script runner read.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/clock.h"
#include "kit/backend.h"

namespace ventas::kit {

// The program waited for a key the script no longer has. Ends the run: a script
// never hangs.
class ScriptExhausted : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One thing the user did, in script order.
struct InputEvent {
  enum class Kind { Key, Wait, Check };
  Kind kind = Kind::Key;
  Key key;                      // Kind::Key
  Clock::Duration wait{};       // Kind::Wait: virtual time that passes with no key
  std::function<void()> check;  // Kind::Check: runs once the program waits for input
};

struct TranscriptEntry {
  std::string kind;  // "MSGBOX2", "CONFIRMA", "ALERT", "VERMEMO", "tone", "open", "title"...
  std::string text;
};

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(Clock::TimePoint start);
  explicit HeadlessBackend(Date day, Clock::Duration time_of_day = std::chrono::hours(9));

  // Script input, consumed in order while the program waits for keys.
  void add_key(Key key);
  void add_keys(std::initializer_list<Key> keys);
  void add_text(std::string_view text);
  void add_wait(Clock::Duration duration);
  void add_check(std::function<void()> check);
  bool input_left() const { return !events_.empty(); }
  // The input still queued, as a script would write it ("Enter", "wait 4",
  // "check"), so a test can show what the program never asked for.
  std::string unused_input() const;
  // Runs the checks still queued (at the end of a run, when the program no longer asks).
  void run_pending_checks();

  // Once the script is over, waits with a time limit still time out on the
  // virtual clock (a message box closes by itself); only this much idle virtual
  // time is allowed before the run is ended with ScriptExhausted.
  void set_idle_allowance(Clock::Duration allowance) { idle_allowance_ = allowance; }

  const std::vector<TranscriptEntry>& transcript() const { return transcript_; }
  // Entries from `from` on whose kind is a message to the user, joined as text lines.
  std::vector<std::string> messages(std::size_t from = 0) const;
  // The screen as last presented (what the user would see).
  const Screen& shown_screen() const { return shown_; }
  VirtualClock& virtual_clock() { return clock_; }

  void present(const Screen& screen) override;
  Key wait_key(Clock::Duration timeout) override;
  Clock& clock() override { return clock_; }
  void tone(int hertz, int ticks) override;
  void set_title(std::string_view title) override;
  bool open_file(const std::filesystem::path& path) override;
  void shown(std::string_view kind, std::string_view text) override;

 private:
  Key wait_when_exhausted(Clock::Duration timeout);
  bool run_checks();

  VirtualClock clock_;
  Screen shown_;
  std::deque<InputEvent> events_;
  std::vector<TranscriptEntry> transcript_;
  Clock::Duration idle_allowance_ = std::chrono::minutes(10);
  Clock::Duration idle_spent_{};
};

// What expect-message looks for: the first message from transcript entry `mark`
// on that contains `text`. On a match `mark` moves just past that message, so a
// display counts for one check only and messages shown together are matched in
// the order they were shown.
bool take_message(const HeadlessBackend& backend, std::size_t& mark, std::string_view text);

// The screen as text lines followed by a colour map: for each row the
// foreground and background of each cell as two hex digits per cell, so tests
// can check a colour at a glance ("1F" is bright white on blue).
std::string screen_colours(const Screen& screen, int row);

}  // namespace ventas::kit
