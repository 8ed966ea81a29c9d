// The console window: a widget that paints the cells and turns key presses
// into console keys, and the backend that drives it from the program's thread.
#pragma once

#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <stdexcept>

#include "kit/backend.h"

namespace ventas::kit::qt {

// The user closed the console window: the program ends.
class ConsoleClosed : public std::runtime_error {
 public:
  ConsoleClosed() : std::runtime_error("ventana de consola cerrada") {}
};

class ConsoleWidget : public QWidget {
 public:
  ConsoleWidget();

  // Takes the changed cells and cursor of the screen and repaints just those.
  void show_screen(const Screen& screen);
  bool has_key() const { return !keys_.empty(); }
  Key take_key();
  bool closed() const { return closed_; }
  // Called when a key arrives or the window closes, to end a wait.
  void on_input(std::function<void()> wake) { wake_ = std::move(wake); }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void blink();
  void repaint_cursor();

  Screen shown_;
  std::deque<Key> keys_;
  std::function<void()> wake_;
  QTimer blink_timer_;
  bool cursor_on_ = true;
  bool closed_ = false;
};

class QtBackend final : public Backend {
 public:
  QtBackend();

  ConsoleWidget& widget() { return widget_; }
  void present(const Screen& screen) override;
  Key wait_key(Clock::Duration timeout) override;
  Clock& clock() override;
  void tone(int hertz, int ticks) override;
  void set_title(std::string_view title) override;
  bool open_file(const std::filesystem::path& path) override;
  void shown(std::string_view kind, std::string_view text) override;

 private:
  ConsoleWidget widget_;
};

}  // namespace ventas::kit::qt
