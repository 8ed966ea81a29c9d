/*
 * Checks a typed supervisor password against the company's stored one.
 */
#include "comun/passroot.h"

#include "kit/password.h"

namespace ventas::comun {

bool PASSROOT() {
  return kit::ask_supervisor_password(clave_maestra_o_aviso());
}

}  // namespace ventas::comun
