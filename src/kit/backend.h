// What the console needs from the place it runs in: a window of a desktop
// program (kit/qt) or a script in a test or the script runner (kit/headless).
// Screen code never sees a backend; it talks to the console, which talks here.
#pragma once

#include <filesystem>
#include <string_view>

#include "base/clock.h"
#include "kit/keys.h"
#include "kit/screen.h"

namespace ventas::kit {

// A wait with this timeout lasts until a key comes.
inline constexpr Clock::Duration kForever = Clock::Duration::max();

class Backend {
 public:
  virtual ~Backend() = default;

  // Shows the screen. Only the cells of screen.dirty() changed since the last
  // call (and the cursor when screen.cursor_dirty()); the console clears the
  // marks afterwards. A backend draws only what changed, so nothing flickers.
  virtual void present(const Screen& screen) = 0;

  // Waits at most `timeout` (kForever: no limit; zero: only looks) for a key from
  // the user; Key::None when none came. Waiting goes by clock(), so a headless run
  // pays no real time for it.
  virtual Key wait_key(Clock::Duration timeout) = 0;

  virtual Clock& clock() = 0;

  // A tone of `hertz` lasting `ticks` eighteenths of a second (the console timer).
  virtual void tone(int hertz, int ticks) = 0;
  virtual void set_title(std::string_view title) = 0;
  // Opens the file with the desktop's default program for its type; false when
  // none could be started.
  virtual bool open_file(const std::filesystem::path& path) = 0;

  // Tells the backend a message, question or text was shown to the user (the
  // headless backend keeps them in its transcript; `kind` is the routine's name,
  // "MSGBOX2", "CONFIRMA", "ALERT"...).
  virtual void shown(std::string_view kind, std::string_view text) = 0;
};

}  // namespace ventas::kit
