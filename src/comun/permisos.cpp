/*
 * Runs the permission checks. Each public check builds an Origen (server, table prefix, error
 * sink), reads the code's catalogue state and the user's grant through detail::leer_concesion,
 * then decides. Full access grants, otherwise the code's own column decides: as a flag, or, for
 * per-warehouse checks, as a comma list that must contain the warehouse number. Failures and
 * unknown or disabled codes go to the origin's sink; the plain refusal goes to a separate sink and
 * only when showMessage. PERMITEMOVIM stands apart: it compares a typed password with a setting.
 */
#include "comun/permisos.h"

#include <charconv>
#include <optional>
#include <string>

#include "base/notify.h"
#include "base/settings.h"
#include "base/text.h"
#include "comun/consulta.h"
#include "comun/contexto.h"
#include "comun/internal/permisos_datos.h"
#include "db/session.h"
#include "kit/console.h"
#include "kit/password.h"
#include "kit/routines.h"
#include "kit/windows.h"

namespace ventas::comun {

namespace {

constexpr char kErrorUsuarios[] = "ERROR: No se puede conectar a usuarios";
constexpr char kNoPermitido[] = " - Acceso no permitido - ";
constexpr char kNoPermitidoBodega[] = "Acceso no permitido para esta bodega";

using Aviso = void (*)(const std::string&);

// Where a check reads and how it speaks: the company's own tables on the
// session connection, or another company's database.
struct Origen {
  // A null server makes leer_concesion return an error, which refuses with kErrorUsuarios.
  db::Server* server;
  // Prepended to both table names, so the same queries reach another company's database.
  std::string prefijo;  // "" or "database."
  // Sink for failures and for unknown or disabled codes; the plain refusal has its own sink passed
  // to permite and permite_bodega.
  Aviso error;
};

// The refusal for another company's warehouse: a notice that closes by itself.
void aviso_breve(const std::string& text) {
  kit::MSGINFO2(text, "Sistema", 1);
}

Origen sesion_consola() {
  return {db::oServer().get(), "", notify::console};
}

using detail::Concesion;

// Returns nothing, so a caller can report and refuse in one return statement.
std::optional<Concesion> rehusar(const Origen& origen, const char* message) {
  origen.error(message);
  return std::nullopt;
}

// Each failure of the catalogue or the user's row is reported and refuses.
std::optional<Concesion> leer_concesion(const Origen& origen, std::string_view code,
                                        std::string_view user) {
  db::Result<Concesion> concesion =
      detail::leer_concesion(origen.server, origen.prefijo, code, user);
  if (!concesion) return rehusar(origen, kErrorUsuarios);
  if (concesion->estado == Concesion::Estado::Inexistente)
    return rehusar(origen, "Acceso inexistente - Consulte con el administrador del sistema");
  if (concesion->estado == Concesion::Estado::Desactivado)
    return rehusar(origen, "Acceso desactivado para todos los usuarios");
  // A user without a row still arrives here as Vigente, and the caller decides on its total and
  // columna.
  return *concesion;
}

// A warehouse number of a permission list: digits only, so a stray text never
// reads as warehouse 0.
std::optional<int> numero_bodega(std::string_view piece) {
  piece = trim(piece);
  int number = 0;
  // For example, " 3 " gives 3, "3a" stops before the end and gives nothing, and "" gives nothing.
  auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), number);
  if (piece.empty() || error != std::errc() || end != piece.data() + piece.size()) return {};
  return number;
}

// A null or non-text column grants no warehouse. With the list "1, x,3", warehouse 3 is granted
// and warehouse 0 is not, because "x" gives no number.
bool lista_incluye(const db::Value& lista, int warehouse) {
  if (lista.kind() != db::Value::Kind::Text) return false;
  for (const std::string& piece : CTOARR(lista.as_text(), ","))
    if (numero_bodega(piece) == warehouse) return true;
  return false;
}

bool permite(const Origen& origen, std::string_view code, std::string_view user, bool showMessage,
             Aviso refusal) {
  std::optional<Concesion> concesion = leer_concesion(origen, code, user);
  if (!concesion) return false;
  // Full access grants whatever the code's own column holds.
  const bool granted = concesion->total || logico(concesion->columna);
  if (!granted && showMessage) refusal(kNoPermitido);
  return granted;
}

bool permite_bodega(const Origen& origen, std::string_view code, int warehouse,
                    std::string_view user, bool showMessage, Aviso refusal) {
  std::optional<Concesion> concesion = leer_concesion(origen, code, user);
  if (!concesion) return false;
  const bool granted = concesion->total || lista_incluye(concesion->columna, warehouse);
  if (!granted && showMessage) refusal(kNoPermitidoBodega);
  return granted;
}

// The configured password; nothing (which accepts nobody) when none is set.
std::string clave_movimientos() {
  return ajustes().get("claves", "permite_movim");
}

}  // namespace

// Both the failures and the refusal go to the console.
bool SISTEMA_PERMITE(std::string_view accessCode, std::string_view user, bool showMessage) {
  return permite(sesion_consola(), accessCode, user, showMessage, notify::console);
}

// Both the failures and the refusal go to the toolkit's error box.
bool WINSISTEMA_PERMITE(std::string_view accessCode, std::string_view user, bool showMessage) {
  const Origen ventana{db::oServer().get(), "", notify::error};
  return permite(ventana, accessCode, user, showMessage, notify::error);
}

bool SISTEMA_PERMITE_BOD(std::string_view accessCode, int warehouse, std::string_view user,
                         bool showMessage) {
  return permite_bodega(sesion_consola(), accessCode, warehouse, user, showMessage,
                        notify::console);
}

bool SISTEMA_PERMITE_BOD_EMPRESAS(std::string_view accessCode, std::string_view companyCode,
                                  std::string_view database, int warehouse, std::string_view user,
                                  bool showMessage) {
  db::Server* server = db::oServer().get();
  // The other company's database name becomes the table prefix, for example "name.".
  const std::string base = base_datos_empresa(server, companyCode, database);
  const Origen otra{server, base + ".", notify::error};
  // Failures go to the error box; the refusal goes to a notice that closes by itself.
  return permite_bodega(otra, accessCode, warehouse, user, showMessage, aviso_breve);
}

bool PERMITEMOVIM() {
  // The guard covers exactly the box's rectangle, so the box and the prompt are gone on return.
  kit::ScreenGuard keep(15, 50, 19, 80);
  kit::BOX(15, 50, 19, 80, "n/w");
  kit::say(17, 51, "Ingrese password:", "n/w");
  const std::string typed = kit::GETPASS(17, 68, 4, 11, "+w/w", true);
  const std::string expected = clave_movimientos();
  // The empty check comes first, so an empty typed password never matches an unset setting.
  return !expected.empty() && typed == expected;
}

}  // namespace ventas::comun
