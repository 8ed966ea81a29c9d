// Program entry: the sales system on the desktop console window.
#include "base/memory.h"
#include "kit/qt/qt_console.h"
#include "menu/registro.h"
#include "sesion/ventas.h"

int main(int argc, char** argv) {
  ventas::keep_freed_memory();
  ventas::menu::registrar_menus();
  int status = 0;
  const int console_status =
      ventas::kit::run_qt_console(argc, argv, [&status] { status = ventas::sesion::MAIN(); });
  return console_status != 0 ? console_status : status;
}
