// The console supervisor password of the current company.
#pragma once

namespace ventas::comun {

// Asks the supervisor password and compares it with the company's stored one
// (`paramet.clave_maestra`); true only when they match.
bool PASSROOT();

}  // namespace ventas::comun
