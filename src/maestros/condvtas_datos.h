// The sales conditions' rows: the list's query and the save of the edit form.
// Nothing here shows a message; the screen is condvtas.cpp.
#pragma once

#include <string>

#include "base/decimal.h"
#include "db/query.h"
#include "db/result.h"

namespace ventas::maestros {

// What the form edits; flags as the "S"/"N" the user types.
struct Condicion {
  std::string codigo = std::string(3, ' ');
  std::string descripcion = std::string(40, ' ');
  Decimal nivel;
  Decimal dias;
  std::string pago = "S";
  std::string documentos = "N";
  std::string activo = "S";
};

// Every condition, for the list's work table (columns by their names).
db::Result<db::RowSet> leer_condvtas();

// Inserts the condition (`nuevo`) or updates the row of its code, code and
// description without their blanks; the server's error when it failed.
db::Result<bool> guardar_condicion(bool nuevo, Condicion c);

}  // namespace ventas::maestros
