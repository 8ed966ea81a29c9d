// The rows behind the look-ups of maestros/consultas.h: salesmen, sales
// conditions and the client's data, each one query on the session connection.
// Each returns nothing when the row is missing and the error when the query
// failed; it shows nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal.h"
#include "db/result.h"
#include "maestros/consultas.h"

namespace ventas::maestros {

// A code and what a pick list shows for it, as stored (padded).
struct Opcion {
  std::string codigo;
  std::string texto;
};

// The salesman's name.
db::Result<std::optional<std::string>> buscar_vendedor(std::string_view code);

struct CondicionVenta {
  std::string descripcion;
  Decimal dias;
};
db::Result<std::optional<CondicionVenta>> buscar_condvta(std::string_view code);

// The client's sixteen columns as texts (DATOS_CLIENTE); an empty branch
// means the client's first branch.
db::Result<std::optional<DatosCliente>> buscar_datos_cliente(std::string_view rut,
                                                             std::string_view sucursal);

// The client's level and the condition's level and state, for CUMPLECONDVTA.
struct CondicionDelCliente {
  Decimal nivel_cliente;
  Decimal nivel_condicion;
  bool activa = false;
};
db::Result<std::optional<CondicionDelCliente>> buscar_condicion_cliente(std::string_view rut,
                                                                        std::string_view sucursal,
                                                                        std::string_view condicion);

// Every salesman by name; the active conditions by level.
db::Result<std::vector<Opcion>> vendedores();
db::Result<std::vector<Opcion>> condiciones_activas();

}  // namespace ventas::maestros
