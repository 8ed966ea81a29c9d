/*
 * Tests the Qt console front end on the offscreen platform. It renders a sample screen to a PNG
 * and samples pixels inside cells, maps Qt key events to console keys, waits for keys in inkey
 * through the event loop, and expects ConsoleClosed once the window is closed. Tests that need a
 * QApplication call application() first. sample_screen draws on a headless backend and returns a
 * copy of the Screen, taken before its scope ends.
 */
#include <QApplication>
#include <QImage>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "kit/console.h"
#include "kit/headless/headless_backend.h"
#include "kit/qt/cell_painter.h"
#include "kit/qt/console_window.h"
#include "kit/qt/key_map.h"
#include "kit/qt/qt_console.h"
#include "offscreen_application.h"
#include "sample_screen.h"

namespace ventas::kit {
namespace {

using namespace std::chrono_literals;

// The sample screen drawn on a headless console, as the window would get it.
Screen sample_screen() {
  HeadlessBackend backend(*Date::from_ymd(2023, 6, 3));
  ConsoleScope scope(backend);
  draw_sample_screen();
  return console().screen();
}

// Samples a point inside a cell, given as fractions of the cell's width and height and centred by
// default; the alpha byte is masked off so the result is plain RGB.
QRgb pixel_at_cell(const QImage& image, int row, int col, double dx = 0.5, double dy = 0.5) {
  const double width = double(image.width()) / kCols, height = double(image.height()) / kRows;
  return image.pixel(int((col + dx) * width), int((row + dy) * height)) & 0xFFFFFF;
}

TEST(QtConsole, SampleScreenRendersToPng) {
  application();
  const std::filesystem::path png = std::filesystem::current_path() / "sample_screen.png";
  ASSERT_TRUE(render_screen_png(sample_screen(), png, 1000, 720));
  QImage image(QString::fromStdString(png.string()));
  ASSERT_EQ(image.size(), QSize(1000, 720));
  EXPECT_EQ(pixel_at_cell(image, 20, 80), 0x0000AAu);  // work area: blue
  EXPECT_EQ(pixel_at_cell(image, 0, 50), 0xAA0000u);   // company bar: red
  // The frame's line crosses the middle of its cells and meets the next cell.
  EXPECT_EQ(pixel_at_cell(image, 4, 20, 0.5, 0.5), 0xFFFFFFu);
  // 0.99 across is at the cell's right edge, so the line must reach it; 0.15 down lies above the
  // line and shows the background.
  EXPECT_EQ(pixel_at_cell(image, 4, 20, 0.99, 0.5), 0xFFFFFFu);
  EXPECT_EQ(pixel_at_cell(image, 4, 20, 0.5, 0.15), 0x0000AAu);
}

TEST(QtConsole, KeyEventsBecomeConsoleKeys) {
  struct Case {
    int qt_key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    Key key;
  };
  // A bare modifier press gives Key::None, both Key_Return and the keypad Key_Enter give Enter,
  // and Control+A and Alt+X give the modified letter.
  const Case cases[] = {
      {Qt::Key_F6, Qt::ControlModifier, "", ctrl(Key::F6)},
      {Qt::Key_F11, Qt::AltModifier, "", alt(Key::F11)},
      {Qt::Key_F1, Qt::NoModifier, "", Key::F1},
      {Qt::Key_PageDown, Qt::ControlModifier, "", ctrl(Key::PgDn)},
      {Qt::Key_Ntilde, Qt::NoModifier, QString::fromUtf8("ñ"), Key::character(U'ñ')},
      {Qt::Key_Eacute, Qt::ShiftModifier, QString::fromUtf8("É"), Key::character(U'É')},
      {Qt::Key_A, Qt::ControlModifier, "\x01", ctrl('a')},
      {Qt::Key_X, Qt::AltModifier, "x", alt('x')},
      {Qt::Key_Backtab, Qt::ShiftModifier, "", shift(Key::Tab)},
      {Qt::Key_Return, Qt::NoModifier, "\r", Key::Enter},
      {Qt::Key_Enter, Qt::KeypadModifier, "\r", Key::Enter},
      {Qt::Key_Shift, Qt::ShiftModifier, "", Key::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(qt::key_from_event(c.qt_key, c.modifiers, c.text), c.key) << c.key.name();
}

TEST(QtConsole, InkeyRunsTheEventLoopUntilAKeyOrTheTimeout) {
  application();
  qt::QtBackend backend;
  ConsoleScope scope(backend);
  say(0, 0, "Esperando", "w/b");
  // The event is posted before inkey runs, so it waits in the queue until inkey processes events.
  QCoreApplication::postEvent(&backend.widget(),
                              new QKeyEvent(QEvent::KeyPress, Qt::Key_F6, Qt::ControlModifier));
  EXPECT_EQ(inkey(2s), ctrl(Key::F6));
  const auto start = std::chrono::steady_clock::now();
  // With nothing queued, inkey returns Key::None only after its timeout; 10ms of slack is allowed
  // for timer precision.
  EXPECT_EQ(inkey(100ms), Key::None);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 90ms);
}

TEST(QtConsole, ClosingTheWindowEndsTheProgram) {
  application();
  qt::QtBackend backend;
  ConsoleScope scope(backend);
  backend.widget().close();
  // Once the window is closed, inkey throws instead of returning a key, so a program waiting for
  // input ends.
  EXPECT_THROW(inkey(), qt::ConsoleClosed);
}

}  // namespace
}  // namespace ventas::kit
