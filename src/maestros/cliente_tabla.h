// The client table as the client form reads and writes it. rut_cl is left out:
// the save fills it from number and digit where it is still NULL.
#pragma once

#include "db/record.h"
#include "maestros/clientes.h"

namespace ventas::maestros {

const db::Table<FichaCliente>& tabla_cliente();

}  // namespace ventas::maestros
