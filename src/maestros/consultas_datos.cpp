/*
 * Runs the single-row and list queries behind the master look-ups. clave_cliente builds the client
 * key, primera_fila picks named columns from the first row, and opciones turns every row into a
 * code and text pair. Each public function returns a query error as the result's error, an empty
 * result as an empty optional, and the columns as texts or decimals through texto and as_decimal.
 * Both client queries read the table given by tabla_maestra under the alias cliente, so the same
 * key condition fits either query.
 */
#include "maestros/consultas_datos.h"

#include <array>

#include "base/text.h"
#include "comun/consulta.h"
#include "db/query.h"
#include "db/sql.h"

namespace ventas::maestros {

using comun::tabla_maestra;
using comun::texto;
using comun::tramo;

namespace {

// The client key as stored: number (positions 1-8) and check character (10),
// then the branch, or the first branch when none is given. The table goes by
// the alias "cliente" wherever it lives.
db::Sql clave_cliente(std::string_view rut, std::string_view sucursal) {
  db::Sql where("cliente.numero_cl={} and cliente.digito_cl={}", tramo(rut, 0, 8),
                tramo(rut, 9, 1));
  // Without a branch the key ends in an order by and a limit, so it must be the last clause of the
  // query, and both callers place it last. Example: rut "12345678-9" gives number "12345678" and
  // check "9".
  if (trim(sucursal).empty()) return where + db::Sql(" order by cliente.sucur_cl limit 1");
  return where + db::Sql(" and cliente.sucur_cl={}", sucursal);
}

// The named columns of the first row, in order; nothing when there is no row.
db::Result<std::optional<std::vector<db::Value>>> primera_fila(
    const db::Sql& sql, const std::vector<const char*>& columnas) {
  db::Result<db::RowSet> filas = db::query(sql);
  if (!filas) return filas.error();
  // A missing row is not an error: it comes back as a successful result holding an empty optional.
  if (filas->rows.empty()) return std::optional<std::vector<db::Value>>();
  std::vector<db::Value> valores;
  for (const char* columna : columnas) {
    db::Result<db::Value> valor = filas->value(0, columna);
    // A requested column that the row set lacks aborts the whole read with that error instead of
    // being skipped.
    if (!valor) return valor.error();
    valores.push_back(*valor);
  }
  return std::optional<std::vector<db::Value>>(std::move(valores));
}

// Code and text of every row.
db::Result<std::vector<Opcion>> opciones(const db::Sql& sql, const char* codigo,
                                         const char* descripcion) {
  db::Result<db::RowSet> filas = db::query(sql);
  if (!filas) return filas.error();
  std::vector<Opcion> lista;
  for (std::size_t i = 0; i < filas->rows.size(); ++i) {
    db::Result<db::Value> c = filas->value(i, codigo);
    db::Result<db::Value> d = filas->value(i, descripcion);
    if (!c) return c.error();
    if (!d) return d.error();
    lista.push_back({texto(*c), texto(*d)});
  }
  return lista;
}

// These follow DatosCliente's documented order. buscar_datos_cliente builds the select list from
// this array and reads the row back through it, so a column added here also changes the size and
// order that DatosCliente documents.
constexpr std::array<const char*, 16> kColumnasCliente = {
    "nombre_cl",  "giro_cl",         "direcc_cl",       "comuna_cl",      "ciudad_cl", "fono_cl",
    "fax_cl",     "email_cl",        "c_condvta",       "c_vendedor",     "cta_cont",  "n_nivel",
    "lim_credit", "direcc_despacho", "comuna_despacho", "ciudad_despacho"};

}  // namespace

db::Result<std::optional<std::string>> buscar_vendedor(std::string_view code) {
  auto fila =
      primera_fila(db::Sql("select c_vendedor, n_vendedor from vendedor where c_vendedor={}", code),
                   {"n_vendedor"});
  if (!fila) return fila.error();
  // No salesman with that code gives an empty optional. Only n_vendedor is read, even though the
  // query selects the code too.
  if (!*fila) return std::optional<std::string>();
  return std::optional<std::string>(texto((**fila)[0]));
}

db::Result<std::optional<CondicionVenta>> buscar_condvta(std::string_view code) {
  auto fila = primera_fila(
      db::Sql("select c_condvta, c_descrip, n_dias from condvtas where c_condvta={}", code),
      {"c_descrip", "n_dias"});
  if (!fila) return fila.error();
  if (!*fila) return std::optional<CondicionVenta>();
  // The days stay a Decimal here, and the description comes back as stored.
  return std::optional<CondicionVenta>({texto((**fila)[0]), (**fila)[1].as_decimal()});
}

db::Result<std::optional<DatosCliente>> buscar_datos_cliente(std::string_view rut,
                                                             std::string_view sucursal) {
  db::Sql columnas;
  for (std::size_t i = 0; i < kColumnasCliente.size(); ++i) {
    if (i > 0) columnas += db::Sql(", ");
    // Each column goes in as db::Name, so it is written as an identifier and not as a quoted
    // value.
    columnas += db::Sql("{}", db::Name(kColumnasCliente[i]));
  }
  auto fila = primera_fila(db::Sql("select {} from {} cliente where {}", columnas,
                                   tabla_maestra("cliente"), clave_cliente(rut, sucursal)),
                           {kColumnasCliente.begin(), kColumnasCliente.end()});
  if (!fila) return fila.error();
  if (!*fila) return std::optional<DatosCliente>();
  DatosCliente datos;
  for (std::size_t i = 0; i < datos.size(); ++i) datos[i] = texto((**fila)[i]);
  return std::optional<DatosCliente>(datos);
}

db::Result<std::optional<CondicionDelCliente>> buscar_condicion_cliente(
    std::string_view rut, std::string_view sucursal, std::string_view condicion) {
  // The condition code sits in the join's on clause, so an unknown condition gives no row, just as
  // an unknown client does, and the result is an empty optional in both cases.
  auto fila = primera_fila(
      db::Sql("select cliente.n_nivel as nivel_cliente, cliente.lim_credit, condvtas.n_nivel as "
              "nivel_condvta, condvtas.l_activo as condvta_activo from {} cliente inner join "
              "condvtas on condvtas.c_condvta={} where {}",
              tabla_maestra("cliente"), condicion, clave_cliente(rut, sucursal)),
      {"nivel_cliente", "nivel_condvta", "condvta_activo"});
  if (!fila) return fila.error();
  if (!*fila) return std::optional<CondicionDelCliente>();
  const std::vector<db::Value>& v = **fila;
  return std::optional<CondicionDelCliente>(
      {v[0].as_decimal(), v[1].as_decimal(), comun::logico(v[2])});
}

db::Result<std::vector<Opcion>> vendedores() {
  // Ordered by name, not by code.
  return opciones(db::Sql("select c_vendedor, n_vendedor from vendedor order by n_vendedor"),
                  "c_vendedor", "n_vendedor");
}

db::Result<std::vector<Opcion>> condiciones_activas() {
  // With l_activo alone as the filter, only rows whose flag is true are kept, listed in level
  // order.
  return opciones(db::Sql("select c_condvta, c_descrip, l_activo from condvtas where l_activo "
                          "order by n_nivel"),
                  "c_condvta", "c_descrip");
}

}  // namespace ventas::maestros
