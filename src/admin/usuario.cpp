/*
 * Reads one user's row from the usuarios table and checks his password on the server.
 * AsignarUsuario fills the object from a fixed four-column table. The Get_ methods ignore the
 * object and query one named column for whatever login they are given. The password check is
 * shared by the member function and the free function, which differ only in what they print.
 */
#include "admin/usuario.h"

#include <algorithm>

#include "base/notify.h"
#include "base/picture.h"
#include "base/settings.h"
#include "base/text.h"
#include "comun/contexto.h"
#include "db/query.h"
#include "db/record.h"
#include "db/session.h"

namespace ventas::admin {

namespace {

// The columns AsignarUsuario reads; texts come trimmed from the form's widths.
const db::Table<Usuario>& tabla_datos_usuario() {
  // Built once on first use and shared by every later call; each text column is read at the width
  // given here, e.g. nombre at 40 characters.
  static const db::Table<Usuario> tabla{
      "usuarios",
      {
          db::column("nombre", &Usuario::Nombre, 40),
          db::column("mail", &Usuario::Mail, 50),
          db::column("passmail", &Usuario::PassMail, 50),
          db::column("tipo_user_adquisiciones", &Usuario::TipoUser, 1),
      }};
  return tabla;
}

// Three outcomes, so callers can tell a failed query apart from a wrong password.
enum class Resultado { Valida, Incorrecta, Error };

// The password goes to the server as a value; md5 runs over its Windows-1252
// bytes, the form every station stores and compares.
Resultado comprobar_password(std::string_view login, std::string_view password) {
  // A matching pair yields exactly one row; a wrong password and an unknown login both yield none,
  // so both end as Incorrecta.
  db::Result<db::RowSet> filas =
      db::query(db::Sql("select usuario from usuarios where usuario={} and "
                        "password_md5=md5(convert({} using latin1))",
                        trim(login), password));
  if (!filas) return Resultado::Error;
  return filas->rows.size() == 1 ? Resultado::Valida : Resultado::Incorrecta;
}

// The first column of the user's row; the blank value of the column's type
// when there is no such user.
db::Value columna_usuario(const char* columna, std::string_view login) {
  // The column name goes in as an identifier and the trimmed login as a value.
  db::Result<db::RowSet> filas = db::query(
      db::Sql("select {} from usuarios where usuario={} ", db::Name(columna), trim(login)));
  // A failed query and a missing user both give the blank value, so callers cannot tell them
  // apart.
  if (!filas || filas->rows.empty()) return db::Value();
  return filas->rows[0][0];
}

std::string texto_usuario(const char* columna, std::string_view login) {
  const db::Value value = columna_usuario(columna, login);
  // Any value that is not text, such as a null column, becomes an empty string; stored text loses
  // its trailing blanks.
  return value.kind() == db::Value::Kind::Text ? db::rtrim(value.as_text()) : std::string();
}

Decimal numero_usuario(const char* columna, std::string_view login) {
  const db::Value value = columna_usuario(columna, login);
  // A null or non-numeric column gives a default-constructed Decimal.
  return value.kind() == db::Value::Kind::Number ? value.as_decimal() : Decimal();
}

}  // namespace

Usuario Usuario::New(std::string_view login) {
  Usuario usuario;
  if (!login.empty()) usuario.AsignarUsuario(login);
  return usuario;
}

void Usuario::AsignarUsuario(std::string_view login) {
  const db::Table<Usuario>& tabla = tabla_datos_usuario();
  // The login goes into the condition as given, without trimming.
  db::Result<db::RowSet> filas = db::query(tabla.select(db::Sql(" where usuario={}", login)));
  if (!filas) return;
  db::Result<std::vector<Usuario>> usuarios = tabla.read(*filas);
  // Fields change only when exactly one row is read; Codigo then keeps the login as passed, and
  // the texts lose their blanks at both sides.
  if (!usuarios || usuarios->size() != 1) return;
  const Usuario& leido = usuarios->front();
  Codigo = std::string(login);
  Nombre = std::string(trim(leido.Nombre));
  Mail = std::string(trim(leido.Mail));
  PassMail = std::string(trim(leido.PassMail));
  TipoUser = std::string(trim(leido.TipoUser));
}

bool Usuario::VerifPassword(std::string_view login, std::string_view password) const {
  // The object's own fields play no part; the check uses only the arguments.
  switch (comprobar_password(login, password)) {
    case Resultado::Valida:
      return true;
    case Resultado::Incorrecta:
      notify::console("Clave incorrecta");
      return false;
    case Resultado::Error:
      notify::console("Error al validar usuario");
      return false;
  }
  return false;
}

Decimal Usuario::Get_NivelVta(std::string_view login) const {
  return numero_usuario("nivel_condvta_otorgable", login);
}
Decimal Usuario::Get_PlazoVencido(std::string_view login) const {
  return numero_usuario("acc_plazo_vencido", login);
}
Decimal Usuario::Get_CreditoVta(std::string_view login) const {
  return numero_usuario("max_credito_otorgable", login);
}
std::string Usuario::Get_Nombre(std::string_view login) const {
  return texto_usuario("nombre", login);
}
std::string Usuario::Get_Mail(std::string_view login) const {
  return texto_usuario("mail", login);
}
std::string Usuario::Get_PassMail(std::string_view login) const {
  return texto_usuario("passmail", login);
}
bool Usuario::Get_FreeMargen(std::string_view login) const {
  // Only a logical true grants the permission; a null column, a missing user or a failed query
  // gives false.
  const db::Value value = columna_usuario("acc_autoriza_free_margen", login);
  return value.kind() == db::Value::Kind::Logical && value.as_bool();
}

bool VERIFPASSWORD(std::string_view login, std::string_view password) {
  const Resultado resultado = comprobar_password(login, password);
  // A wrong password stays silent here; only a failed query is reported.
  if (resultado == Resultado::Error) notify::console("Error al validar usuario");
  return resultado == Resultado::Valida;
}

bool es_usuario_protegido(std::string_view login) {
  // Without the program's settings nobody may be sure who is protected: all are.
  if (!comun::hay_contexto()) return true;
  const std::string lista = comun::ajustes().get("claves", "usuarios_protegidos");
  // Each comma-separated entry is trimmed and upper-cased before comparing, so " ana ,BETO"
  // protects the login beto.
  const std::vector<std::string> logins = CTOARR(lista, ",");
  return std::any_of(logins.begin(), logins.end(), [&](const std::string& protegido) {
    // Logins compare as the server compares them: without regard to case.
    return upper_latin(trim(protegido)) == upper_latin(trim(login));
  });
}

}  // namespace ventas::admin
