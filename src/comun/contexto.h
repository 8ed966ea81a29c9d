// The session context: what the program keeps while it runs, in one object.
//
// The program has one thread. Screens nest event loops (a box opened from a
// list runs its own loop inside the list's), so every call happens on that
// thread one at a time and nothing here is locked. MAIN makes one context at
// start-up; a test makes its own in set-up. A ContextoGuard installs it for its
// lifetime and puts back the one before, so nothing is restored by hand.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/settings.h"
#include "comun/sesion_actual.h"
#include "db/enlace.h"
#include "db/server.h"
#include "kit/screen.h"

namespace ventas::kit {
class Backend;
class WindowBackend;
class ReportBackend;
class ConsoleScope;
class WindowScope;
class ReportScope;
}  // namespace ventas::kit

namespace ventas::comun {

// One line of the login's server menu.
struct Servidor {
  std::string texto;      // the menu line
  std::string direccion;  // "host" or "host:port"; empty for "Cancelar"
  bool es_local = false;
  db::ConnectionOptions opciones;  // timeouts and encryption of the link
};

// What the login and the company switch read from the settings file. Secrets
// have no compiled-in value: an empty master password disables its path.
struct Configuracion {
  std::vector<Servidor> servidores;  // the four addresses, then "Cancelar"
  // The entries are nodes of one cluster, each with all the data: a reconnect
  // whose node does not answer goes on to the others.
  bool nodos_cluster = false;
  std::string usuario_bd = "usuario_sistemas";
  std::string clave_bd;
  std::string empresa_principal = "tarvos";
  std::string maestra_ingreso;
  std::string maestra_cambio_empresa;
  std::string usuario_desarrollador = "tquiller";
  std::string carpeta_temporal = "temp";
  db::ConnectionOptions conexion;  // timeouts of the file, no encryption

  static Configuracion desde(const Settings& settings);
  // The options of the menu entry with that address; `conexion` for any other.
  const db::ConnectionOptions& opciones_de(const std::string& direccion) const;
};

// A login remembered for the life of the program (never written anywhere), so
// switching back to a company asks no password.
struct Credencial {
  std::string empresa;
  std::string sistema;
  std::string usuario;
  std::string clave;
};

// The screen backends a context brings; those left empty stay as the owner of
// the event loop (the desktop window or the script runner) installed them.
struct Pantallas {
  kit::Backend* consola = nullptr;
  kit::WindowBackend* ventanas = nullptr;
  kit::ReportBackend* informes = nullptr;
};

struct Contexto {
  Contexto() = default;
  // The settings as read once at start-up, and what the login takes from them.
  explicit Contexto(Settings leidos);
  Contexto(const Contexto&) = delete;
  Contexto& operator=(const Contexto&) = delete;

  Settings ajustes;
  Configuracion configuracion;
  db::Enlace enlace;                   // the connection, "sistemas", the table locations
  SesionActual sesion;                 // company, user, what the login chose
  std::vector<Credencial> recordadas;  // logins kept by the company switch
  std::optional<kit::ScreenRegion> bajo_panel_stock;  // what the stock panel covers
  Pantallas pantallas;
};

// The installed context; throws std::logic_error when none is.
Contexto& contexto();
bool hay_contexto();

// The settings of the installed context (empty ones when none is installed).
const Settings& ajustes();

// Installs a context, and the backends it brings, for its own lifetime.
class ContextoGuard {
 public:
  explicit ContextoGuard(Contexto& contexto);
  ~ContextoGuard();
  ContextoGuard(const ContextoGuard&) = delete;
  ContextoGuard& operator=(const ContextoGuard&) = delete;

 private:
  Contexto* anterior_;
  db::Enlace* enlace_anterior_;
  std::unique_ptr<kit::ConsoleScope> consola_;
  std::unique_ptr<kit::WindowScope> ventanas_;
  std::unique_ptr<kit::ReportScope> informes_;
};

}  // namespace ventas::comun
