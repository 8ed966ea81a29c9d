/*
 * Shows the program's Screen in a Qt widget and hands key presses back to the program. show_screen
 * copies only the dirty cells and the cursor into the widget's own Screen, shown_, and asks Qt to
 * repaint just those pixels; paintEvent later paints from shown_ alone. keyPressEvent queues keys
 * and calls the wake callback, which QtBackend::wait_key installs to quit its nested event loop.
 * present skips user input, so keys are read while wait_key runs the loop. A window close sets a
 * flag that wait_key turns into ConsoleClosed.
 */
#include "kit/qt/console_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QUrl>

#include "kit/qt/cell_painter.h"
#include "kit/qt/key_map.h"

namespace ventas::kit::qt {

namespace {
// Half a blink period: each tick flips the cursor, so it shows for 500 ms and hides for 500 ms.
constexpr int kBlinkMs = 500;
}

ConsoleWidget::ConsoleWidget() {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);  // every pixel is painted: no background flash
  // Cells are the widget size divided by kCols and kRows, so this keeps each cell at least 4 by 8
  // pixels.
  setMinimumSize(kCols * 4, kRows * 8);
  connect(&blink_timer_, &QTimer::timeout, this, [this] { blink(); });
  blink_timer_.start(kBlinkMs);
}

QSize ConsoleWidget::sizeHint() const {
  // The starting window size gives each cell 10 by 20 pixels.
  return QSize(kCols * 10, kRows * 20);
}

void ConsoleWidget::show_screen(const Screen& screen) {
  // Clipped to the screen; top..bottom and left..right are inclusive, as the loops' <= show.
  const Rect dirty = screen.dirty().clipped();
  for (int row = dirty.top; row <= dirty.bottom; ++row)
    for (int col = dirty.left; col <= dirty.right; ++col) {
      const Cell& cell = screen.at(row, col);
      // Copied so that paintEvent, which runs later, reads the copy and never the program's
      // screen.
      shown_.put(row, col, cell.ch, cell.colour);
    }
  // update only schedules a repaint of those pixels; an empty dirty area schedules nothing.
  if (!dirty.empty()) update(cell_pixels(size(), dirty));
  if (screen.cursor_dirty()) {
    // The first call invalidates the old cursor cell before set_cursor moves it, and the second
    // invalidates the new cell; without the first, the old cell would keep showing the cursor.
    repaint_cursor();
    shown_.set_cursor(screen.cursor());
    cursor_on_ = true;
    // Restarting the timer puts the next toggle a full 500 ms after the move.
    blink_timer_.start(kBlinkMs);  // a moved cursor shows at once
    repaint_cursor();
  }
}

// The caller must check has_key first, because front() on an empty deque is undefined.
Key ConsoleWidget::take_key() {
  Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void ConsoleWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect pixels = event->rect();
  const qreal width = qreal(size().width()) / kCols, height = qreal(size().height()) / kRows;
  // Pixels map to cells by dividing by the cell size and truncating, e.g. with cells 12.5 pixels
  // wide, pixel columns 25..37 give cell column 2..2; the Rect fields are top, left, bottom,
  // right.
  Rect area{static_cast<int>(pixels.top() / height), static_cast<int>(pixels.left() / width),
            static_cast<int>(pixels.bottom() / height), static_cast<int>(pixels.right() / width)};
  paint_cells(painter, shown_, size(), area, cursor_on_);
}

void ConsoleWidget::keyPressEvent(QKeyEvent* event) {
  // key_from_event gives Key::None, which tests false, for keys the console does not read.
  Key key = key_from_event(event->key(), event->modifiers(), event->text());
  if (!key) {
    QWidget::keyPressEvent(event);
    return;
  }
  keys_.push_back(key);
  // wake_ is set only while wait_key is waiting; it quits that wait's event loop.
  if (wake_) wake_();
}

void ConsoleWidget::closeEvent(QCloseEvent* event) {
  // Set before waking so that wait_key, once its loop ends, sees the flag and throws.
  closed_ = true;
  event->accept();
  if (wake_) wake_();
}

// Returning false keeps Qt from moving focus, so Tab and Shift+Tab reach keyPressEvent.
bool ConsoleWidget::focusNextPrevChild(bool) {
  return false;  // Tab and Shift+Tab are console keys
}

void ConsoleWidget::blink() {
  cursor_on_ = !cursor_on_;
  repaint_cursor();
}

void ConsoleWidget::repaint_cursor() {
  const Cursor& cursor = shown_.cursor();
  // A one-cell rectangle at the cursor, so a blink repaints only that cell.
  update(cell_pixels(size(), Rect{cursor.row, cursor.col, cursor.row, cursor.col}));
}

QtBackend::QtBackend() {
  widget_.setWindowTitle(QStringLiteral("Sistema ventas"));
  widget_.resize(widget_.sizeHint());
}

void QtBackend::present(const Screen& screen) {
  widget_.show_screen(screen);
  // Lets the window paint during long work (progress marks); keys wait for inkey.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

Key QtBackend::wait_key(Clock::Duration timeout) {
  // A window that is already closed throws before any waiting.
  if (widget_.closed()) throw ConsoleClosed();
  // A zero timeout, or a key already queued, only polls once instead of waiting.
  if (!widget_.has_key() && timeout != Clock::Duration::zero()) {
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // With kForever the timer never starts, so only a key or a close ends the loop.
    if (timeout != kForever)
      timer.start(std::chrono::duration_cast<std::chrono::milliseconds>(timeout));
    // The callback holds a reference to the local loop; it is cleared straight after exec so a
    // later key press never reaches a loop that no longer exists.
    widget_.on_input([&loop] { loop.quit(); });
    loop.exec();
    widget_.on_input({});
  } else {
    // This pass includes user input, so pending key presses are queued before the check below.
    QCoreApplication::processEvents();
  }
  if (widget_.closed()) throw ConsoleClosed();
  // A timeout with no key gives Key::None.
  return widget_.has_key() ? widget_.take_key() : Key::None;
}

Clock& QtBackend::clock() {
  return real_clock();
}

void QtBackend::tone(int, int) {
  // The desktop has no tone generator; its bell says the same thing.
  QApplication::beep();
}

void QtBackend::set_title(std::string_view title) {
  widget_.setWindowTitle(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
}

bool QtBackend::open_file(const std::filesystem::path& path) {
  // Hands the file to the desktop's default program for it; false when that fails.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path.string())));
}

// Nothing to do here for this backend.
void QtBackend::shown(std::string_view, std::string_view) {}

}  // namespace ventas::kit::qt
