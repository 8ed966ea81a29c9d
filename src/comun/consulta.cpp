/*
 * Helpers shared by master-table code: naming tables through DB_ORIGEN and the session company,
 * reporting failures through notify, finding a company's database in the sistemas database, and
 * reading db::Value in a way that tolerates its kind.
 */
#include "comun/consulta.h"

#include "base/notify.h"
#include "base/text.h"
#include "base/utf8.h"
#include "comun/sesion_actual.h"
#include "db/origen.h"
#include "db/query.h"
#include "db/session.h"

namespace ventas::comun {

db::QualifiedName tabla_maestra(std::string_view logical_name) {
  // Goes through sesion(), which throws when no context is installed.
  return db::QualifiedName(db::DB_ORIGEN(sesion().cod_empresa, std::string(logical_name)));
}

void informar_fallo(const db::Error& error, const db::Sql& sql) {
  notify::info(error.text);
  notify::info(sql.text());
}

std::string base_datos_empresa(db::Server* server, std::string_view company,
                               std::string_view database) {
  // A given name, trimmed, wins without a query; a name made only of blanks counts as empty.
  if (!trim(database).empty()) return std::string(trim(database));
  if (!server) return {};
  db::QualifiedName empresas(db::sistemas_database() + ".empresas");
  db::Result<db::Value> base = db::first_value(
      db::query(*server,
                db::Sql("select base_datos from {} where cod_empresa={}", empresas, company)),
      "base_datos");
  // A failed query or a missing column reads as an empty name.
  return base ? std::string(trim(texto(*base))) : std::string();
}

std::string texto(const db::Value& value) {
  switch (value.kind()) {
    case db::Value::Kind::Text:
      return value.as_text();
    case db::Value::Kind::Number:
      return value.as_decimal().str();
    default:
      return {};
  }
}

bool logico(const db::Value& value) {
  switch (value.kind()) {
    case db::Value::Kind::Logical:
      return value.as_bool();
    case db::Value::Kind::Number:
      return !value.as_decimal().is_zero();
    default:
      return false;
  }
}

std::string ajustado(std::string_view text, std::size_t width, char relleno) {
  return utf8_fit(text, width, relleno);
}

std::string_view tramo(std::string_view text, std::size_t from, std::size_t count) {
  // A start at or past the end gives an empty view; a count that runs past the end is clamped by
  // substr.
  return from < text.size() ? text.substr(from, count) : std::string_view();
}

}  // namespace ventas::comun
