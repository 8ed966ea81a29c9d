// Messages from code below the screen toolkit. Base and database routines report
// through these hooks; the toolkit installs the real message boxes at start, and
// tests install recorders. Until then messages go to standard error.
#pragma once

#include <functional>
#include <string>

namespace ventas::notify {

enum class Kind {
  Console,     // console message: three seconds or a key
  Info,        // information box of the window toolkit
  Alert,       // console alert box
  Error,       // stop box of the window toolkit
  TextWindow,  // a long text (a statement, an error report) in the text window
};

using Handler = std::function<void(Kind, const std::string& text)>;

// Installs the handler and returns the previous one.
Handler install(Handler handler);
void show(Kind kind, const std::string& text);

inline void console(const std::string& text) {
  show(Kind::Console, text);
}
inline void info(const std::string& text) {
  show(Kind::Info, text);
}
inline void alert(const std::string& text) {
  show(Kind::Alert, text);
}
inline void error(const std::string& text) {
  show(Kind::Error, text);
}
inline void text_window(const std::string& text) {
  show(Kind::TextWindow, text);
}

}  // namespace ventas::notify
