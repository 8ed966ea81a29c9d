/*
 * Clears the screen in plain colours, then unwinds to MAIN by throwing FinPrograma.
 */
#include "sesion/salida.h"

#include "kit/console.h"

namespace ventas::sesion {

void SALIR() {
  kit::set_colour("w/n,n/w");
  kit::clear_area(kit::kWholeScreen);
  throw FinPrograma{};
}

}  // namespace ventas::sesion
