// Full-screen redraw of the console: drawing a busy screen and showing it, on
// the headless backend and (when built with Qt) through the console window on
// Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "base/date.h"
#include "kit/console.h"
#include "kit/headless/headless_backend.h"
#include "kit/routines.h"
#ifdef VENTAS_BENCH_QT
#include "kit/qt/qt_console.h"
#endif

namespace {

using namespace ventas::kit;

// Every cell changes between two calls with a different `round`.
void draw_busy_screen(int round) {
  set_colour("w/b,+w/r,,,+w/b");
  PANTALLA("TARVOS S.A.", "Sistema Ventas", "jperez");
  BOX(2, 0, 33, 99, "+w/b", false, false, true, true);
  const std::string row_text =
      "Documento " + std::to_string(round) + " Ferretería Ñuñoa Ltda.  12345678-9  $ 1.234.567  ";
  for (int row = 3; row < 33; ++row)
    say(row, 1, (row_text + row_text).substr(0, 98), round % 2 ? "w/b" : "+gr/b");
  DISPLINEA(20, 0, 99, "+w/b", true);
  MSG("[F1] Ayuda   [Ins] Agregar   [Enter] Modificar   [Esc] Salir");
}

void redraw(benchmark::State& state) {
  int round = 0;
  for (auto _ : state) {
    draw_busy_screen(++round);
    console().refresh();
  }
}

void BM_FullRedrawHeadless(benchmark::State& state) {
  HeadlessBackend backend(*ventas::Date::from_ymd(2023, 6, 3));
  ConsoleScope scope(backend);
  redraw(state);
}
BENCHMARK(BM_FullRedrawHeadless);

#ifdef VENTAS_BENCH_QT
// Runs on the console window the program opened in main().
void BM_FullRedrawQtWindow(benchmark::State& state) {
  redraw(state);
}
BENCHMARK(BM_FullRedrawQtWindow);
#endif

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
#ifdef VENTAS_BENCH_QT
  if (!std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return run_qt_console(argc, argv, [] { benchmark::RunSpecifiedBenchmarks(); });
#else
  benchmark::RunSpecifiedBenchmarks();
  return 0;
#endif
}
