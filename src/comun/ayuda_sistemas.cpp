/*
 * Both help keys show the same message through kit::MSGINFO2, titled "Sistema" with 2 as its last
 * argument; the screen name passed in is not used.
 */
#include "comun/ayuda_sistemas.h"

#include "kit/windows.h"

namespace ventas::comun {

namespace {
void no_disponible_en_ventas() {
  kit::MSGINFO2("Opción no disponible en sistema Ventas", "Sistema", 2);
}
}  // namespace

void HELP_SISTEMAS_VER(std::string_view) {
  no_disponible_en_ventas();
}

void HELP_SISTEMAS_CFG(std::string_view) {
  no_disponible_en_ventas();
}

}  // namespace ventas::comun
