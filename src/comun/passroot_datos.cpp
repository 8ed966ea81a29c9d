/*
 * Reads the company's supervisor password from paramet. A null column reads as empty; a failed
 * query is returned, or reported and turned into empty.
 */
#include "comun/consulta.h"
#include "comun/passroot.h"
#include "db/query.h"

namespace ventas::comun {

namespace {
// One statement serves both the read and the report, so the report shows what ran.
const db::Sql kConsultaClave("select clave_maestra from paramet");
}  // namespace

db::Result<std::string> clave_maestra() {
  db::Result<db::Value> clave = db::first_value(db::query(kConsultaClave), "clave_maestra");
  if (!clave) return clave.error();
  return clave->is_null() ? std::string() : clave->as_text();
}

std::string clave_maestra_o_aviso() {
  db::Result<std::string> clave = clave_maestra();
  if (clave) return *clave;
  informar_fallo(clave.error(), kConsultaClave);
  return {};
}

}  // namespace ventas::comun
