// The company's mail switches in `paramet`.
#include "comun/consulta.h"
#include "comun/mail.h"
#include "db/query.h"
#include "db/session.h"

namespace ventas::comun {

namespace {

db::Sql consulta_parametro(const char* column) {
  return db::Sql("select {} from paramet limit 1", db::Name(column));
}

// A switch that cannot be read is reported and reads as false or "".
db::Value parametro_o_aviso(const char* column) {
  db::Result<db::Value> valor = parametro_correo(column);
  if (valor) return *valor;
  informar_fallo(valor.error(), consulta_parametro(column));
  return {};
}

}  // namespace

db::Result<db::Value> parametro_correo(const char* column) {
  return db::first_value(db::query(consulta_parametro(column)), column);
}

bool DESACTIVARENVIOS() {
  return parametro_o_aviso("desactivar_envios_mail").as_bool();
}

bool ENVIARMAILLOG() {
  return parametro_o_aviso("enviar_mail_log").as_bool();
}

std::string GETMAILLOG() {
  return db::rtrim(parametro_o_aviso("mail_log").as_text());
}

}  // namespace ventas::comun
