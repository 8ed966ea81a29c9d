#include "comun/stock.h"

#include <string>

#include "base/notify.h"
#include "comun/consulta.h"
#include "db/session.h"

namespace ventas::comun {

namespace {

constexpr char kErrorLectura[] = "ERROR: No se puede encontrar stock de producto";

// Products are kept per formula; purchase items have one row with an empty formula.
bool por_formula(std::string_view type) {
  return type == "P";
}

db::Sql condicion(int warehouse, std::string_view type, std::string_view code,
                  std::string_view formula) {
  db::Sql where("numero_bod={} and tipo_prd={} and codi_prod={}", warehouse, type, code);
  if (por_formula(type)) where += db::Sql(" and codi_form={}", formula);
  return where;
}

Decimal leer_stock(db::Server* server, const db::QualifiedName& table, int warehouse,
                   std::string_view type, std::string_view code, std::string_view formula,
                   Decimal quantity, bool warn) {
  db::FetchedRows result = consulta(server, db::Sql("select stock from {} where {}", table,
                                                    condicion(warehouse, type, code, formula)));
  if (result.NetErr()) notify::console(kErrorLectura);
  const Decimal stock = result.rows.empty() ? Decimal() : result.rows[0][0].as_decimal();
  if (warn && quantity > stock) notify::console("Stock insuficiente...");
  return stock;
}

// One statement against the table's unique key (warehouse, kind, product,
// formula): the row is created or added to atomically by the server.
bool sumar_stock(db::Server* server, const db::QualifiedName& table, int warehouse,
                 std::string_view type, std::string_view code, std::string_view formula,
                 Decimal quantity) {
  const std::string_view stored_formula = por_formula(type) ? formula : std::string_view();
  const db::Sql sql(
      "insert into {} set stock={}, numero_bod={}, tipo_prd={}, codi_prod={}, codi_form={} "
      "on duplicate key update stock=stock+{}",
      table, quantity, warehouse, type, code, stored_formula, quantity);
  if (!db::run_on(server, sql).NetErr()) return true;
  notify::console("ERROR: No se puede actualizar registro de stock");
  notify::alert(sql.text());
  return false;
}

db::QualifiedName stock_de(const std::string& database) {
  return db::QualifiedName(database + ".stock_bodegas");
}

const db::QualifiedName kStockPropio("stock_bodegas");

}  // namespace

Decimal STOCK(db::Server& server, int warehouse, std::string_view type, std::string_view code,
              std::string_view formula, Decimal quantity, bool warn) {
  return leer_stock(&server, kStockPropio, warehouse, type, code, formula, quantity, warn);
}

Decimal STOCK(int warehouse, std::string_view type, std::string_view code, std::string_view formula,
              Decimal quantity, bool warn) {
  return leer_stock(db::oServer().get(), kStockPropio, warehouse, type, code, formula, quantity,
                    warn);
}

bool SUMA_STOCK(db::Server& server, int warehouse, std::string_view type, std::string_view code,
                std::string_view formula, Decimal quantity) {
  return sumar_stock(&server, kStockPropio, warehouse, type, code, formula, quantity);
}

bool SUMA_STOCK(int warehouse, std::string_view type, std::string_view code,
                std::string_view formula, Decimal quantity) {
  return sumar_stock(db::oServer().get(), kStockPropio, warehouse, type, code, formula, quantity);
}

Decimal STOCK_PRODUCTOEMPRESA(db::Server& server, std::string_view companyCode,
                              std::string_view database, int warehouse, std::string_view type,
                              std::string_view code, std::string_view formula) {
  const std::string base = base_datos_empresa(&server, companyCode, database);
  return leer_stock(&server, stock_de(base), warehouse, type, code, formula, 0, false);
}

Decimal STOCK_PRODUCTOEMPRESA(std::string_view companyCode, std::string_view database,
                              int warehouse, std::string_view type, std::string_view code,
                              std::string_view formula) {
  db::Server* server = db::oServer().get();
  const std::string base = base_datos_empresa(server, companyCode, database);
  return leer_stock(server, stock_de(base), warehouse, type, code, formula, 0, false);
}

bool SUMARSTOCKEMPRESA(db::Server& server, std::string_view companyCode, std::string_view database,
                       int warehouse, std::string_view type, std::string_view code,
                       std::string_view formula, Decimal quantity) {
  const std::string base = base_datos_empresa(&server, companyCode, database);
  return sumar_stock(&server, stock_de(base), warehouse, type, code, formula, quantity);
}

bool SUMARSTOCKEMPRESA(std::string_view companyCode, std::string_view database, int warehouse,
                       std::string_view type, std::string_view code, std::string_view formula,
                       Decimal quantity) {
  db::Server* server = db::oServer().get();
  const std::string base = base_datos_empresa(server, companyCode, database);
  return sumar_stock(server, stock_de(base), warehouse, type, code, formula, quantity);
}

bool EXISTEN_TRANSF_PEND(db::Server& server, std::string_view type, std::string_view code,
                         std::string_view formula, bool sameFormula) {
  db::Sql sql(
      "select trfbodi.n_transfer from trfbodi inner join trfbodc on "
      "trfbodi.n_transfer=trfbodc.n_transfer where trfbodi.tipo_prd={} and trfbodi.codi_prod={}",
      type, code);
  // A plain product has an empty formula: comparing it too keeps "other
  // formulas" from counting the product's own transfers.
  if (por_formula(type))
    sql += sameFormula ? db::Sql(" and trfbodi.codi_form={}", formula)
                       : db::Sql(" and trfbodi.codi_form<>{}", formula);
  sql += db::Sql(" and trfbodc.c_estado='1'");
  return !consulta(&server, sql).rows.empty();
}

bool EXISTEN_TRANSF_PEND(std::string_view type, std::string_view code, std::string_view formula,
                         bool sameFormula) {
  db::Server* server = db::oServer().get();
  if (!server) return false;
  return EXISTEN_TRANSF_PEND(*server, type, code, formula, sameFormula);
}

}  // namespace ventas::comun
