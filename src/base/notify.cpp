/*
 * Keeps one process-wide message handler in a function-local static that starts by printing to
 * standard error; install swaps it, and show calls it.
 */
#include "base/notify.h"

#include <iostream>
#include <utility>

namespace ventas::notify {

namespace {
Handler& current() {
  static Handler handler = [](Kind, const std::string& text) { std::cerr << text << '\n'; };
  return handler;
}
}  // namespace

Handler install(Handler handler) {
  return std::exchange(current(), std::move(handler));
}

void show(Kind kind, const std::string& text) {
  if (current()) current()(kind, text);
}

}  // namespace ventas::notify
