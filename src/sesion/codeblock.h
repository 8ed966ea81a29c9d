// The start-up script: a text kept in sistemas.codeblock that every station
// evaluates after login, with an embedded Lua 5.4 interpreter. The script sees
// __ID_SISTEMA, __COD_EMPRESA and __COD_USUARIO and calls the program's
// operations through the table `ventas` (docs/startup-script.md).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "db/server.h"

namespace ventas::sesion {

// Reads and evaluates the script on `server`. Nothing is evaluated unless
// exactly one row with a non-blank text comes back. Any failure is reported in a
// window (with the details when showDetails) and the program goes on.
void RUNCODEBLOCKINICIOSISTEMA(db::Server& server, std::string_view systemId,
                               std::string_view companyCode, std::string_view user,
                               bool showDetails = true);

// What a failed read or evaluation reports.
struct ErrorScript {
  int codigo = 0;  // the server's error number, or the interpreter's status
  int subcodigo = 0;
  int codigo_sistema = 0;  // operating-system error; none of ours sets one
  std::string subsistema;  // "SQL" or "LUA"
  std::string mensaje;
};

// Evaluates one script text with the three names visible; the error when it fails.
std::optional<ErrorScript> evaluar_script(std::string_view texto, std::string_view systemId,
                                          std::string_view companyCode, std::string_view user);

}  // namespace ventas::sesion
