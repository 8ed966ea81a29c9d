// The product form's rows: the special-tax names it offers, the product it
// shows and its save. The save shows nothing: a failure comes back as the
// message the form shows.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/result.h"
#include "maestros/productos.h"

namespace ventas::db {
class Server;
}

namespace ventas::maestros {

// "Sin impuesto" and the special taxes (tablas, type 'Z') in code order: a
// product's `impuesto` is its position here.
db::Result<std::vector<std::string>> impuestos_especiales();

// The product's sales row (through the description in
// maestros/internal/producto_registro.h); nothing when there is no such code.
db::Result<std::optional<FichaProducto>> leer_producto(std::string_view code);

// Adds the product under a new code of `prefijo` (`nuevo`) or updates every
// formula row of `codigo`, with its purchase mirror in prodcmp: both rows or
// neither, in one transaction. A new code is the highest sequence under the
// prefix + 1, taken under the row lock of the prefix's counter
// (prodvtas_secuencia). Gives the product's code; on failure the error's text
// is the whole message to show ("Error: " + the server's text, or why no code
// could be given).
db::Result<std::string> guardar_producto(db::Server& server, bool nuevo, std::string_view codigo,
                                         std::string_view prefijo, const FichaProducto& ficha);

// Whether description and unit can be stored; when not, "Texto contiene
// caracteres no permitidos" in the console.
bool texto_producto_guardable(const FichaProducto& ficha);

}  // namespace ventas::maestros
