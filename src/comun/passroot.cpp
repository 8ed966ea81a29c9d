#include "comun/passroot.h"

#include "db/session.h"
#include "kit/password.h"

namespace ventas::comun {

bool PASSROOT() {
  const db::Rows rows = db::SQL_SELECTARR(db::Sql("select clave_maestra from paramet"));
  const std::string stored = rows.empty() ? std::string() : rows.front().front().as_text();
  return kit::ask_supervisor_password(stored);
}

}  // namespace ventas::comun
