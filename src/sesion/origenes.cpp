/*
 * Reads and writes the data origins each company keeps in the sistemas database, one database name
 * per entry of kOrigenes, joined to empresas for the company name. listar_origenes and origenes_de
 * share one reader whose column list is built from kOrigenes, so each company's bases line up with
 * kOrigenes by index. grabar_origenes writes them back in that same order. bases_elegibles and
 * registrar_compartir handle which databases a company may pick and whether it lends its own.
 */
#include "sesion/internal/origenes.h"

#include "base/text.h"
#include "comun/celdas.h"
#include "db/origen.h"
#include "db/sql.h"

namespace ventas::sesion::detail {

namespace {

// Qualifies a table with the sistemas database name: "origen_datos" becomes <sistemas
// database>.origen_datos.
db::QualifiedName tabla_sistemas(const char* tabla) {
  return db::QualifiedName(db::sistemas_database() + "." + tabla);
}

using comun::texto_recortado;

// The company code, its name and the seven origins of each company `donde` selects.
db::Result<std::vector<OrigenesEmpresa>> leer_origenes(const db::Sql& donde) {
  db::Sql columnas("o.cod_empresa, e.nom_empresa");
  // One column per kOrigenes entry, in its order; the reading loop below relies on that same
  // order.
  for (const Origen& origen : kOrigenes) columnas += db::Sql(", {}", db::Name(origen.columna));
  const db::Result<db::RowSet> filas =
      db::query(db::Sql("select {} from {} o inner join {} e on e.cod_empresa=o.cod_empresa",
                        columnas, tabla_sistemas("origen_datos"), tabla_sistemas("empresas")) +
                donde);
  if (!filas) return filas.error();
  std::vector<OrigenesEmpresa> empresas;
  for (std::size_t fila = 0; fila < filas->rows.size(); ++fila) {
    OrigenesEmpresa empresa{texto_recortado(*filas, fila, "cod_empresa"),
                            texto_recortado(*filas, fila, "nom_empresa"),
                            {}};
    // bases[i] holds the trimmed origin of kOrigenes[i].
    for (const Origen& origen : kOrigenes)
      empresa.bases.push_back(texto_recortado(*filas, fila, origen.columna));
    empresas.push_back(std::move(empresa));
  }
  return empresas;
}

}  // namespace

db::Result<std::vector<OrigenesEmpresa>> listar_origenes() {
  return leer_origenes(db::Sql(" order by e.nom_empresa"));
}

db::Result<std::vector<OrigenesEmpresa>> origenes_de(const std::string& codigo) {
  // The code goes in as a value; an unknown code gives an empty list, not an error.
  return leer_origenes(db::Sql(" where o.cod_empresa={}", codigo));
}

db::Result<std::vector<BaseElegible>> bases_elegibles(const std::string& codigo) {
  // Lists the company itself, each company with l_comparte_bd set, and a fixed 'Base de datos
  // universal' row pointing at the empresas database; union drops duplicate rows and the whole
  // list is sorted by name.
  const db::Result<db::RowSet> filas = db::query(
      db::Sql("select nom_empresa, base_datos from {} where cod_empresa={} or l_comparte_bd "
              "union select 'Base de datos universal', 'empresas' order by nom_empresa",
              tabla_sistemas("empresas"), codigo));
  if (!filas) return filas.error();
  std::vector<BaseElegible> elecciones;
  for (std::size_t fila = 0; fila < filas->rows.size(); ++fila)
    elecciones.push_back({texto_recortado(*filas, fila, "nom_empresa"),
                          texto_recortado(*filas, fila, "base_datos")});
  return elecciones;
}

db::Result<db::RowSet> registrar_compartir(const std::string& codigo, bool compartir) {
  return db::query(db::Sql("update {} set l_comparte_bd={} where cod_empresa={}",
                           tabla_sistemas("empresas"), compartir, codigo));
}

db::Result<db::RowSet> grabar_origenes(const std::string& codigo,
                                       const std::vector<std::string>& bases) {
  db::Sql cambios;
  // Stops at the shorter of kOrigenes and bases, so a shorter bases leaves the remaining columns
  // as they were.
  for (std::size_t i = 0; i < kOrigenes.size() && i < bases.size(); ++i) {
    if (i > 0) cambios += db::Sql(", ");
    cambios += db::Sql("{}={}", db::Name(kOrigenes[i].columna), bases[i]);
  }
  db::Result<db::RowSet> grabado = db::query(db::Sql(
      "update {} set {} where cod_empresa={}", tabla_sistemas("origen_datos"), cambios, codigo));
  // DB_ORIGEN is called for every logical name only when the update succeeded.
  if (grabado)
    for (const Origen& origen : kOrigenes) db::DB_ORIGEN(codigo, origen.nombre_logico, true);
  return grabado;
}

}  // namespace ventas::sesion::detail
