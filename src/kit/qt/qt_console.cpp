/*
 * Entry points for the console as a desktop window and for painting a screen into a PNG.
 * run_qt_console puts the window backend, form windows, reports and the spreadsheet exporter in
 * place as scopes for the whole run, then runs the program and turns how it ended into an exit
 * status.
 */
#include "kit/qt/qt_console.h"
#include "kit/qt/qt_forms.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <iostream>

#include "kit/console.h"
#include "kit/grid_export.h"
#include "kit/qt/cell_painter.h"
#include "kit/qt/console_window.h"
#include "kit/qt/offscreen_app.h"
#include "kit/qt/qt_report.h"

namespace ventas::kit {

int run_qt_console(int argc, char** argv, const std::function<void()>& program) {
  std::unique_ptr<QApplication> application;
  // Declared first so it is destroyed last, after the backend's widget and the other scopes.
  if (!QCoreApplication::instance()) application = std::make_unique<QApplication>(argc, argv);
  qt::QtBackend backend;
  backend.widget().show();
  ConsoleScope scope(backend);
  const std::unique_ptr<WindowBackend> windows = make_qt_windows();
  WindowScope window_scope(*windows);
  const std::unique_ptr<ReportBackend> reports = make_qt_reports();
  ReportScope report_scope(*reports);
  // The grids' "Exportar a Excel" / "Exportar a OpenOffice" write real files.
  const GridExporter previous_exporter = install_grid_exporter(spreadsheet_exporter());
  int status = 0;
  try {
    // Closing the console window ends the program with status 0; any other std::exception prints
    // its message and gives 1.
    program();
  } catch (const qt::ConsoleClosed&) {
  } catch (const std::exception& failure) {
    std::cerr << failure.what() << '\n';
    status = 1;
  }
  // Puts back whatever exporter was installed before the run.
  install_grid_exporter(previous_exporter);
  return status;
}

std::unique_ptr<Backend> make_qt_backend() {
  auto backend = std::make_unique<qt::QtBackend>();
  backend->widget().show();
  return backend;
}

bool render_screen_png(const Screen& screen, const std::filesystem::path& path, int width,
                       int height) {
  // Kept until return so fonts stay available while painting; null when an application already
  // exists.
  const std::unique_ptr<QGuiApplication> application = qt::application_for_fonts();
  QImage image(width, height, QImage::Format_RGB32);
  QPainter painter(&image);
  // The whole screen with the cursor drawn as visible.
  qt::paint_cells(painter, screen, image.size(), kWholeScreen, true);
  // Painting must end before the image is saved.
  painter.end();
  return image.save(QString::fromStdString(path.string()), "PNG");
}

}  // namespace ventas::kit
