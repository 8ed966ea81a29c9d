// Pieces the ledger's source files share: reading values, the type lists and
// the messages the ledger shows.
#pragma once

#include <string>
#include <string_view>

#include "base/decimal.h"
#include "db/sql.h"
#include "db/value.h"

namespace ventas::ctacte::detail {

// Debit letters as EsDebito sees them, and as the SQL sums see them ("N" too).
inline constexpr std::string_view kDebitos = "GFHJDBEQ+ZSV";
inline constexpr std::string_view kDebitosSql = "GFHJDBEQ+ZNSV";

inline constexpr char kErrorSaldo[] = "ERROR: No se puede obtener saldo";
inline constexpr char kErrorBase[] = "ERROR: en base de datos";
inline constexpr char kErrorLectura[] = "ERROR: No se puede leer base de datos";
inline constexpr char kErrorCtaCte[] = "ERROR: No se pueden obtener datos de ctacte";

// Whether a transaction that failed with this error is tried again (deadlock,
// lock wait): its statements then show nothing.
bool reintentable(unsigned error_number);

// A number column or a sum; a sum that comes back as text is read as its number.
Decimal numero(const db::Value& value);
// Any column as text, padded as read; absent values are "".
std::string texto(const db::Value& value);
// The letters as a SQL list: ('G','F',...).
db::Sql lista(std::string_view letras);

}  // namespace ventas::ctacte::detail
