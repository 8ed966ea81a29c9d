// What the permission checks read: the access catalogue and the user's row.
#pragma once

#include <string>
#include <string_view>

#include "db/result.h"
#include "db/server.h"
#include "db/value.h"

namespace ventas::comun::detail {

// What the catalogue and the user's row say about one access code.
struct Concesion {
  enum class Estado {
    Inexistente,  // the catalogue does not know the code
    Desactivado,  // the catalogue has it switched off for everyone
    Vigente,      // the fields below come from the user's row (defaults without one)
  };
  Estado estado = Estado::Inexistente;
  bool total = false;  // l_full_accesos
  db::Value columna;   // the access code's own column
};

// The catalogue must know the code and have it on before the user's row is
// read, in the tables of `prefijo` ("" or "database."). The error when a query
// failed; no server fails as a lost connection.
db::Result<Concesion> leer_concesion(db::Server* server, const std::string& prefijo,
                                     std::string_view code, std::string_view user);

}  // namespace ventas::comun::detail
