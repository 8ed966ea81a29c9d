/*
 * Runs the program from console set-up to exit. MAIN reads the settings file, installs the shared
 * context and calls VENTAS, catching FinPrograma so SALIR can end the run from any depth. VENTAS
 * clears the session, shows the start-up window, repeats the login until it succeeds, and then
 * runs the main menu. On a normal return it restores the colours and cursor it found. For the
 * whole of VENTAS a supervisor-password provider reading paramet is installed, and the previous
 * provider is put back when VENTAS returns or unwinds.
 */
#include "sesion/ventas.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>
#include <utility>

#include "base/settings.h"
#include "comun/consulta.h"
#include "db/origen.h"
#include "db/query.h"
#include "db/session.h"
#include "kit/console.h"
#include "kit/gets.h"
#include "kit/menu_registry.h"
#include "kit/menus.h"
#include "kit/printing.h"
#include "kit/routines.h"
#include "kit/windows.h"
#include "sesion/cambio_empresa.h"
#include "sesion/codeblock.h"
#include "sesion/conexion.h"
#include "sesion/ingreso.h"
#include "sesion/menu_principal.h"
#include "sesion/no_disponible.h"
#include "sesion/salida.h"
#include "sesion/sesion.h"

namespace ventas::sesion {

namespace {

using namespace ventas::kit;

// Drops the previous user, credentials, cached origins and server before login, so nothing of an
// earlier session carries over.
void iniciar_sesion_vacia() {
  actual().limpiar();
  olvidar_credenciales();
  db::clear_origin_cache();
  db::set_oServer(nullptr);
  actual().carpeta_temp = configuracion().carpeta_temporal + "/";
}

void mostrar_inicio() {
  console().backend().set_title("Sistema ventas");
  OPENWINPROCESO("Sistema Ventas", "Iniciando sistema...");
  inkey(std::chrono::seconds(2));
  CLOSEWINPROCESO();
}

void crear_carpeta_temporal() {
  std::error_code error;
  // The error_code overload does not throw on failure; a folder that cannot be created is ignored
  // here.
  std::filesystem::create_directories(actual().carpeta_temp, error);
}

// The supervisor password of the company the session is in, for WINPASSROOT.
std::string clave_maestra_empresa() {
  const db::Sql sql("select clave_maestra from paramet");
  const db::Result<db::Value> clave = db::first_value(db::query(sql), "clave_maestra");
  // A failed read is reported and yields an empty password.
  if (!clave) comun::informar_fallo(clave.error(), sql);
  return clave ? clave->as_text() : std::string();
}

void trabajar_en_sesion(std::string_view systemId) {
  Sesion& s = actual();
  set_colour("w/b,+w/r,,,+w/b");
  clear_area(kWholeScreen);
  PANTALLA(s.empresa, "Sistema Ventas", s.usuario_ingreso);
  // The hot keys last only while the main menu runs; F1 does nothing when no help action is
  // registered.
  ScopedHotKey ayuda(Key::F1, [] {
    if (const AccionMenu accion = accion_registrada(kTeclaAyuda)) accion();
  });
  ScopedHotKey reconectar(alt(Key::F12),
                          [] { RECONECTAR(actual().servidor, actual().bd_empresa); });
  // Dereferences the server that a successful login has set.
  RUNCODEBLOCKINICIOSISTEMA(*db::oServer(), systemId, s.cod_empresa, s.cod_usuario);
  CTRL_RESPONSABLE(s.cod_usuario, systemId);
  MENU_PRINCIPAL();
}

// The supervisor-password provider of the session, for as long as it lasts.
class ProveedorClaveMaestra {
 public:
  // Installs clave_maestra_empresa and keeps the provider it replaced, so the destructor can
  // restore it.
  ProveedorClaveMaestra() : anterior_(install_master_key_provider(clave_maestra_empresa)) {}
  ~ProveedorClaveMaestra() { install_master_key_provider(std::move(anterior_)); }
  ProveedorClaveMaestra(const ProveedorClaveMaestra&) = delete;
  ProveedorClaveMaestra& operator=(const ProveedorClaveMaestra&) = delete;

 private:
  MasterKeyProvider anterior_;
};

}  // namespace

void VENTAS(std::string_view systemId, std::string_view versionStamp) {
  const ColourSet colores = console().screen().colours();
  iniciar_sesion_vacia();
  mostrar_inicio();
  set_colour("+g/+n,+w/+n");
  ScopedHotKey aplicaciones(alt(Key::F11), MENUWINAPLICACIONES);
  ProveedorClaveMaestra clave_maestra;
  crear_carpeta_temporal();
  // The loop body is empty: intentar_ingreso is called again until it reports a complete session.
  while (!intentar_ingreso(versionStamp)) {
  }
  trabajar_en_sesion(systemId);
  db::set_oServer(nullptr);
  console().screen().set_cursor_shape(CursorShape::Normal);
  // The colours saved on entry are restored only on a normal return; FinPrograma skips these
  // lines.
  console().screen().set_colours(colores);
  clear_area(kWholeScreen);
}

namespace {

// The settings file, read once for the whole run; nullopt (and the reason shown)
// when it cannot be read.
std::optional<Settings> leer_ajustes() {
  try {
    return Settings::load_default();
  } catch (const SettingsError& error) {
    std::cerr << error.what() << '\n';
    MSGBOX2(error.what());
    return std::nullopt;
  }
}

}  // namespace

int MAIN() {
  set_confirm(true);
  kit::set_wrap(true);
  console().screen().set_cursor_shape(CursorShape::Hidden);
  std::optional<Settings> ajustes = leer_ajustes();
  // Exit status 2 when the settings cannot be read; no context is built.
  if (!ajustes) return 2;
  // Raw text for the printer ports goes to the workstation's print command.
  const std::string impresora = ajustes->get("impresora", "comando");
  if (!impresora.empty()) printer_ports().route_all(PrinterTarget::command(impresora));
  comun::Contexto contexto(std::move(*ajustes));
  // The guard keeps the context installed for the whole of VENTAS.
  comun::ContextoGuard instalado(contexto);
  try {
    // FinPrograma thrown by SALIR ends here and counts as a normal exit, with status 0.
    VENTAS(kSistemaInicio, kVersionSistema);
  } catch (const FinPrograma&) {
  }
  return 0;
}

}  // namespace ventas::sesion
