/*
 * Answers, per company, which "database.table" holds each of the ten logical master tables, by
 * reading the company's row of origen_datos in the shared database and caching each answer in the
 * installed Enlace. A logical name's position in kLogicalTables is its slot, and that slot indexes
 * Enlace::origenes. Both the cache and the shared database name are looked up through enlace() on
 * every call, so they follow whichever link is currently installed.
 */
#include "db/origen.h"

#include <array>
#include <string_view>

#include "base/text.h"
#include "db/enlace.h"
#include "db/session.h"

namespace ventas::db {

namespace {

struct LogicalTable {
  std::string_view name;
  std::string_view origin_column;
};

// The order here fixes each name's slot in Enlace::origenes; the second field is the origen_datos
// column that holds that name's database.
constexpr std::array<LogicalTable, 10> kLogicalTables{{
    {"cliente", "origen_cliente"},
    {"cliente_cvta_log", "origen_cliente_cvta_log"},
    {"cliente_cvta_doc", "origen_cliente_cvta_doc"},
    {"cliente_codi_prd", "origen_cliente_codi_prd"},
    {"provee", "origen_provee"},
    {"prodvtas", "origen_prodvtas"},
    {"prodcmp", "origen_prodcmp"},
    {"formulas", "origen_formulas"},
    {"operario", "origen_operario"},
    {"unidmed", "origen_unidmed"},
}};

static_assert(kLogicalTables.size() == kTablasLogicas);

std::array<std::string, kTablasLogicas>& cache() {
  return enlace().origenes;
}

std::string& sistemas_name() {
  return enlace().base_sistemas;
}

// Index of a logical name, or kLogicalTables.size() for any other name.
std::size_t slot_of(std::string_view logical_name) {
  std::size_t slot = 0;
  while (slot < kLogicalTables.size() && kLogicalTables[slot].name != logical_name) ++slot;
  return slot;
}

QualifiedName origen_datos() {
  return QualifiedName(sistemas_name() + ".origen_datos");
}

bool company_has_row(const std::string& company) {
  return !SQL_SELECTARR(Sql("select * from {} where cod_empresa={}", origen_datos(), company))
              .empty();
}

// The company's origin of one logical table, as "database.table".
std::string read_origin(const std::string& company, std::size_t slot) {
  const LogicalTable& table = kLogicalTables[slot];
  Rows rows = SQL_SELECTARR(Sql("select {} from {} where cod_empresa={}",
                                Name(std::string(table.origin_column)), origen_datos(), company));
  if (rows.empty()) return kTablaNoConfigurada;
  // Only the first row is used, and only the database part comes from the server: a stored "emp01
  // " gives "emp01.cliente" for slot 0.
  return std::string(ventas::trim(rows[0][0].as_text())) + "." + std::string(table.name);
}

// A read that failed is not cached, so the next call asks the server again.
std::string load_slot(const std::string& company, std::size_t slot) {
  std::string origin = read_origin(company, slot);
  if (origin != kTablaNoConfigurada) cache()[slot] = origin;
  return origin;
}

}  // namespace

std::string DB_ORIGEN(const std::string& companyCode, const std::string& logicalName,
                      bool refresh) {
  const std::size_t slot = slot_of(logicalName);
  const bool known = slot < kLogicalTables.size();
  // A filled slot answers without any query, whichever company filled it; an empty slot, a refresh
  // or an unknown name goes on to the server.
  if (known && !refresh && !cache()[slot].empty()) return cache()[slot];
  // A company without a row gets the marker even on a refresh, and nothing is cached for it.
  if (!company_has_row(companyCode)) return kTablaNoConfigurada;
  if (known) return load_slot(companyCode, slot);
  if (logicalName == "*") {
    // "*" reloads every slot, yet the call itself still answers the marker.
    for (std::size_t i = 0; i < kLogicalTables.size(); ++i) load_slot(companyCode, i);
  }
  return kTablaNoConfigurada;
}

std::string DB_ORIGENDAT(const std::string& companyCode, const std::string& logicalName) {
  const std::size_t slot = slot_of(logicalName);
  // There is no company check here: read_origin already answers the marker when the company has no
  // row.
  if (slot == kLogicalTables.size()) return kTablaNoConfigurada;
  return read_origin(companyCode, slot);
}

void clear_origin_cache() {
  for (std::string& slot : cache()) slot.clear();
}

void set_sistemas_database(const std::string& name) {
  sistemas_name() = name;
}

const std::string& sistemas_database() {
  return sistemas_name();
}

}  // namespace ventas::db
