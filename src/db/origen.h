// The logical-table map: master tables that several companies may share are
// named through DB_ORIGEN, which answers "database.table" from the company's
// row of sistemas.origen_datos.
#pragma once

#include <string>

namespace ventas::db {

inline constexpr char kTablaNoConfigurada[] = "tabla_no_configurada";

// "database.logical name" for one of the ten logical names, cached per name
// (whatever company filled the slot) until `refresh`; "*" reloads every slot for
// the company. Anything unknown answers "tabla_no_configurada".
std::string DB_ORIGEN(const std::string& companyCode, const std::string& logicalName,
                      bool refresh = false);
// The same answer read from the database on every call, never cached.
std::string DB_ORIGENDAT(const std::string& companyCode, const std::string& logicalName);

// Empties every slot: a new session starts with nothing loaded.
void clear_origin_cache();
// The shared database that holds origen_datos ("sistemas"); a test points it at
// a scratch copy.
void set_sistemas_database(const std::string& name);
const std::string& sistemas_database();

}  // namespace ventas::db
