#include <sstream>
#include <string>
#include <vector>

#include "base/notify.h"
#include "comun/consulta.h"
#include "db/session.h"
#include "db/sql.h"
#include "maestros/internal/productos.h"
#include "maestros/productos.h"

namespace ventas::maestros {

using comun::consulta;
using comun::logico;
using comun::tabla_maestra;
using comun::texto;
using detail::caracteres;

namespace {

constexpr std::size_t kLargoPrefijoBusqueda = 2;

db::Sql filtro_tipo(std::string_view tipo) {
  if (tipo == "V") return db::Sql(" and tipo_articulo in ('V','A')");
  if (tipo == "C") return db::Sql(" and tipo_articulo in ('C','A')");
  if (tipo == "N") return db::Sql(" and tipo_articulo='N'");
  return db::Sql(" and tipo_articulo in ('V','C','A')");
}

db::Sql filtro_busqueda(const std::string& buscar) {
  if (buscar.empty()) return {};
  if (caracteres(buscar) <= kLargoPrefijoBusqueda) {
    return db::Sql(" and left(desc_prod,{})={}", caracteres(buscar), buscar);
  }
  db::Sql condiciones;
  std::istringstream palabras(buscar);
  for (std::string palabra; palabras >> palabra;) {
    condiciones += db::Sql(" and instr(desc_prod,{})>0", palabra);
  }
  return condiciones;
}

db::Sql consulta_productos(const FiltroProductos& filtro) {
  db::Sql sql(
      "select codi_prod, desc_prod, unid_med, cuenta, costo_cst, prec_vta, l_ctrl_stk, l_activo "
      "from {} where left(codi_prod,{})={}",
      tabla_maestra("prodvtas"), filtro.prefijo.size(), filtro.prefijo);
  sql += filtro_tipo(filtro.tipo) + filtro_busqueda(filtro.buscar);
  if (filtro.solo_activos) sql += db::Sql(" and l_activo=true");
  return sql + db::Sql(" order by codi_prod limit 1000");
}

FilaProducto fila_producto(const db::Row& row) {
  return {db::rtrim(texto(row[0])), db::rtrim(texto(row[1])),
          db::rtrim(texto(row[2])), row[3].as_decimal(),
          row[4].as_decimal(),      row[5].as_decimal(),
          logico(row[6]),           logico(row[7])};
}

}  // namespace

std::size_t detail::caracteres(std::string_view text) {
  std::size_t count = 0;
  for (unsigned char ch : text) count += (ch & 0xC0) != 0x80;  // continuation bytes do not count
  return count;
}

bool listar_productos(const FiltroProductos& filtro, std::vector<FilaProducto>& filas) {
  filas.clear();
  const db::FetchedRows rows = consulta(consulta_productos(filtro));
  if (rows.NetErr()) {
    notify::info("Error al recuperar datos");
    return false;
  }
  for (const db::Row& row : rows.rows) filas.push_back(fila_producto(row));
  return true;
}

}  // namespace ventas::maestros
