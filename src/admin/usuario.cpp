#include "admin/usuario.h"

#include <algorithm>

#include "base/notify.h"
#include "base/picture.h"
#include "base/settings.h"
#include "base/text.h"
#include "db/session.h"

namespace ventas::admin {

namespace {

enum class Resultado { Valida, Incorrecta, Error };

// The password goes to the server as a value; md5 runs over its Windows-1252
// bytes, the form every station stores and compares.
Resultado comprobar_password(std::string_view login, std::string_view password) {
  db::QueryResult result =
      db::run_on(db::oServer().get(), db::Sql("select usuario from usuarios where usuario={} and "
                                              "password_md5=md5(convert({} using latin1))",
                                              trim(login), password));
  if (result.NetErr()) return Resultado::Error;
  return result.LastRec() == 1 ? Resultado::Valida : Resultado::Incorrecta;
}

// The first column of the user's row; the blank value of the column's type
// when there is no such user.
db::Value columna_usuario(const char* columna, std::string_view login) {
  db::QueryResult result = db::run_on(
      db::oServer().get(),
      db::Sql("select {} from usuarios where usuario={} ", db::Name(columna), trim(login)));
  if (result.NetErr()) return db::Value();
  return result.GetRow(1).FieldGet(1);
}

std::string texto_usuario(const char* columna, std::string_view login) {
  const db::Value value = columna_usuario(columna, login);
  return value.kind() == db::Value::Kind::Text ? db::rtrim(value.as_text()) : std::string();
}

Decimal numero_usuario(const char* columna, std::string_view login) {
  const db::Value value = columna_usuario(columna, login);
  return value.kind() == db::Value::Kind::Number ? value.as_decimal() : Decimal();
}

}  // namespace

Usuario Usuario::New(std::string_view login) {
  Usuario usuario;
  if (!login.empty()) usuario.AsignarUsuario(login);
  return usuario;
}

void Usuario::AsignarUsuario(std::string_view login) {
  db::QueryResult result = db::run_on(
      db::oServer().get(), db::Sql("select nombre, mail, passmail, tipo_user_adquisiciones from "
                                   "usuarios where usuario={}",
                                   login));
  if (result.NetErr() || result.LastRec() != 1) return;
  const db::Record row = result.GetRow(1);
  Codigo = std::string(login);
  Nombre = std::string(trim(row.FieldGet(1).as_text()));
  Mail = std::string(trim(row.FieldGet(2).as_text()));
  PassMail = std::string(trim(row.FieldGet(3).as_text()));
  TipoUser = std::string(trim(row.FieldGet(4).as_text()));
}

bool Usuario::VerifPassword(std::string_view login, std::string_view password) const {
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
  const db::Value value = columna_usuario("acc_autoriza_free_margen", login);
  return value.kind() == db::Value::Kind::Logical && value.as_bool();
}

bool VERIFPASSWORD(std::string_view login, std::string_view password) {
  const Resultado resultado = comprobar_password(login, password);
  if (resultado == Resultado::Error) notify::console("Error al validar usuario");
  return resultado == Resultado::Valida;
}

bool es_usuario_protegido(std::string_view login) {
  std::string lista;
  try {
    lista = Settings::load_default().get("claves", "usuarios_protegidos");
  } catch (const SettingsError&) {
    return true;
  }
  const std::vector<std::string> logins = CTOARR(lista, ",");
  return std::any_of(logins.begin(), logins.end(), [&](const std::string& protegido) {
    // Logins compare as the server compares them: without regard to case.
    return upper_latin(trim(protegido)) == upper_latin(trim(login));
  });
}

}  // namespace ventas::admin
