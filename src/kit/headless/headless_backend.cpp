/*
 * Stands in for the console. Queued script events feed wait_key, a VirtualClock supplies the time,
 * and whatever the program shows is added to a transcript or copied into a screen buffer. wait_key
 * first runs any checks at the head of the queue, then returns a key or uses up a scripted wait by
 * advancing the clock. Once the queue is empty, waits with a time limit keep timing out on the
 * virtual clock until an idle allowance is used up. take_message and messages read the transcript
 * and skip tone, open and title entries.
 */
#include "kit/headless/headless_backend.h"

#include <cstdio>
#include <sstream>
#include <string>

namespace ventas::kit {

namespace {

// A look for a key without waiting still lets one console timer tick pass, so a
// program that polls in a loop moves through a scripted wait.
constexpr Clock::Duration kTick = std::chrono::microseconds(54945);

// Tones, opened files and title changes are recorded but are not messages to the user, so
// expect-message never matches them.
bool is_message(const TranscriptEntry& entry) {
  return entry.kind != "tone" && entry.kind != "open" && entry.kind != "title";
}

std::string seconds_text(Clock::Duration duration) {
  std::ostringstream text;
  // Seconds as a double in the stream's default format, e.g. 1.5 s gives "1.5".
  text << std::chrono::duration<double>(duration).count();
  return text.str();
}

}  // namespace

HeadlessBackend::HeadlessBackend(Clock::TimePoint start) : clock_(start) {}

HeadlessBackend::HeadlessBackend(Date day, Clock::Duration time_of_day)
    : clock_(day, time_of_day) {}

void HeadlessBackend::add_key(Key key) {
  events_.push_back(InputEvent{InputEvent::Kind::Key, key, {}, {}});
}

void HeadlessBackend::add_keys(std::initializer_list<Key> keys) {
  for (Key key : keys) add_key(key);
}

void HeadlessBackend::add_text(std::string_view text) {
  for (char32_t ch : decode_utf8(text)) add_key(Key::character(ch));
}

void HeadlessBackend::add_wait(Clock::Duration duration) {
  events_.push_back(InputEvent{InputEvent::Kind::Wait, Key::None, duration, {}});
}

void HeadlessBackend::add_check(std::function<void()> check) {
  events_.push_back(InputEvent{InputEvent::Kind::Check, Key::None, {}, std::move(check)});
}

// Runs and removes each check at the head of the queue, stopping at the first key or wait; true
// when such an event remains.
bool HeadlessBackend::run_checks() {
  while (!events_.empty() && events_.front().kind == InputEvent::Kind::Check) {
    std::function<void()> check = std::move(events_.front().check);
    events_.pop_front();
    check();
  }
  return !events_.empty();
}

std::string HeadlessBackend::unused_input() const {
  std::string text;
  for (const InputEvent& event : events_) {
    if (!text.empty()) text += ' ';
    switch (event.kind) {
      case InputEvent::Kind::Key:
        text += event.key.name();
        break;
      case InputEvent::Kind::Wait:
        text += "[wait " + seconds_text(event.wait) + "s]";
        break;
      case InputEvent::Kind::Check:
        text += "[check]";
        break;
    }
  }
  return text;
}

void HeadlessBackend::run_pending_checks() {
  // Keys and waits left behind are the runner's business; checks among them still run.
  std::deque<InputEvent> left;
  while (!events_.empty()) {
    InputEvent event = std::move(events_.front());
    events_.pop_front();
    if (event.kind == InputEvent::Kind::Check)
      event.check();
    else
      left.push_back(std::move(event));
  }
  // Keys and waits keep their order, so unused_input still lists them as written.
  events_ = std::move(left);
}

Key HeadlessBackend::wait_key(Clock::Duration timeout) {
  // Each pass gives the program the next key, or uses up part or all of a scripted wait.
  while (run_checks()) {
    InputEvent& next = events_.front();
    if (next.kind == InputEvent::Kind::Key) {
      Key key = next.key;
      events_.pop_front();
      return key;
    }
    // A scripted pause: the program's own time limit may end its wait first.
    Clock::Duration step = timeout == Clock::Duration::zero() ? kTick : timeout;
    if (step < next.wait) {
      clock_.advance(step);
      next.wait -= step;
      return Key::None;
    }
    clock_.advance(next.wait);
    // kForever is never reduced; a limited timeout loses the time used, returns None if that
    // leaves exactly zero, and otherwise goes on to the next event.
    if (timeout != kForever) timeout -= next.wait;
    events_.pop_front();
    if (timeout == Clock::Duration::zero()) return Key::None;
  }
  return wait_when_exhausted(timeout);
}

Key HeadlessBackend::wait_when_exhausted(Clock::Duration timeout) {
  // With the queue empty, an endless wait ends the run at once; limited waits advance the clock
  // and add to idle_spent_, which nothing here resets, until the total passes idle_allowance_.
  if (timeout == kForever)
    throw ScriptExhausted("el guion terminó mientras el programa esperaba una tecla");
  Clock::Duration step = timeout == Clock::Duration::zero() ? kTick : timeout;
  idle_spent_ += step;
  if (idle_spent_ > idle_allowance_)
    throw ScriptExhausted("el guion terminó y el programa sigue esperando teclas");
  clock_.advance(step);
  return Key::None;
}

void HeadlessBackend::present(const Screen& screen) {
  // Only the dirty area is copied, so cells of shown_ outside it keep what was presented earlier.
  const Rect area = screen.dirty().clipped();
  for (int row = area.top; row <= area.bottom; ++row)
    for (int col = area.left; col <= area.right; ++col) {
      const Cell& cell = screen.at(row, col);
      shown_.put(row, col, cell.ch, cell.colour);
    }
  if (screen.cursor_dirty()) shown_.set_cursor(screen.cursor());
  shown_.set_colours(screen.colours());
}

void HeadlessBackend::tone(int hertz, int ticks) {
  transcript_.push_back({"tone", std::to_string(hertz) + " Hz " + std::to_string(ticks)});
}

void HeadlessBackend::set_title(std::string_view title) {
  transcript_.push_back({"title", std::string(title)});
}

bool HeadlessBackend::open_file(const std::filesystem::path& path) {
  transcript_.push_back({"open", path.string()});
  return true;
}

void HeadlessBackend::shown(std::string_view kind, std::string_view text) {
  transcript_.push_back({std::string(kind), std::string(text)});
}

std::vector<std::string> HeadlessBackend::messages(std::size_t from) const {
  std::vector<std::string> texts;
  for (std::size_t i = from; i < transcript_.size(); ++i)
    if (is_message(transcript_[i])) texts.push_back(transcript_[i].text);
  return texts;
}

bool take_message(const HeadlessBackend& backend, std::size_t& mark, std::string_view text) {
  const std::vector<TranscriptEntry>& transcript = backend.transcript();
  for (std::size_t i = mark; i < transcript.size(); ++i)
    if (is_message(transcript[i]) && transcript[i].text.find(text) != std::string::npos) {
      mark = i + 1;
      return true;
    }
  return false;
}

std::string screen_colours(const Screen& screen, int row) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string line;
  for (int col = 0; col < kCols; ++col) {
    Colour colour = screen.at(row, col).colour;
    // Two characters per cell, foreground then background, each from the low four bits.
    line += kHex[colour.fg & 15];
    line += kHex[colour.bg & 15];
  }
  return line;
}

}  // namespace ventas::kit
