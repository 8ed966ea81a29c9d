// The client row as the client form reads and saves it. Nothing here draws or
// asks: a failure comes back as the error for the form to show.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "db/query.h"
#include "db/result.h"
#include "maestros/clientes.h"

namespace ventas::maestros {

// The stored row of the RUT (number-digit, 10 characters) and branch; nothing
// when the key does not name exactly one row.
db::Result<std::optional<FichaCliente>> cargar_cliente(std::string_view rut,
                                                       std::string_view sucursal);

// Inserts the client (`nuevo`) or updates the row of `rut` and `sucursal`, and
// gives every row still without rut_cl its number-digit key: both in one
// transaction, so no client is ever left without the key the ledger joins on.
// On failure nothing is written and the error is the failed statement's.
db::Result<bool> guardar_cliente(bool nuevo, const FichaCliente& ficha, std::string_view rut,
                                 std::string_view sucursal);

// The rows of the clients list, by name, with the columns rut, sucursal,
// nombre and alias (the list's work table takes them by name): the first 21
// (Inicio), the names that start with `texto` (Prefijo), or the clients whose
// name, RUT or trade name hold every word of `texto` (Palabras). Words are
// searched literally, in the table's own code page. A search gives at most
// kMaximoClientes rows, the first by name: a broad prefix then reads only
// that many entries of the name index instead of sorting every client.
inline constexpr std::size_t kMaximoClientes = 1000;
enum class BusquedaClientes { Inicio, Prefijo, Palabras };
db::Result<db::RowSet> buscar_clientes(BusquedaClientes busqueda, std::string_view texto);

// Whether a typed text can be stored in the client's columns; when it cannot,
// "Texto contiene caracteres no permitidos" in the console.
bool texto_guardable(std::string_view text);

}  // namespace ventas::maestros
