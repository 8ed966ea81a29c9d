/*
 * Builds and runs the query behind the product list and returns its rows trimmed. listar_productos
 * binds a static column map of prodvtas to the company's table name. consulta_productos then adds
 * a prefix match on the code, the type filter, the search filter and optionally the active flag,
 * ordered by code and capped at 1000 rows. Rows are read by column name into FilaProducto.
 */
#include <sstream>
#include <string>
#include <vector>

#include "base/notify.h"
#include "comun/consulta.h"
#include "db/query.h"
#include "db/record.h"
#include "db/session.h"
#include "db/sql.h"
#include "maestros/internal/productos.h"
#include "maestros/productos.h"

namespace ventas::maestros {

using comun::tabla_maestra;
using detail::caracteres;

namespace {

// Search texts of at most this many characters match the start of the description instead of words
// anywhere in it.
constexpr std::size_t kLargoPrefijoBusqueda = 2;

// V and C also take A products and N takes only N. Any other value, A included, takes V, C and A,
// so N products show only when asked for.
db::Sql filtro_tipo(std::string_view tipo) {
  if (tipo == "V") return db::Sql(" and tipo_articulo in ('V','A')");
  if (tipo == "C") return db::Sql(" and tipo_articulo in ('C','A')");
  if (tipo == "N") return db::Sql(" and tipo_articulo='N'");
  return db::Sql(" and tipo_articulo in ('V','C','A')");
}

// Length is counted in characters, not bytes. "ab" gives left(desc_prod,2)='ab'. "tornillo acero"
// gives two instr conditions that must both hold. An empty text adds no condition.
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

// A line of the list as the table holds it, read by column name.
const db::Table<FilaProducto>& tabla_lista() {
  using F = FilaProducto;
  // Built on the first call and shared afterwards; listar_productos puts the company's table name
  // on a copy.
  static const db::Table<FilaProducto> tabla{"prodvtas",
                                             {
                                                 db::column("codi_prod", &F::codigo, 9),
                                                 db::column("desc_prod", &F::descripcion, 50),
                                                 db::column("unid_med", &F::unidad, 3),
                                                 db::column("cuenta", &F::cuenta, 10),
                                                 db::column("costo_cst", &F::costo, 15, 4),
                                                 db::column("prec_vta", &F::precio, 15, 4),
                                                 db::column("l_ctrl_stk", &F::ctrl_stk),
                                                 db::column("l_activo", &F::activo),
                                             }};
  return tabla;
}

db::Sql consulta_productos(const db::Table<FilaProducto>& tabla, const FiltroProductos& filtro) {
  // A prefix pattern reads only the classification's range of the primary key.
  db::Sql sql = tabla.select(db::Sql(" where codi_prod like {}", db::like_prefix(filtro.prefijo)));
  sql += filtro_tipo(filtro.tipo) + filtro_busqueda(filtro.buscar);
  // Look-up mode sets solo_activos, hiding inactive products.
  if (filtro.solo_activos) sql += db::Sql(" and l_activo=true");
  return sql + db::Sql(" order by codi_prod limit 1000");
}

}  // namespace

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx): "año" is four bytes and
// three characters.
std::size_t detail::caracteres(std::string_view text) {
  std::size_t count = 0;
  for (unsigned char ch : text) count += (ch & 0xC0) != 0x80;  // continuation bytes do not count
  return count;
}

bool listar_productos(const FiltroProductos& filtro, std::vector<FilaProducto>& filas) {
  // Cleared first so the vector is empty on every failure.
  filas.clear();
  const db::Table<FilaProducto> tabla = tabla_lista().at(tabla_maestra("prodvtas").text);
  db::Result<db::RowSet> rows = db::query(consulta_productos(tabla, filtro));
  // A failed query becomes a failed read, so one check below covers both.
  db::Result<std::vector<FilaProducto>> leidas =
      rows ? tabla.read(*rows) : db::Result<std::vector<FilaProducto>>(rows.error());
  if (!leidas) {
    notify::info("Error al recuperar datos");
    return false;
  }
  // The list shows the texts without the blanks of their widths.
  for (FilaProducto& fila : *leidas) {
    for (std::string* texto : {&fila.codigo, &fila.descripcion, &fila.unidad})
      *texto = db::rtrim(*texto);
  }
  // filas receives the rows only on success.
  filas = std::move(*leidas);
  return true;
}

}  // namespace ventas::maestros
