/*
 * Draws one fixed screen using the header, title, box, line, coloured text and status line
 * routines; the sample screen tests compare it cell by cell and colour by colour.
 */
#include "sample_screen.h"

#include "kit/console.h"
#include "kit/routines.h"

namespace ventas::kit {

void draw_sample_screen() {
  // The standard colours are set first, so PANTALLA and the rest draw in them.
  set_colour("w/b,+w/r,,,+w/b");
  PANTALLA("TARVOS S.A.", "Sistema Ventas", "jperez");
  TITULO("Clientes", false);
  BOX(4, 5, 16, 60, "+w/b", true);
  say(5, 7, "Rut      : 12345678-9  Sucursal: 01", "+w/b");
  say(6, 7, "Nombre   : Ferretería Ñuñoa Ltda.", "+w/b");
  DISPLINEA(7, 5, 60, "+w/b");
  say(8, 7, "Saldo    : $ 1.234.567", "+gr/b");
  DISPVLINEA(7, 16, 40, "+w/b");
  BOX(4, 66, 12, 94, "bg/b", false, false, true, true);
  DISPLINEA(6, 66, 94, "bg/b", true);
  say(5, 68, "Documentos", "+bg/b");
  say(7, 68, "█▒■ pendientes: 3", "bg/b");
  MSG("[F1] Ayuda   [Ins] Agregar   [Enter] Modificar   [Esc] Salir");
}

}  // namespace ventas::kit
