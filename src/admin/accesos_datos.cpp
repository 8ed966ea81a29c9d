// The permission list's reads and writes of the user's columns.
#include <map>

#include "admin/accesos.h"
#include "base/notify.h"
#include "comun/consulta.h"
#include "db/query.h"
#include "db/session.h"

namespace ventas::admin {

namespace {

constexpr char kError[] = "Error...";
constexpr char kNoExiste[] = " ==> NO EXISTE....";
constexpr char kNoActualizado[] = "ERROR: No se pudo actualizar permiso";
// Descriptions are dotted to 55 characters, then "> " follows, so values start at column 57.
constexpr std::size_t kAnchoDescripcion = 55;

// Logical values map to SI/NO. Numbers do too, with any nonzero value as SI: 1 gives "Acceso :SI"
// and 0 gives "Acceso :NO". Any other kind is read as a warehouse list, with null giving just
// "Bodegas:".
std::string valor_acceso(const db::Value& value) {
  if (value.kind() == db::Value::Kind::Logical)
    return std::string("Acceso :") + (value.as_bool() ? "SI" : "NO");
  if (value.kind() == db::Value::Kind::Number)
    return std::string("Acceso :") + (value.as_decimal() != Decimal(0) ? "SI" : "NO");
  return "Bodegas:" + db::rtrim(value.is_null() ? std::string() : value.as_text());
}

// The code's column of the user: its rows (none for an unknown user), or the error.
db::Result<db::RowSet> leer_columna(std::string_view column, std::string_view login) {
  // The column goes through db::Name as a name, and the login as a bound value.
  return db::query(
      db::Sql("select {} from usuarios where usuario={}", db::Name(std::string(column)), login));
}

// Only a code of the catalogue that is also a column of `usuarios` may be written.
bool columna_de_acceso(std::string_view column) {
  // Both placeholders receive the same code: it must be in nombre_accesos and also be a column of
  // usuarios in the current database. count(*) returns one row, and a count above 0 allows the
  // write.
  db::Result<db::RowSet> filas = db::query(db::Sql(
      "select count(*) from nombre_accesos where cod_acceso={} and exists (select 1 from "
      "information_schema.columns where table_schema=database() and table_name='usuarios' and "
      "column_name={})",
      column, column));
  return filas && !filas->rows.empty() && filas->rows[0][0].as_decimal() > Decimal(0);
}

// The catalogue's descriptions by code, compared without regard to case as columns are.
using Catalogo = std::map<std::string, std::string, db::NameLess>;
// Codes and descriptions are right-trimmed; NameLess lets a lookup match a code whatever its case.
std::optional<Catalogo> descripciones() {
  db::Result<db::RowSet> filas =
      db::query(db::Sql("select cod_acceso, des_acceso from nombre_accesos"));
  if (!filas) return std::nullopt;
  Catalogo map;
  for (const db::Row& row : filas->rows)
    map[db::rtrim(row[0].as_text())] = db::rtrim(row[1].as_text());
  return map;
}

std::string descripcion_de(const std::optional<Catalogo>& catalogo, std::string_view code) {
  // Without a catalogue, because its query failed, every line's description is "Error...".
  if (!catalogo) return kError;
  auto found = catalogo->find(code);
  return found == catalogo->end() ? std::string(code) + kNoExiste : found->second;
}

// The value of each access code in the user's row; nothing for an unknown user.
std::optional<db::HashRow> valores_del_usuario(const db::RowSet& filas) {
  if (filas.rows.empty()) return std::nullopt;
  db::HashRow valores;
  for (std::size_t i = 0; i < filas.names.size(); ++i) valores[filas.names[i]] = filas.rows[0][i];
  return valores;
}

}  // namespace

std::string linea_acceso(std::string_view descripcion, std::string_view valor) {
  return comun::ajustado(descripcion, kAnchoDescripcion, '.') + "> " + std::string(valor);
}

std::string GETNOMBREACCESO(std::string_view code) {
  db::Result<db::RowSet> filas =
      db::query(db::Sql("select des_acceso from nombre_accesos where cod_acceso={}", code));
  if (!filas) return kError;
  if (filas->rows.empty()) return std::string(code) + kNoExiste;
  return db::rtrim(filas->rows[0][0].as_text());
}

std::string GETCAMPOACCESO(std::string_view column, std::string_view login) {
  db::Result<db::RowSet> filas = leer_columna(column, login);
  if (!filas) return kError;
  // No rows means the user does not exist; a failed query is reported separately as "Error...".
  if (filas->rows.empty()) return std::string(column) + kNoExiste;
  return valor_acceso(filas->rows[0][0]);
}

std::optional<db::Value> GETVALORCAMPO(std::string_view column, std::string_view login) {
  db::Result<db::RowSet> filas = leer_columna(column, login);
  // A failed query and a missing user both give nullopt, so callers cannot tell the two apart.
  if (!filas || filas->rows.empty()) return std::nullopt;
  return filas->rows[0][0];
}

bool SETVALORCAMPO(std::string_view column, std::string_view login, const db::Value& value) {
  // The check comes before the update, so only a catalogued column of usuarios is ever named in
  // it.
  if (!columna_de_acceso(column)) {
    notify::info(std::string(column) + kNoExiste);
    notify::console(kNoActualizado);
    return false;
  }
  const db::Sql sql = db::Sql("update usuarios set {}={} where usuario={}",
                              db::Name(std::string(column)), value, login);
  db::Result<db::RowSet> hecho = db::query(sql);
  if (hecho) return true;
  // Reports the server's error first, then the statement, then the console message.
  notify::info(hecho.error().text);
  notify::info(sql.text());
  notify::console(kNoActualizado);
  return false;
}

// Two queries in all, however long the list is; everything after them is looked up in memory.
std::vector<std::string> lineas_accesos(std::string_view login) {
  const std::optional<Catalogo> catalogo = descripciones();
  db::Result<db::RowSet> usuario =
      db::query(db::Sql("select * from usuarios where usuario={}", login));
  std::optional<db::HashRow> valores;
  if (usuario) valores = valores_del_usuario(*usuario);
  std::vector<std::string> lineas;
  for (const LineaAccesos& linea : lista_accesos()) {
    if (!linea.es_codigo) {
      lineas.emplace_back(linea.texto);
      continue;
    }
    // "Error..." stays when the user query failed.
    std::string valor = kError;
    // The query succeeded but found no row, so every code line reads "code ==> NO EXISTE....".
    if (usuario && !valores) valor = std::string(linea.texto) + kNoExiste;
    // A code that is not a column of the user's row also keeps "Error...".
    if (valores && valores->count(std::string(linea.texto)))
      valor = valor_acceso(valores->at(std::string(linea.texto)));
    lineas.push_back(linea_acceso(descripcion_de(catalogo, linea.texto), valor));
  }
  return lineas;
}

}  // namespace ventas::admin
