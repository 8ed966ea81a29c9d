/*
 * Builds and runs the read queries behind the look-up windows and turns the result rows into plain
 * structs or text rows, returning the database error instead of partial data. Table names are
 * qualified with the company's database through en_base or resolved through the data-origin map,
 * with an empty company meaning the session's. Search text is split into words and each word adds
 * one filter condition, so every word must match; result sets are capped at kMaximoFilas. Text
 * columns go through textos, numbers through numero, and rows of the two are joined by index.
 */
#include "maestros/ayudas_datos.h"

#include <functional>
#include <sstream>
#include <string>

#include "comun/consulta.h"
#include "comun/sesion_actual.h"
#include "db/origen.h"
#include "db/query.h"
#include "db/session.h"
#include "db/sql.h"
#include "maestros/internal/productos.h"

namespace ventas::maestros {

using detail::caracteres;

namespace {

// Cap on rows returned by the product and master searches, applied with a SQL limit.
constexpr std::size_t kMaximoFilas = 1000;

std::string empresa_o_sesion(std::string_view empresa) {
  return empresa.empty() ? comun::sesion().cod_empresa : std::string(empresa);
}

// An empty base leaves the table name bare; base "b1" with "bodegas" gives "b1.bodegas".
db::QualifiedName en_base(std::string_view base, const char* tabla) {
  return db::QualifiedName(base.empty() ? std::string(tabla) : std::string(base) + "." + tabla);
}

// Each row's named columns as texts without their blanks; a column the result
// lacks fails the whole read.
db::Result<std::vector<std::vector<std::string>>> textos(const db::RowSet& filas,
                                                         const std::vector<const char*>& columnas) {
  // One entry per row, in row order, so callers can pair it by index with numeric reads of the
  // same RowSet.
  std::vector<std::vector<std::string>> leidas;
  for (std::size_t fila = 0; fila < filas.rows.size(); ++fila) {
    std::vector<std::string>& textos_fila = leidas.emplace_back();
    for (const char* columna : columnas) {
      db::Result<db::Value> valor = filas.value(fila, columna);
      if (!valor) return valor.error();
      textos_fila.push_back(db::rtrim(comun::texto(*valor)));
    }
  }
  return leidas;
}

db::Result<Decimal> numero(const db::RowSet& filas, std::size_t fila, const char* columna) {
  db::Result<db::Value> valor = filas.value(fila, columna);
  if (!valor) return valor.error();
  return valor->as_decimal();
}

// The words of a search, each one condition.
db::Sql cada_palabra(std::string_view texto,
                     const std::function<db::Sql(const std::string&)>& condicion) {
  db::Sql sql;
  std::istringstream palabras{std::string(texto)};
  // Splits on whitespace, so runs of blanks give no empty words, and blank or empty text adds no
  // condition at all; "tubo pvc" adds two conditions.
  for (std::string palabra; palabras >> palabra;) sql += condicion(palabra);
  return sql;
}

}  // namespace

OrigenProductos origen_productos(std::string_view empresa) {
  const std::string code = empresa_o_sesion(empresa);
  // The company code decides both the database used for warehouses and stock and the product table
  // given by the data-origin map.
  return {comun::base_datos_empresa(db::oServer().get(), code, ""),
          db::DB_ORIGEN(code, "prodvtas")};
}

db::Result<std::vector<Bodega>> bodegas_activas(std::string_view base, OrdenBodegas orden) {
  db::Result<db::RowSet> filas =
      db::query(db::Sql("select nombre_bod, numero_bod from {} where l_activo order by ",
                        en_base(base, "bodegas")) +
                (orden == OrdenBodegas::Numero ? db::Sql("numero_bod") : db::Sql("nombre_bod")));
  if (!filas) return filas.error();
  // Names are read for all rows first; numbers are then read per row and paired by the same index.
  db::Result<std::vector<std::vector<std::string>>> nombres = textos(*filas, {"nombre_bod"});
  if (!nombres) return nombres.error();
  std::vector<Bodega> bodegas;
  for (std::size_t i = 0; i < filas->rows.size(); ++i) {
    db::Result<Decimal> n = numero(*filas, i, "numero_bod");
    if (!n) return n.error();
    bodegas.push_back({static_cast<int>(n->to_int()), (*nombres)[i][0]});
  }
  return bodegas;
}

db::Result<std::vector<ProductoHallado>> buscar_productos(const OrigenProductos& origen,
                                                          std::string_view texto,
                                                          bool solo_con_stock, int bodega) {
  db::Sql sql(
      "select p.codi_prod, p.codi_form, p.desc_prod, p.unid_med, p.costo_cst from {} p where "
      "p.l_activo",
      db::QualifiedName(origen.productos));
  // Each word must occur somewhere in the description, in any order.
  sql += cada_palabra(
      texto, [](const std::string& w) { return db::Sql(" and instr(p.desc_prod,{})", w); });
  if (solo_con_stock) {
    // Only products with a positive stock row of type 'P' for the same code and formula pass.
    sql += db::Sql(
        " AND EXISTS (SELECT s.stock FROM {} s WHERE s.tipo_prd='P' AND "
        "s.codi_prod=p.codi_prod AND s.codi_form=p.codi_form AND s.stock>0",
        en_base(origen.base, "stock_bodegas"));
    // Added before the closing parenthesis so the warehouse filter applies inside the subquery; 0
    // means any warehouse.
    if (bodega != 0) sql += db::Sql(" and s.numero_bod={}", bodega);
    sql += db::Sql(")");
  }
  db::Result<db::RowSet> filas =
      db::query(sql + db::Sql(" order by p.desc_prod limit {}", kMaximoFilas));
  if (!filas) return filas.error();
  db::Result<std::vector<std::vector<std::string>>> leidas =
      textos(*filas, {"codi_prod", "codi_form", "desc_prod", "unid_med"});
  if (!leidas) return leidas.error();
  // Costs are read numerically per row because textos returns texts only; the indexes of leidas
  // and filas match.
  std::vector<ProductoHallado> productos;
  for (std::size_t i = 0; i < leidas->size(); ++i) {
    db::Result<Decimal> costo = numero(*filas, i, "costo_cst");
    if (!costo) return costo.error();
    const std::vector<std::string>& t = (*leidas)[i];
    productos.push_back({t[0], t[1], t[2], t[3], *costo});
  }
  return productos;
}

db::Result<std::vector<StockBodega>> stock_por_bodega(const OrigenProductos& origen,
                                                      std::string_view codigo,
                                                      std::string_view formula,
                                                      bool solo_con_stock) {
  // The product conditions sit in the ON clause so every active warehouse stays in the result,
  // with stock 0 through ifnull when it has no row for the product; in WHERE they would drop those
  // warehouses.
  db::Sql sql(
      "SELECT b.numero_bod, b.nombre_bod, ifnull(s.stock,0) as stock FROM {} b LEFT JOIN {} s ON "
      "s.numero_bod=b.numero_bod and s.tipo_prd='P' and s.codi_prod={} and s.codi_form={} "
      "where b.l_activo",
      en_base(origen.base, "bodegas"), en_base(origen.base, "stock_bodegas"), codigo, formula);
  // Filters on the same ifnull value, so warehouses without a row are dropped as well as those
  // with zero or less.
  if (solo_con_stock) sql += db::Sql(" and ifnull(s.stock,0)>0");
  db::Result<db::RowSet> filas = db::query(sql + db::Sql(" order by ifnull(s.stock,0) desc"));
  if (!filas) return filas.error();
  db::Result<std::vector<std::vector<std::string>>> nombres = textos(*filas, {"nombre_bod"});
  if (!nombres) return nombres.error();
  std::vector<StockBodega> stock;
  for (std::size_t i = 0; i < filas->rows.size(); ++i) {
    db::Result<Decimal> n = numero(*filas, i, "numero_bod");
    db::Result<Decimal> cantidad = numero(*filas, i, "stock");
    if (!n) return n.error();
    if (!cantidad) return cantidad.error();
    stock.push_back({{static_cast<int>(n->to_int()), (*nombres)[i][0]}, *cantidad});
  }
  return stock;
}

db::Result<std::vector<std::vector<std::string>>> buscar_en_maestro(Maestro maestro,
                                                                    std::string_view empresa,
                                                                    std::string_view texto) {
  // Resolves a logical table name for the company, or the session's company when empresa is empty.
  auto tabla = [&](const char* logical) {
    return db::QualifiedName(db::DB_ORIGEN(empresa_o_sesion(empresa), logical));
  };
  // Must list the same columns as the select, since textos reads each row by these names and fails
  // if one is missing.
  std::vector<const char*> columnas;
  db::Sql sql;
  if (maestro == Maestro::Insumos) {
    columnas = {"codi_prod", "desc_prod", "unid_med"};
    sql =
        db::Sql("select codi_prod, desc_prod, unid_med from {} where l_activo", tabla("prodcmp")) +
        cada_palabra(texto,
                     [](const std::string& w) { return db::Sql(" and instr(desc_prod,{})", w); }) +
        db::Sql(" order by desc_prod");
  } else if (maestro == Maestro::Clientes) {
    columnas = {"rut_cl", "sucur_cl", "nombre_cl"};
    sql = db::Sql("select rut_cl, sucur_cl, nombre_cl from {} where l_activo", tabla("cliente")) +
          cada_palabra(texto,
                       [](const std::string& w) {
                         // A word matches the name anywhere or equals the first caracteres(w)
                         // characters of the RUT, so a typed start of the RUT finds the client.
                         return db::Sql(" and (instr(nombre_cl,{}) or left(rut_cl,{})={})", w,
                                        caracteres(w), w);
                       }) +
          db::Sql(" order by nombre_cl");
  } else {
    // Any master other than Insumos and Clientes reads the supplier table.
    columnas = {"codigo_pr", "nombre_pr"};
    sql = db::Sql("select codigo_pr, nombre_pr from {} where l_activo", tabla("provee")) +
          cada_palabra(
              texto, [](const std::string& w) { return db::Sql(" and instr(nombre_pr,{})", w); }) +
          db::Sql(" order by nombre_pr");
  }
  db::Result<db::RowSet> filas = db::query(sql + db::Sql(" limit {}", kMaximoFilas));
  if (!filas) return filas.error();
  return textos(*filas, columnas);
}

}  // namespace ventas::maestros
