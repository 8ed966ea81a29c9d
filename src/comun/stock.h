// Stock per warehouse: the balance of `stock_bodegas` for a warehouse, kind
// ("P" product with its formula, "I" purchase item with an empty formula) and
// product, read and moved. Every routine runs on the connection it is given, so
// a save that moves stock inside its transaction passes its own connection; the
// forms without one use the session connection.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/decimal.h"
#include "db/result.h"
#include "db/server.h"

namespace ventas::comun {

// The balance, 0 without a row. With warn, "Stock insuficiente..." when
// `quantity` is more than the balance.
Decimal STOCK(db::Server& server, int warehouse, std::string_view type, std::string_view code,
              std::string_view formula, Decimal quantity = 0, bool warn = false);
Decimal STOCK(int warehouse, std::string_view type, std::string_view code, std::string_view formula,
              Decimal quantity = 0, bool warn = false);

// Adds a signed quantity to the balance in one statement, creating the row when
// there is none: two stations moving the same product never lose a movement and
// never make a second row.
bool SUMA_STOCK(db::Server& server, int warehouse, std::string_view type, std::string_view code,
                std::string_view formula, Decimal quantity);
bool SUMA_STOCK(int warehouse, std::string_view type, std::string_view code,
                std::string_view formula, Decimal quantity);

// The same two on another company's stock (its database looked up in
// sistemas.empresas when `database` is empty).
Decimal STOCK_PRODUCTOEMPRESA(db::Server& server, std::string_view companyCode,
                              std::string_view database, int warehouse, std::string_view type,
                              std::string_view code, std::string_view formula);
Decimal STOCK_PRODUCTOEMPRESA(std::string_view companyCode, std::string_view database,
                              int warehouse, std::string_view type, std::string_view code,
                              std::string_view formula);
bool SUMARSTOCKEMPRESA(db::Server& server, std::string_view companyCode, std::string_view database,
                       int warehouse, std::string_view type, std::string_view code,
                       std::string_view formula, Decimal quantity);
bool SUMARSTOCKEMPRESA(std::string_view companyCode, std::string_view database, int warehouse,
                       std::string_view type, std::string_view code, std::string_view formula,
                       Decimal quantity);

// Whether warehouse transfers of the product are pending; for products, of the
// same formula (sameFormula) or of any other formula.
bool EXISTEN_TRANSF_PEND(db::Server& server, std::string_view type, std::string_view code,
                         std::string_view formula, bool sameFormula);
bool EXISTEN_TRANSF_PEND(std::string_view type, std::string_view code, std::string_view formula,
                         bool sameFormula);

// The product's balance in each active warehouse of the company (none without
// a row), orders and vouchers warehouses first, then by number; with
// onlyNonZero only the non-zero balances. The error when the query failed.
struct StockEnBodega {
  std::string nombre;  // padded as stored
  Decimal stock;
};
db::Result<std::vector<StockEnBodega>> stock_de_bodegas(std::string_view type,
                                                        std::string_view code,
                                                        std::string_view formula, bool onlyNonZero);

}  // namespace ventas::comun
