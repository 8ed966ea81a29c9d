// ventas-script FILE: runs the program on the headless console, driven by the
// script, against the database of the settings file (VENTAS_CONF).
#include <iostream>

#include "base/memory.h"
#include "kit/headless/script.h"
#include "menu/registro.h"
#include "sesion/ventas.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "uso: ventas-script GUION\n";
    return 2;
  }
  // The same memory policy as the desktop program, so scripted runs measure it.
  ventas::keep_freed_memory();
  ventas::menu::registrar_menus();
  return ventas::kit::run_script(argv[1], [] { ventas::sesion::MAIN(); });
}
