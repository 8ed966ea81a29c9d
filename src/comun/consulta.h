// Small pieces the common routines and the master files share: where a master
// table lives, how a failed statement is told, and reading values the same way
// everywhere.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "db/result.h"
#include "db/server.h"
#include "db/sql.h"
#include "db/value.h"

namespace ventas::comun {

// "database.table" of a shared master table for the session's company; an
// unmapped table gives a name that fails as a query, which reads as "not found".
db::QualifiedName tabla_maestra(std::string_view logical_name);

// A failed statement told as the session helpers tell it: the server's text,
// then the statement, each in an information box.
void informar_fallo(const db::Error& error, const db::Sql& sql);

// The database of a company of the group (sistemas.empresas), trimmed; the
// given one when not empty. Empty when the company is unknown or the query
// failed: a statement on an empty database name is refused, never sent.
std::string base_datos_empresa(db::Server* server, std::string_view company,
                               std::string_view database);

// A column read as text whatever its kind (numbers in their plain form); NULL and
// flags read as empty.
std::string texto(const db::Value& value);
// A column read as a flag: logicals as they are, numbers when not zero, anything
// else false.
bool logico(const db::Value& value);

// The text cut or padded (with blanks, or `relleno`) to `width` characters (UTF-8 aware).
std::string ajustado(std::string_view text, std::size_t width, char relleno = ' ');
// Characters `from` (0-based) to `from + count` of a key, or less when it is shorter.
std::string_view tramo(std::string_view text, std::size_t from, std::size_t count);

}  // namespace ventas::comun
