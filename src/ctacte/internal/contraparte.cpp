/*
 * Shows a searching box in the ledger colours while a counterpart's open documents are read, then
 * clears the work area and passes them to the callback, or shows the given error.
 */
#include "ctacte/internal/contraparte.h"

#include "kit/console.h"
#include "kit/routines.h"

namespace ventas::ctacte {

void detail::con_documentos_abiertos(
    CTACTE& libro, std::string_view rut, std::string_view sucursal, const char* error,
    const std::function<void(const std::vector<DocumentoAbierto>&)>& trabajar) {
  kit::ScreenGuard guarda;
  const kit::ColourSet anterior = kit::set_colour("w/b,+w/r,,,+w/b");
  kit::BOX(12, 35, 14, 62);
  kit::say(13, 37, "Buscando documentos...");
  kit::console().refresh();
  db::Result<std::vector<DocumentoAbierto>> abiertos = libro.documentos_abiertos(rut, sucursal);
  kit::clear_area({2, 0, kit::MAXROW(), kit::MAXCOL()});
  if (abiertos) {
    trabajar(*abiertos);
  } else {
    kit::MSGBOX2(error);
  }
  // The colours are put back here; the guard restores the screen itself when the function returns.
  kit::console().screen().set_colours(anterior);
}

}  // namespace ventas::ctacte
