/*
 * Reads and moves warehouse balances in stock_bodegas. Each public routine is a thin form: the
 * ones given a server pass its address, and the others pass the session connection's pointer,
 * which may be null. Reads go through saldo and leer_stock, which tell a failure on the console
 * and return 0. Writes go through sumar_stock, a single insert that adds to an existing row. The
 * company forms qualify the table with a database from base_datos_empresa, while the own forms use
 * the bare table name, which SQL resolves in the connection's default database.
 */
#include "comun/stock.h"

#include <string>

#include "base/notify.h"
#include "comun/consulta.h"
#include "db/query.h"
#include "db/session.h"

namespace ventas::comun {

namespace {

// Told when a balance cannot be read; the read then yields 0.
constexpr char kErrorLectura[] = "ERROR: No se puede encontrar stock de producto";

// Products are kept per formula; purchase items have one row with an empty formula.
bool por_formula(std::string_view type) {
  // Only kind "P" is told apart by formula. Any other kind, "I" included, is matched without a
  // formula and stored with an empty one.
  return type == "P";
}

db::Sql condicion(int warehouse, std::string_view type, std::string_view code,
                  std::string_view formula) {
  // Example: warehouse 2, kind "P", code ABC, formula F1 gives the three equalities plus
  // codi_form=F1. With kind "I" only the three are used, so the single row is found whatever
  // formula the caller passes.
  db::Sql where("numero_bod={} and tipo_prd={} and codi_prod={}", warehouse, type, code);
  if (por_formula(type)) where += db::Sql(" and codi_form={}", formula);
  return where;
}

db::Result<db::RowSet> en(db::Server* server, const db::Sql& sql) {
  // A null server becomes an error and is never dereferenced. Session forms without a connection
  // therefore read 0 with the read error told, and their writes return false.
  if (!server) return db::Error{db::kServerGone, db::kNoConnection};
  return db::query(*server, sql);
}

// The balance, 0 without a row.
db::Result<Decimal> saldo(db::Server* server, const db::QualifiedName& table, int warehouse,
                          std::string_view type, std::string_view code, std::string_view formula) {
  // The stock column of the first row the query returns; a query or column error passes out
  // unchanged through the next line.
  db::Result<db::Value> stock =
      db::first_value(en(server, db::Sql("select stock from {} where {}", table,
                                         condicion(warehouse, type, code, formula))),
                      "stock");
  if (!stock) return stock.error();
  return stock->as_decimal();
}

// A balance that cannot be read is told and reads as 0.
Decimal leer_stock(db::Server* server, const db::QualifiedName& table, int warehouse,
                   std::string_view type, std::string_view code, std::string_view formula,
                   Decimal quantity, bool warn) {
  db::Result<Decimal> leido = saldo(server, table, warehouse, type, code, formula);
  // The insufficiency check below still runs after a failed read, against 0, so both messages can
  // appear.
  if (!leido) notify::console(kErrorLectura);
  const Decimal stock = leido ? *leido : Decimal();
  // Strictly more: balance 3 with quantity 5 warns and returns 3, while quantity 3 does not warn.
  if (warn && quantity > stock) notify::console("Stock insuficiente...");
  return stock;
}

// One statement against the table's unique key (warehouse, kind, product,
// formula): the row is created or added to atomically by the server.
bool sumar_stock(db::Server* server, const db::QualifiedName& table, int warehouse,
                 std::string_view type, std::string_view code, std::string_view formula,
                 Decimal quantity) {
  // Kept consistent with condicion: an "I" row always carries the empty formula, so the unique key
  // holds one row per warehouse and product.
  const std::string_view stored_formula = por_formula(type) ? formula : std::string_view();
  // The quantity is signed and the same value is bound twice. With no row and -2, a row with stock
  // -2 is created; with an existing 10 and -2, the row becomes 8.
  const db::Sql sql(
      "insert into {} set stock={}, numero_bod={}, tipo_prd={}, codi_prod={}, codi_form={} "
      "on duplicate key update stock=stock+{}",
      table, quantity, warehouse, type, code, stored_formula, quantity);
  // Success means only that the statement did not fail.
  if (en(server, sql)) return true;
  notify::console("ERROR: No se puede actualizar registro de stock");
  // The statement text is shown so the failed movement can be identified.
  notify::alert(sql.text());
  return false;
}

db::QualifiedName stock_de(const std::string& database) {
  // A company's table, for example database X gives X.stock_bodegas.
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
  // May pass a null pointer when the session has no connection; en turns it into an error.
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

// Reads another company's balance with quantity 0 and warn false, so it never warns of
// insufficiency.
Decimal STOCK_PRODUCTOEMPRESA(db::Server& server, std::string_view companyCode,
                              std::string_view database, int warehouse, std::string_view type,
                              std::string_view code, std::string_view formula) {
  // The database name comes from base_datos_empresa with the code and database as passed, on the
  // same connection the stock is then read on.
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
  // Only transfers whose header has c_estado '1' are counted.
  sql += db::Sql(" and trfbodc.c_estado='1'");
  // A query that fails finds nothing pending.
  db::Result<db::RowSet> pendientes = db::query(server, sql);
  return pendientes && !pendientes->rows.empty();
}

bool EXISTEN_TRANSF_PEND(std::string_view type, std::string_view code, std::string_view formula,
                         bool sameFormula) {
  db::Server* server = db::oServer().get();
  // Without a session connection the answer is false, without querying.
  if (!server) return false;
  return EXISTEN_TRANSF_PEND(*server, type, code, formula, sameFormula);
}

db::Result<std::vector<StockEnBodega>> stock_de_bodegas(std::string_view type,
                                                        std::string_view code,
                                                        std::string_view formula,
                                                        bool onlyNonZero) {
  db::Sql sql(
      "select bodegas.nombre_bod, stock_bodegas.stock from bodegas left join stock_bodegas on "
      "bodegas.numero_bod=stock_bodegas.numero_bod and stock_bodegas.tipo_prd={} and "
      "stock_bodegas.codi_prod={}",
      type, code);
  // The same test as por_formula: only kind "P" narrows by formula.
  if (type == "P") sql += db::Sql(" and stock_bodegas.codi_form={}", formula);
  sql += db::Sql(" where bodegas.l_activo");
  // A null stock fails <>0 as well, so this filter also drops the warehouses that have no row.
  if (onlyNonZero) sql += db::Sql(" and stock<>0");
  // The warehouse number breaks ties, so the panel lists them the same way every time.
  sql += db::Sql(" order by bodegas.l_pedidos desc, bodegas.l_vales desc, bodegas.numero_bod");
  db::Result<db::RowSet> filas = db::query(sql);
  if (!filas) return filas.error();
  std::vector<StockEnBodega> bodegas;
  // A value that cannot be read in any row fails the whole list with that error, not just the row.
  for (std::size_t i = 0; i < filas->rows.size(); ++i) {
    db::Result<db::Value> nombre = filas->value(i, "nombre_bod");
    db::Result<db::Value> stock = filas->value(i, "stock");
    if (!nombre) return nombre.error();
    if (!stock) return stock.error();
    bodegas.push_back({texto(*nombre), stock->as_decimal()});
  }
  return bodegas;
}

}  // namespace ventas::comun
