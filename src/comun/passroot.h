// The console supervisor password of the current company.
#pragma once

#include <string>

#include "db/result.h"

namespace ventas::comun {

// The company's stored supervisor password, as stored (padded); empty when
// there is none. clave_maestra_o_aviso reports a failed read as the session
// helpers do (the server's text, then the statement) and gives "".
db::Result<std::string> clave_maestra();
std::string clave_maestra_o_aviso();

// Asks the supervisor password and compares it with the company's stored one
// (`paramet.clave_maestra`); true only when they match.
bool PASSROOT();

}  // namespace ventas::comun
