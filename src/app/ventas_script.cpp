// ventas-script FILE: drives the program on the headless console from a script.
// Until the program's entry moves here, it drives a small demonstration screen
// built from the console routines.
#include <iostream>

#include "kit/console.h"
#include "kit/headless/script.h"
#include "kit/routines.h"

namespace {

using namespace ventas::kit;

void demo_screen() {
  set_colour("w/b,+w/r,,,+w/b");
  PANTALLA("Empresa Demostración", "Sistema Ventas", "demo");
  TITULO("Consola", false);
  BOX(8, 20, 14, 79, "+w/b", true);
  say(10, 23, "Demostración de la consola de Sistema Ventas", "+w/b");
  DISPLINEA(11, 20, 79, "+w/b");
  MSG("[Enter] Continuar   [Esc] Salir");
  MSGBOX2("Bienvenido al sistema");
  bool yes = CONFIRMA("¿ Desea continuar ?");
  say(12, 23, yes ? "Confirmado" : "Cancelado", "+gr/b");
  ESPERAKEY(Key::Esc, Key::Enter);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "uso: ventas-script GUION\n";
    return 2;
  }
  return run_script(argv[1], demo_screen);
}
