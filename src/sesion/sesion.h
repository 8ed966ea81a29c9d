// The session of the sales system: the company and user the program works for,
// the server chosen at login, and the settings the login reads. Every screen
// reads the session through actual(); only the login and the company switch
// write it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/settings.h"
#include "comun/sesion_actual.h"
#include "db/server.h"

namespace ventas::sesion {

// How this program names itself to the company switch and to the start-up script.
inline constexpr char kSistemaCambioEmpresa[] = "VTA";
inline constexpr char kSistemaInicio[] = "VENTAS";

// The session variables. Company and user live in comun::SesionActual, which the
// common routines read, so the references below keep one copy of each.
struct Sesion {
  std::string& cod_usuario = comun::sesion().cod_usuario;  // trimmed, lower case
  std::string& empresa = comun::sesion().empresa;          // display name
  std::string& cod_empresa = comun::sesion().cod_empresa;  // "007", "333"...
  std::string& bd_empresa = comun::sesion().bd_empresa;    // the connection's database
  std::string carpeta_temp;         // folder for generated files, with its separator
  bool es_conec_local = false;      // local machine or office network, not a public address
  std::string servidor;             // address chosen in the server menu (reconnection)
  std::string cod_empresa_ingreso;  // code typed at login: it picks the menu's variant
  std::string usuario_ingreso;      // user as typed, for the title bar

  Sesion() = default;
  Sesion(const Sesion&) = delete;
  Sesion& operator=(const Sesion&) = delete;
  // Back to the state before any login.
  void limpiar();
};

Sesion& actual();

// One line of the server menu.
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

Configuracion& configuracion();

// The company table of the login: the code typed selects database and name.
struct EmpresaIngreso {
  std::string_view codigo;
  std::string_view base_datos;
  std::string_view nombre;
};
// nullptr for a code that is not in the table.
const EmpresaIngreso* buscar_empresa_ingreso(std::string_view codigo);

// ASCII letters in lower case: how user names are kept in the session.
std::string minusculas(std::string_view text);

// Whether the login code belongs to the firm with its own menu variant.
bool es_empresa_velmora(std::string_view codigo_ingreso);

}  // namespace ventas::sesion
